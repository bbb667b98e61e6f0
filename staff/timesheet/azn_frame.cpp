/*
 * Shows the working-time entries as a paged, read-only list with a filter panel, a context menu
 * for filters and a detail area for the current row. The module TDM_AZN owns the data: the frame
 * asks it to load with ListeLaden, offers the state of its controls through ListenFilter and
 * PageSize, and takes page text and button states through SetSeite. Control signals lead to reload
 * or GridAktualisieren, mostly through RunAtScreenBoundary. The module's Loading state keeps
 * reload, the paging methods and the date check from starting a load while another runs. The
 * module is bound in AfterConstruction, so methods that may run earlier test m_dm first.
 */
#include "staff/timesheet/azn_frame.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/common/wrap_layout.h"
#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset_model.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "staff/timesheet/azn_month_dialog.h"
#include "staff/timesheet/azn_pick.h"
#include "staff/timesheet/dm_azn.h"
#include "ui_azn_frame.h"

TFRAME_AZN_HF::TFRAME_AZN_HF(QObject* owner) : TFRAME_DEFAULT_FORM(owner), m_ui(std::make_unique<Ui::TFRAME_AZN_HF>())
{
    setObjectName(QStringLiteral("FRAME_AZN"));
    SetFrameTitle(QStringLiteral("Arbeitszeitnachweis - Übersicht"));
    ToolBar_Bottom()->setVisible(false);
    m_ui->setupUi(FormClient());
    setUpToolbar();
    setUpGrid();
    // showDetails fills these labels by their object names, so each must be called DBText_ plus
    // the name of a dataset field.
    m_details = {
        m_ui->DBText_Bereich,  m_ui->DBText_LeistungUndTN, m_ui->DBText_Projekt,  m_ui->DBText_BelegNr_Abrechnung,
        m_ui->DBText_Erfasser, m_ui->DBText_Erfass_Datum,  m_ui->DBText_Wochentag};
}

TFRAME_AZN_HF::~TFRAME_AZN_HF() = default;

TDM_AZN* TFRAME_AZN_HF::Module() const
{
    return m_dm;
}

void TFRAME_AZN_HF::AfterConstruction()
{
    TFRAME_DEFAULT_FORM::AfterConstruction();
    berichteEinrichten();
    // An instance that exists already is shared; otherwise the frame creates one as its child, and
    // m_ownsModule makes it set that one up at the end.
    m_dm = TDM_AZN::Instance();
    if (!m_dm) {
        // Opened without the module (a favourite, a restored frame): the frame brings its own.
        m_dm = new TDM_AZN(this);
        m_ownsModule = true;
    }
    m_dm->SetFrame(this);
    // Buttons bound to the module's actions take caption, hint and state from them.
    for (QToolButton* button : m_ui->Panel_Toolbar->findChildren<QToolButton*>()) {
        // The button names its action in the dynamic property aznAction. Buttons without the
        // property, or with a name the module does not know, keep their own click handling from
        // setUpToolbar.
        const QString actionName = button->property("aznAction").toString();
        auto* action = actionName.isEmpty() ? nullptr : m_dm->findChild<QAction*>(actionName);
        if (!action)
            continue;
        button->setDefaultAction(action);
        // setDefaultAction does not carry over whether the action is visible, so this is copied
        // once here.
        button->setVisible(action->isVisible());
    }
    m_ui->ZorvDevDbGrid_AZN->SetDataSource(&m_dm->ZorvDevADODataSet_AZN());
    // The details follow the current row of the dataset, however it was moved: by the grid, by the
    // buttons of the bar or by a search for an entry.
    connect(&m_dm->ZorvDevADODataSet_AZN(), &Dataset::currentChanged, this, &TFRAME_AZN_HF::showDetails);
    // This comes last, when the grid, the buttons and the details are already bound to the module.
    // A shared instance is not set up again.
    if (m_ownsModule)
        m_dm->Einrichten(this);
}

bool TFRAME_AZN_HF::CanCloseFrame()
{
    // The base class is asked first: if it refuses to close, the module's closing action must not
    // have run yet.
    if (!TFRAME_DEFAULT_FORM::CanCloseFrame())
        return false;
    if (m_dm)
        m_dm->Action_AZN_Beenden()->trigger();
    return true;
}

