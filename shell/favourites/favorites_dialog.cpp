/*
 * Lets the user reorder and delete favourites in a two-column view that serves as the working
 * copy. SetFavorites fills the view from the list, the buttons and Ctrl+Del change only its rows,
 * and after the dialog was accepted the caller has ApplyToList build the list anew from them.
 * Cancelling therefore needs no undo.
 */
#include "shell/favourites/favorites_dialog.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "data/core/dialogs.h"
#include "data/core/widget_helpers.h"
#include "ui_favorites_dialog.h"

TForm_DLG_Favoritenverwaltung::TForm_DLG_Favoritenverwaltung(TMainFormComponents components, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TForm_DLG_Favoritenverwaltung>()), m_components(std::move(components))
{
    m_ui->setupUi(this);
    m_ui->ListView_Favoriten->setColumnWidth(0, 220);
    // Needed for Ctrl+Del: the key press goes to the view, and eventFilter sees it first.
    m_ui->ListView_Favoriten->installEventFilter(this);
    connect(m_ui->BitBtn_Up, &QToolButton::clicked, this,
            [this] { MoveListViewItem(m_ui->ListView_Favoriten, kMoveItemUp); });
    connect(m_ui->BitBtn_Down, &QToolButton::clicked, this,
            [this] { MoveListViewItem(m_ui->ListView_Favoriten, kMoveItemDown); });
    connect(m_ui->Button_Clear, &QPushButton::clicked, this, &TForm_DLG_Favoritenverwaltung::DeleteSelected);
    connect(m_ui->Button_Close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TForm_DLG_Favoritenverwaltung::~TForm_DLG_Favoritenverwaltung() = default;

QTreeWidget* TForm_DLG_Favoritenverwaltung::ListView_Favoriten() const
{
    return m_ui->ListView_Favoriten;
}

bool TForm_DLG_Favoritenverwaltung::SetFavorites(const TZorvDevMovantaFavorites& list)
{
    // Only the address is kept, so the list must live as long as FillList may be called.
    m_list = &list;
    if (list.Count() == 0) {
        ShowInfo(QStringLiteral("Keine Favoritenliste vorhanden!"));
        return false;
    }
    FillList();
    return true;
}

void TForm_DLG_Favoritenverwaltung::FillList()
{
    QTreeWidget* view = m_ui->ListView_Favoriten;
    view->clear();
    for (int i = 0; m_list && i < m_list->Count(); ++i) {
        const TZorvDevMovantaFav& favorite = *m_list->Items(i);
        // The view owns the new row and appends it, which keeps the list's order. Column 1 holds
        // the action name, from which ApplyToList finds the action again.
        new QTreeWidgetItem(view, {favorite.DisplayText, favorite.ActionName});
    }
    // Selects the first row, so that the move and delete buttons have a row to work on at once.
    if (view->topLevelItemCount() > 0)
        view->setCurrentItem(view->topLevelItem(0));
}

bool TForm_DLG_Favoritenverwaltung::ApplyToList(TZorvDevMovantaFavorites& list)
{
    // Clearing first does no harm even if this is the list the view was filled from, because the
    // loop reads only the view.
    list.Clear();
    bool all = true;
    QTreeWidget* view = m_ui->ListView_Favoriten;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = view->topLevelItem(i);
        QObject* component = m_components ? m_components(item->text(1)) : nullptr;
        // A row that cannot be taken over is skipped and the later ones are still added; one such
        // row among three leaves two entries and the answer false.
        if (!AddFavorite(list, item->text(0), component, 0, false))
            all = false;
    }
    return all;
}

void TForm_DLG_Favoritenverwaltung::DeleteSelected()
{
    QTreeWidget* view = m_ui->ListView_Favoriten;
    QTreeWidgetItem* item = view->currentItem();
    // A current row need not be selected, so both are checked before anything is deleted.
    if (!item || !item->isSelected()) {
        ShowInfo(QStringLiteral("Sie müssen einen Favoriten zum Löschen auswählen"));
        return;
    }
    if (Dialogs().message(DlgType::Confirmation, QString(), item->text(0) + QStringLiteral(" aus Favoriten löschen"),
                          DlgButton::Yes | DlgButton::No) == DlgButton::Yes)
        delete item;
}

bool TForm_DLG_Favoritenverwaltung::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->ListView_Favoriten && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tests only that Ctrl is among the modifiers, so Ctrl+Shift+Del works too, while Del
        // alone goes on to the view.
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            DeleteSelected();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