void TFRAME_AZN_HF::setUpToolbar()
{
    // The buttons wrap into another row where the frame is too narrow for one, as the older
    // program's tool bar did: none is cut off.
    auto* knoepfe = new WrapLayout;
    knoepfe->setObjectName(QStringLiteral("Layout_Knoepfe"));
    // Takes the buttons out of the form's layout one by one. Only the layout item is deleted, the
    // widget lives on in the new layout; items without a widget, such as spacers, are dropped.
    while (QLayoutItem* item = m_ui->Layout_Knoepfe->takeAt(0)) {
        if (item->widget())
            knoepfe->addWidget(item->widget());
        delete item;
    }
    // The emptied layout is taken out of its parent before it is deleted, and the pointer is
    // cleared because nothing may use it afterwards. The new layout goes to index 0 of the tool
    // bar's layout.
    m_ui->Layout_Toolbar->removeItem(m_ui->Layout_Knoepfe);
    delete m_ui->Layout_Knoepfe;
    m_ui->Layout_Knoepfe = nullptr;
    m_ui->Layout_Toolbar->insertLayout(0, knoepfe);
    connect(m_ui->ToolButton_Monat, &QToolButton::clicked, this, [this] { MonatsuebersichtZeigen(); });
    setUpFilterPanel();
    // The state of the panel is part of ListenFilter, so showing or hiding it calls for a new
    // load, but only if a list has been loaded before.
    connect(m_ui->ToolButton_Filter, &QToolButton::clicked, this, [this](bool down) {
        RunAtScreenBoundary([this, down] {
            SetFilterPanelShown(down);
            if (m_dm && m_dm->ZorvDevADODataSet_AZN().active())
                GridAktualisieren();
        });
    });
    connect(m_ui->ToolButton_Aktualisieren, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { GridAktualisieren(); }); });
    connect(m_ui->ComboBox_Anzahl, &QComboBox::currentIndexChanged, this,
            [this] { RunAtScreenBoundary([this] { pageSizeChanged(); }); });
}

void TFRAME_AZN_HF::setUpFilterPanel()
{
    // The customers are not read with the frame but when they are first needed: here on opening
    // the list, in eventFilter on entering the search field.
    m_ui->ComboBox_Kunde->BeforePopup = [this] { kundenBereitstellen(); };
    m_zeitraumMenu = new QMenu(m_ui->ToolButton_Zeitraum);
    m_zeitraumMenu->setObjectName(QStringLiteral("PopupMenu_Zeitraum"));
    const std::pair<const char*, AznZeitraum> presets[] = {{"Aktuelles Jahr", AznZeitraum::AktuellesJahr},
                                                           {"Letztes Jahr", AznZeitraum::LetztesJahr},
                                                           {"Letzter Monat", AznZeitraum::LetzterMonat},
                                                           {"Aktueller Monat", AznZeitraum::AktuellerMonat}};
    for (const auto& [caption, preset] : presets) {
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        const AznZeitraum chosen = preset;
        m_zeitraumMenu->addAction(QString::fromUtf8(caption), this,
                                  [this, chosen] { RunAtScreenBoundary([this, chosen] { ZeitraumSetzen(chosen); }); });
    }
    m_ui->ToolButton_Zeitraum->setMenu(m_zeitraumMenu);
    for (QComboBox* box : {m_ui->ComboBox_Mitarbeiter, m_ui->ComboBox_Bereich, m_ui->ComboBox_Leistung,
                           m_ui->ComboBox_Projekt, m_ui->ComboBox_Kunde}) {
        // The signal activated comes only from a choice by the user. Selections made in code, as
        // in AlleFilterLoeschen, therefore start no load of their own.
        connect(box, &QComboBox::activated, this, [this] { RunAtScreenBoundary([this] { filterGewaehlt(); }); });
        box->installEventFilter(this);
    }
    // editingFinished comes on Return or when the focus leaves, so a date typed digit by digit
    // does not start a query for each digit.
    for (QDateEdit* date : {m_ui->DateTimePicker_Von, m_ui->DateTimePicker_Bis})
        connect(date, &QDateEdit::editingFinished, this,
                [this] { RunAtScreenBoundary([this] { datumGeschlossen(); }); });
    m_ui->Edit_Kunde->installEventFilter(this);
    // textEdited is not raised by clear() or setText(), so emptying the field in code starts no
    // customer search.
    connect(m_ui->Edit_Kunde, &QLineEdit::textEdited, this,
            [this](const QString& text) { RunAtScreenBoundary([this, text] { kundeSuchen(text); }); });
    // Text in these fields does not load the list while it is typed. It takes effect with Return,
    // or with the next load for another reason, since ListenFilter reads the fields when it is
    // called.
    for (QLineEdit* edit : {m_ui->Edit_Kunde, m_ui->Edit_SerienNr, m_ui->Edit_BelegNr}) {
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            if (m_dm && !m_dm->Loading())
                RunAtScreenBoundary([this] { GridAktualisieren(); });
        });
    }
}

void TFRAME_AZN_HF::setUpGrid()
{
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_AZN;
    // Whole rows are selected and no cell editor opens, which leaves Return and the double click
    // free for opening the entry.
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetReadOnly(true);
    // The order here is the order in the grid, and the check box column below is found by its
    // position.
    const struct {
        const char* field;
        const char* title;
        int width;
        Qt::Alignment align;
    } columns[] = {
        {"Datum", "Datum", 61, Qt::AlignLeft},        {"Kunde_Calc", "Kunde", 130, Qt::AlignLeft},
        {"Leistung", "Leistung", 160, Qt::AlignLeft}, {"Beginn", "Beginn", 40, Qt::AlignHCenter},
        {"Ende", "Ende", 40, Qt::AlignHCenter},       {"Mitarbeiter", "Mitarbeiter", 110, Qt::AlignLeft},
        {"Dauer", "Dauer", 35, Qt::AlignHCenter},     {"BelegNr", "Beleg-Nr.", 48, Qt::AlignRight},
        {"Abgerechnet", "AG", 20, Qt::AlignHCenter},  {"Bemerkung_Calc", "Bemerkung", 140, Qt::AlignLeft},
    };
    for (const auto& c : columns) {
        TZorvDevColumn* column = grid->Columns().Add(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
        column->SetAlignment(c.align | Qt::AlignVCenter);
        column->SetTextEllipsis(true);
    }
    // Index 8, counted from 0, is the column Abgerechnet. Adding or moving a column before it
    // means changing this number too.
    TZorvDevColumn* billed = grid->Columns().Items(8);
    billed->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
    billed->SetValueChecked(QStringLiteral("1"));
    billed->SetValueUnchecked(QStringLiteral("0"));
    billed->SetDescription(QStringLiteral("Abgerechnet"));
    // The last column, Bemerkung, takes the width that is left, so its 140 is only a starting
    // value.
    grid->horizontalHeader()->setStretchLastSection(true);
    // Stays off until SetExportEnabled turns it on.
    grid->SetTopLeftMenuEnabled(false);
    grid->installEventFilter(this);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { EintragOeffnen(); });

    m_filterMenu = new QMenu(grid);
    m_filterMenu->setObjectName(QStringLiteral("PopupMenu_Filter"));
    m_filterMenu->addAction(QStringLiteral("Filtern nach ... (bezogen auf gewählten Eintrag)"))->setEnabled(false);
    // Each caption serves three times: as the menu text, as the end of the object name by which
    // FilterMenueAbgleichen finds the action, and as the key that FilternNach compares. A changed
    // word must be changed in all three places.
    for (const char* item : {"Datum", "Mitarbeiter", "Bereich", "Leistung", "Projekt", "Kunde"}) {
        QAction* action = m_filterMenu->addAction(QString::fromUtf8(item));
        action->setObjectName(QStringLiteral("MenuItem_Filter_") + QString::fromUtf8(item));
        action->setCheckable(true);
        // triggered comes from the user only, so the setChecked calls in FilterMenueAbgleichen do
        // not filter. The argument is the state after the click: true sets the filter, false
        // removes it.
        connect(action, &QAction::triggered, this, [this, action](bool checked) {
            RunAtScreenBoundary([this, action, checked] { FilternNach(action->text(), checked); });
        });
    }
    m_filterMenu->addAction(QStringLiteral("Wochentag"))->setEnabled(false);
    m_filterMenu->addAction(QStringLiteral("Alle Filterkriterien löschen"), this,
                            [this] { RunAtScreenBoundary([this] { AlleFilterLoeschen(); }); });
    // For a scroll area Qt gives the position in coordinates of the viewport, not of the grid with
    // its headers, hence the mapping through the viewport.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& pos) { m_filterMenu->popup(grid->viewport()->mapToGlobal(pos)); });

    // The moves go before the page buttons the form put on the bar.
    QToolBar* bar = m_ui->ToolBar_Grid;
    // Each move is inserted before this same action, which keeps them in the order of the table.
    // On an empty bar it would be null, and insertAction then appends.
    QAction* seiten = bar->actions().value(0);
    const std::pair<const char*, void (Dataset::*)()> moves[] = {
        {"|<", &Dataset::first}, {"<", &Dataset::prior}, {">", &Dataset::next}, {">|", &Dataset::last}};
    for (const auto& [caption, move] : moves) {
        const auto step = move;
        auto* action = new QAction(QString::fromUtf8(caption), bar);
        bar->insertAction(seiten, action);
        connect(action, &QAction::triggered, this, [this, step] {
            Dataset& e = m_dm->ZorvDevADODataSet_AZN();
            // Before the first load there is no row to move to, so the buttons do nothing.
            if (e.active())
                (e.*step)();
        });
    }
    connect(m_ui->ToolButton_VorigeSeite, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { SeiteZurueck(); }); });
    connect(m_ui->ToolButton_NaechsteSeite, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { SeiteVor(); }); });
}

// ---------------------------------------------------------------- controls

TZorvDevDbGrid* TFRAME_AZN_HF::ZorvDevDbGrid_AZN() const
{
    return m_ui->ZorvDevDbGrid_AZN;
}

QWidget* TFRAME_AZN_HF::Panel_Toolbar() const
{
    return m_ui->Panel_Toolbar;
}

QWidget* TFRAME_AZN_HF::Panel_Filter() const
{
    return m_ui->Panel_Filter;
}

QToolButton* TFRAME_AZN_HF::ToolButton_Filter() const
{
    return m_ui->ToolButton_Filter;
}

QToolButton* TFRAME_AZN_HF::ToolButton_Aktualisieren() const
{
    return m_ui->ToolButton_Aktualisieren;
}

QComboBox* TFRAME_AZN_HF::ComboBox_Anzahl() const
{
    return m_ui->ComboBox_Anzahl;
}

QComboBox* TFRAME_AZN_HF::ComboBox_Mitarbeiter() const
{
    return m_ui->ComboBox_Mitarbeiter;
}

QComboBox* TFRAME_AZN_HF::ComboBox_Bereich() const
{
    return m_ui->ComboBox_Bereich;
}

QComboBox* TFRAME_AZN_HF::ComboBox_Leistung() const
{
    return m_ui->ComboBox_Leistung;
}

QComboBox* TFRAME_AZN_HF::ComboBox_Projekt() const
{
    return m_ui->ComboBox_Projekt;
}

QComboBox* TFRAME_AZN_HF::ComboBox_Kunde() const
{
    return m_ui->ComboBox_Kunde;
}

QDateEdit* TFRAME_AZN_HF::DateEdit_Von() const
{
    return m_ui->DateTimePicker_Von;
}

QDateEdit* TFRAME_AZN_HF::DateEdit_Bis() const
{
    return m_ui->DateTimePicker_Bis;
}

QLineEdit* TFRAME_AZN_HF::Edit_KundeSuchen() const
{
    return m_ui->Edit_Kunde;
}

QLineEdit* TFRAME_AZN_HF::Edit_SerienNr() const
{
    return m_ui->Edit_SerienNr;
}

QLineEdit* TFRAME_AZN_HF::Edit_BelegNr() const
{
    return m_ui->Edit_BelegNr;
}

QToolButton* TFRAME_AZN_HF::ToolButton_VorigeSeite() const
{
    return m_ui->ToolButton_VorigeSeite;
}

QToolButton* TFRAME_AZN_HF::ToolButton_NaechsteSeite() const
{
    return m_ui->ToolButton_NaechsteSeite;
}

QLabel* TFRAME_AZN_HF::Label_Ergebnis() const
{
    return m_ui->Label_Ergebnis;
}

QLabel* TFRAME_AZN_HF::Label_AP() const
{
    return m_ui->Label_AP;
}

QLabel* TFRAME_AZN_HF::DetailLabel(const QString& field) const
{
    // The lookup goes by object name, so a field without a label gives null.
    return findChild<QLabel*>(QStringLiteral("DBText_") + field);
}

void TFRAME_AZN_HF::showDetails()
{
    if (!m_dm)
        return;
    const Dataset& e = m_dm->ZorvDevADODataSet_AZN();
    // Without a current row the texts are emptied rather than left showing the previous entry.
    const bool row = e.active() && !e.isEmpty();
    for (QLabel* label : m_details) {
        // Cuts off the 7 characters of "DBText_": DBText_Projekt reads the field Projekt.
        const QString field = label->objectName().mid(7);
        QString text;
        // This field is formatted by hand to show the day without a time; the others use the
        // dataset's own display text.
        if (row && field == QLatin1String("Erfass_Datum"))
            text = e.fieldByName(field).value().toDateTime().toString(QStringLiteral("dd.MM.yyyy"));
        else if (row)
            text = e.fieldByName(field).displayText();
        label->setText(text);
    }
    // Only the value 1 gives "Ja"; any other value, and a list without a row, gives "Nein".
    m_ui->Label_AP->setText(row && e.fieldByName(QStringLiteral("Anfahrt_Pauschale")).asInteger() == 1
                                ? QStringLiteral("Ja")
                                : QStringLiteral("Nein"));
    m_ui->DBMemo_Taetigkeit->setPlainText(row ? e.fieldByName(QStringLiteral("Taetigkeit")).asString() : QString());
    m_ui->DBMemo_Bemerkung->setPlainText(row ? e.fieldByName(QStringLiteral("Bemerkung")).asString() : QString());
}

// To be called once for a module: each call adds another connection to kundenGeladen, and the
// search below would then run once for each of them.
void TFRAME_AZN_HF::ListenEinrichten()
{
    if (!m_dm)
        return;
    AznPickList(m_ui->ComboBox_Mitarbeiter, m_dm->ZorvDevADODataSet_MitarbeiterClone(), "Mitarbeiter");
    AznPickList(m_ui->ComboBox_Bereich, m_dm->ZorvDevADODataSet_BereicheClone(), "Bereich_Bezeichnung");
    AznPickList(m_ui->ComboBox_Leistung, m_dm->Leistungen(), "Leistungs_Bezeichnung");
    AznPickList(m_ui->ComboBox_Projekt, m_dm->Kurse(), "Projekt_Bezeichnung");
    AznPickList(m_ui->ComboBox_Kunde, m_dm->ZorvDevADODataSet_KundeClone(), "Kunde");
    // Text may be in the search field before the customers have arrived. Searching again then
    // narrows the new list to that text.
    connect(m_dm, &TDM_AZN::kundenGeladen, this, [this] {
        if (!m_ui->Edit_Kunde->text().isEmpty())
            kundeSuchen(m_ui->Edit_Kunde->text());
    });
}

void TFRAME_AZN_HF::kundenBereitstellen()
{
    // Once the customer dataset is open, neither the popup nor the focus reads it again.
    if (m_dm && !m_dm->Kunden().active())
        RunAtScreenBoundary([this] { m_dm->KundenLaden(); });
}

// ---------------------------------------------------------------- what the module reads

AznListenFilter TFRAME_AZN_HF::ListenFilter() const
{
    // The values are collected whether the panel is open or not; panelSichtbar tells the module
    // which case it is.
    AznListenFilter f;
    f.panelSichtbar = m_ui->ToolButton_Filter->isChecked();
    f.von = m_ui->DateTimePicker_Von->date();
    f.bis = m_ui->DateTimePicker_Bis->date();
    f.mitarbeiterId = AznPickKey(m_ui->ComboBox_Mitarbeiter, "Mitarbeiter_ID");
    f.bereichId = AznPickKey(m_ui->ComboBox_Bereich, "Bereich_ID");
    f.leistungsId = AznPickKey(m_ui->ComboBox_Leistung, "Leistungs_ID");
    f.projektId = AznPickKey(m_ui->ComboBox_Projekt, "Projekt_ID");
    f.kundenId = AznPickKey(m_ui->ComboBox_Kunde, "Kunden_ID");
    // The location belongs to the chosen customer, so without one the field keeps its default.
    // Text that is not a number becomes 0.
    if (!f.kundenId.isEmpty())
        f.kundenStandort = AznPickKey(m_ui->ComboBox_Kunde, "StandortID").toInt();
    f.serienNr = m_ui->Edit_SerienNr->text();
    f.belegNr = m_ui->Edit_BelegNr->text();
    // These two come from SetZusatzFilter, not from a control of the panel.
    f.taetigkeit = m_zusatzTaetigkeit;
    f.bemerkung = m_zusatzBemerkung;
    return f;
}

int TFRAME_AZN_HF::PageSize() const
{
    // 0 means no paging and stands for the first choice as well as for none. Any later choice must
    // have a bare number as its text: "50" gives 50, while "50 rows" would give 0.
    return m_ui->ComboBox_Anzahl->currentIndex() <= 0 ? 0 : m_ui->ComboBox_Anzahl->currentText().toInt();
}

// Takes over the state of a loaded page. The details are written again here as well, so that they
// are emptied when the page has no rows.
void TFRAME_AZN_HF::SetSeite(const AznSeite& seite)
{
    m_ui->Label_Ergebnis->setText(seite.text);
    m_ui->ToolButton_NaechsteSeite->setEnabled(seite.naechsteAktiv);
    if (!seite.vorigeAktiv)
        m_ui->ToolButton_VorigeSeite->setEnabled(false);
    else
        m_ui->ToolButton_VorigeSeite->setEnabled(true);
    showDetails();
}

// Sets the check marks of the context menu from the controls, which hold the real state: a box
// counts as filtered when something is chosen in it.
void TFRAME_AZN_HF::FilterMenueAbgleichen()
{
    const std::pair<const char*, QComboBox*> boxes[] = {{"Mitarbeiter", m_ui->ComboBox_Mitarbeiter},
                                                        {"Bereich", m_ui->ComboBox_Bereich},
                                                        {"Leistung", m_ui->ComboBox_Leistung},
                                                        {"Projekt", m_ui->ComboBox_Projekt},
                                                        {"Kunde", m_ui->ComboBox_Kunde}};
    for (const auto& [item, box] : boxes) {
        if (auto* action = m_filterMenu->findChild<QAction*>(QStringLiteral("MenuItem_Filter_") + QLatin1String(item)))
            action->setChecked(box->currentIndex() >= 0);
    }
    if (auto* datum = m_filterMenu->findChild<QAction*>(QStringLiteral("MenuItem_Filter_Datum")))
        datum->setChecked(m_ui->DateTimePicker_Von->date() == m_ui->DateTimePicker_Bis->date());
}

void TFRAME_AZN_HF::SetFilterPanelShown(bool shown)
{
    // setChecked does not raise clicked, so the handler in setUpToolbar is not run and the caller
    // decides whether to load.
    m_ui->ToolButton_Filter->setChecked(shown);
    m_ui->Panel_Filter->setVisible(shown);
}

// Setting the dates in code raises no editingFinished, so this alone loads nothing; callers load
// afterwards if they need to.
void TFRAME_AZN_HF::SetZeitraum(const QDate& von, const QDate& bis)
{
    m_ui->DateTimePicker_Von->setDate(von);
    m_ui->DateTimePicker_Bis->setDate(bis);
}

void TFRAME_AZN_HF::SetMitarbeiterFilter(const QString& mitarbeiterId)
{
    AznPickSelect(m_ui->ComboBox_Mitarbeiter, "Mitarbeiter_ID", mitarbeiterId);
}

void TFRAME_AZN_HF::SetZusatzFilter(const QString& taetigkeit, const QString& bemerkung)
{
    // Only stored here: the texts reach the module when it next asks for ListenFilter.
    m_zusatzTaetigkeit = taetigkeit;
    m_zusatzBemerkung = bemerkung;
}

void TFRAME_AZN_HF::SetToolbarEnabled(bool on)
{
    m_ui->Panel_Toolbar->setEnabled(on);
}

void TFRAME_AZN_HF::SetExportEnabled(bool on)
{
    m_ui->ZorvDevDbGrid_AZN->SetTopLeftMenuEnabled(on);
}

// ---------------------------------------------------------------- list

void TFRAME_AZN_HF::ExtRefreshExecute()
{
    TFRAME_DEFAULT_FORM::ExtRefreshExecute();
    if (!m_dm)
        return;
    m_dm->BenutzerRechteLaden();
    GridAktualisieren();
}

bool TFRAME_AZN_HF::EintragWaehlen(int aznId)
{
    Dataset& e = m_dm->ZorvDevADODataSet_AZN();
    // False for an id of 0, a closed list or an entry that is not among the loaded rows.
    return aznId > 0 && e.active() && e.locate(QStringLiteral("AZN_ID"), aznId);
}

void TFRAME_AZN_HF::GridAktualisieren()
{
    if (!m_dm)
        return;
    Dataset& e = m_dm->ZorvDevADODataSet_AZN();
    // The id is noted before loading, because the load replaces the rows. 0 stands for no current
    // row. If the entry is missing from the new page, the cursor stays where the load left it.
    const int current = e.active() && !e.isEmpty() ? e.fieldByName(QStringLiteral("AZN_ID")).asInteger() : 0;
    m_dm->ListeLaden(m_dm->PagingOffset(), false);
    EintragWaehlen(current);
}

void TFRAME_AZN_HF::GridAktualisierenAnfangSetzen()
{
    if (!m_dm)
        return;
    m_dm->SetPagingOffset(0);
    GridAktualisieren();
}

// The way in for changed filters. While the module is loading, a change is ignored here. A new
// filter starts from the first page, since the old offset, say 200, may lie beyond the end of a
// shorter result.
void TFRAME_AZN_HF::reload(bool fromStart)
{
    if (!m_dm || m_dm->Loading())
        return;
    fromStart ? GridAktualisierenAnfangSetzen() : GridAktualisieren();
}

void TFRAME_AZN_HF::SeiteVor()
{
    if (!m_dm || m_dm->Loading())
        return;
    m_dm->SetLoading(true);
    // The guard clears the loading state on every way out, also on the early return below. Without
    // it, reload and both paging methods would stay blocked.
    const ScopeGuard done([this] { m_dm->SetLoading(false); });
    m_ui->ToolButton_VorigeSeite->setEnabled(true);
    // With a page size of 0 the whole list is one page, and adding 0 would only load the same rows
    // again.
    if (PageSize() == 0)
        return;
    // With 50 rows a page, offset 100 moves on to 150.
    m_dm->ListeLaden(m_dm->PagingOffset() + PageSize(), false);
}

void TFRAME_AZN_HF::SeiteZurueck()
{
    if (!m_dm || m_dm->Loading())
        return;
    m_dm->SetLoading(true);
    const ScopeGuard done([this] { m_dm->SetLoading(false); });
    m_ui->ToolButton_NaechsteSeite->setEnabled(true);
    // Never goes below the start: offset 30 with a page size of 50 gives 0, not -20.
    m_dm->ListeLaden(std::max(0, m_dm->PagingOffset() - PageSize()), false);
}

void TFRAME_AZN_HF::EintragOeffnen()
{
    // Shared by the double click and Return in the grid. The edit action runs only when there is a
    // row to edit.
    if (m_dm && m_dm->ZorvDevADODataSet_AZN().active() && !m_dm->ZorvDevADODataSet_AZN().isEmpty())
        m_dm->Action_AZN_Bearbeiten()->trigger();
}

void TFRAME_AZN_HF::filterGewaehlt()
{
    reload(true);
}

void TFRAME_AZN_HF::datumGeschlossen()
{
    if (!m_dm || m_dm->Loading())
        return;
    // Equal dates pass, as they mean a single day. For a reversed range the old list stays on
    // screen and nothing is queried.
    if (m_ui->DateTimePicker_Bis->date() < m_ui->DateTimePicker_Von->date()) {
        ShowWarning(QStringLiteral("Enddatum vor Anfangsdatum!\nKeine Abfrage gestartet."));
        return;
    }
    reload(true);
}

// Narrows the customer box to the text and chooses a customer only when exactly one is left. The
// entries are not loaded here, as setCurrentIndex raises no activated; Return in the field does
// that.
void TFRAME_AZN_HF::kundeSuchen(const QString& text)
{
    if (!m_dm)
        return;
    m_dm->KundenLaden();
    if (!m_dm->ZorvDevADODataSet_KundeClone().active())
        return;
    Dataset& kunden = m_dm->ZorvDevADODataSet_KundeClone();
    m_dm->SuchFilterSetzen(kunden, text, QStringLiteral("Kunde"), QStringLiteral("Kunden_ID"), {}, {}, 3, false, false);
    // The filtered() test matters where the whole list has just one customer: without a filter it
    // must not be chosen. No match or several clear the choice.
    m_ui->ComboBox_Kunde->setCurrentIndex(kunden.recordCount() == 1 && kunden.filtered() ? 0 : -1);
}

void TFRAME_AZN_HF::pageSizeChanged()
{
    // The comparison with the last index skips a load when the choice is the one already in use.
    if (!m_dm || !m_dm->ZorvDevADODataSet_AZN().active() || m_ui->ComboBox_Anzahl->currentIndex() == m_lastPageSize)
        return;
    m_lastPageSize = m_ui->ComboBox_Anzahl->currentIndex();
    // The old offset was counted in the old page size, so paging starts again at the beginning.
    m_dm->SetPagingOffset(0);
    GridAktualisieren();
}

void TFRAME_AZN_HF::ZeitraumSetzen(AznZeitraum zeitraum)
{
    // The presets count from the server's date, so a wrong clock on the workstation does not move
    // them.
    const auto [von, bis] = AznZeitraumVon(zeitraum, Session().serverDate());
    // Choosing the period that is already set starts no query.
    if (von == m_ui->DateTimePicker_Von->date() && bis == m_ui->DateTimePicker_Bis->date())
        return;
    SetZeitraum(von, bis);
    reload(true);
}

void TFRAME_AZN_HF::FilternNach(const QString& item, bool checked)
{
    Dataset& e = m_dm->ZorvDevADODataSet_AZN();
    // An empty or closed list has no value to filter by. It is then treated like an unchecked item
    // and the filter is removed.
    const bool row = e.active() && !e.isEmpty();
    if (item == QLatin1String("Datum")) {
        if (checked && row) {
            const QDate datum = e.fieldByName(QStringLiteral("Datum")).value().toDate();
            SetZeitraum(datum, datum);
        } else {
            // The date filter is never empty: removing it goes back to the current month.
            const auto [von, bis] = AznZeitraumVon(AznZeitraum::AktuellerMonat, Session().serverDate());
            SetZeitraum(von, bis);
        }
    } else {
        // key is the column in the box's pick list, field the column in the entry that supplies
        // the value.
        const struct {
            const char* item;
            QComboBox* box;
            const char* key;
            const char* field;
        } boxes[] = {{"Mitarbeiter", m_ui->ComboBox_Mitarbeiter, "Mitarbeiter_ID", "Mitarbeiter_ID"},
                     {"Bereich", m_ui->ComboBox_Bereich, "Bereich_ID", "Bereich_ID"},
                     {"Leistung", m_ui->ComboBox_Leistung, "Leistungs_ID", "Leistungs_ID"},
                     {"Projekt", m_ui->ComboBox_Projekt, "Projekt_ID", "Projekt_ID"},
                     {"Kunde", m_ui->ComboBox_Kunde, "Kunden_ID", "Kunden_ID"}};
        for (const auto& b : boxes) {
            if (item != QLatin1String(b.item))
                continue;
            // A customer search may have narrowed the box, and the customer of this entry could
            // then be missing from it. Search text and filter are therefore removed before the
            // selection.
            if (b.box == m_ui->ComboBox_Kunde) {
                m_dm->KundenLaden();
                m_ui->Edit_Kunde->clear();
                if (m_dm->ZorvDevADODataSet_KundeClone().active())
                    m_dm->SuchFilterSetzen(m_dm->ZorvDevADODataSet_KundeClone(), {}, {}, {}, {}, {}, 3, false, false);
            }
            AznPickSelect(b.box, b.key, checked && row ? e.fieldByName(QLatin1String(b.field)).asString() : QString());
        }
    }
    // The panel is opened so that the user sees the new filter, and so that ListenFilter reports
    // it as shown when the list is loaded next.
    SetFilterPanelShown(true);
    m_dm->SetPagingOffset(0);
    GridAktualisieren();
}

void TFRAME_AZN_HF::AlleFilterLoeschen()
{
    // None of these changes raises a signal that loads, so the list is read at most once, further
    // down.
    for (QComboBox* box : {m_ui->ComboBox_Mitarbeiter, m_ui->ComboBox_Bereich, m_ui->ComboBox_Leistung,
                           m_ui->ComboBox_Projekt, m_ui->ComboBox_Kunde})
        box->setCurrentIndex(-1);
    m_ui->Edit_Kunde->clear();
    const auto [von, bis] = AznZeitraumVon(AznZeitraum::AktuellerMonat, Session().serverDate());
    SetZeitraum(von, bis);
    // With the panel already closed the list is not loaded again. Otherwise the panel must be
    // hidden before the load, which reads its state.
    if (m_ui->ToolButton_Filter->isChecked()) {
        SetFilterPanelShown(false);
        GridAktualisieren();
    }
    // The marks are set again even without a load, as the choices and the dates have changed.
    FilterMenueAbgleichen();
}

// ---------------------------------------------------------------- keys

bool TFRAME_AZN_HF::eventFilter(QObject* watched, QEvent* event)
{
    // The customer list is read before the first keystroke of a search needs it.
    if (watched == m_ui->Edit_Kunde && event->type() == QEvent::FocusIn)
        kundenBereitstellen();
    // From here on only key presses are handled; everything else goes to the base class.
    if (event->type() != QEvent::KeyPress)
        return TFRAME_DEFAULT_FORM::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == m_ui->ZorvDevDbGrid_AZN) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EintragOeffnen();
            return true;
        }
        if (key == Qt::Key_Insert && m_dm) {
            m_dm->Action_AZN_Neu()->trigger();
            return true;
        }
        // The arrow keys turn pages only while the matching button is enabled. Otherwise the key
        // falls through to the grid.
        if (key == Qt::Key_Right && m_ui->ToolButton_NaechsteSeite->isEnabled()) {
            RunAtScreenBoundary([this] { SeiteVor(); });
            return true;
        }
        if (key == Qt::Key_Left && m_ui->ToolButton_VorigeSeite->isEnabled()) {
            RunAtScreenBoundary([this] { SeiteZurueck(); });
            return true;
        }
        return false;
    }
    if (auto* box = qobject_cast<QComboBox*>(watched)) {
        if (key == Qt::Key_Delete) {
            // Clearing the choice in code raises no activated, so the load has to be started here.
            box->setCurrentIndex(-1);
            if (m_dm && !m_dm->Loading())
                RunAtScreenBoundary([this] { GridAktualisieren(); });
            return true;
        }
        // Opens the list instead of stepping through the choices, since each step would count as a
        // choice by the user and start a query.
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            box->showPopup();
            return true;
        }
    }
    return TFRAME_DEFAULT_FORM::eventFilter(watched, event);
}

void TFRAME_AZN_HF::MonatsuebersichtZeigen()
{
    if (!m_dm)
        return;
    RunAtScreenBoundary([this] {
        m_dm->BenutzerRechteLaden();
        // The employee chosen in the filter goes first. If none is chosen, the overview shows the
        // user's own month.
        QString mitarbeiterId = AznPickKey(m_ui->ComboBox_Mitarbeiter, "Mitarbeiter_ID");
        if (mitarbeiterId.isEmpty())
            mitarbeiterId = m_dm->EigeneMitarbeiterId();
        TFORM_AZN_Monatsuebersicht dialog(*m_dm, mitarbeiterId, this);
        // The overview opens on the month of the workstation's date, unlike the period presets,
        // which use the server's.
        const QDate heute = Session().workstationDate();
        dialog.SetMonat(heute.year(), heute.month());
        RunModal(dialog);
    });
}
