/*
 * Edits one working-time entry, new or existing, in a dialog over the data module's entry dataset.
 * Each part, such as employee, customer or device, has a picker, a name label and mostly a quick
 * entry, kept in maps under the part's name. User input first puts the dataset into edit mode and
 * then writes the field; m_showing keeps date and time signals from counting as input while the
 * boxes are being filled. Begin and end time stay in their boxes until the save. Closing cancels
 * an open edit, reloads the entry list if something was saved and clears the shared lists'
 * filters.
 */
#include "staff/timesheet/azn_editor_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>

#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "shell/frames/screen_boundary.h"
#include "staff/timesheet/azn_editor_parts.h"
#include "staff/timesheet/azn_end_time_edit.h"
#include "staff/timesheet/azn_frame.h"
#include "staff/timesheet/azn_pick.h"
#include "staff/timesheet/dm_azn.h"
#include "staff/timesheet/timesheet_rules.h"
#include "ui_azn_editor_dialog.h"

namespace {
void clearFilter(Dataset& list)
{
    list.setFiltered(false);
    list.setFilterText({});
}
} // namespace

// Looks the part up by name. An unknown name yields the first table entry rather than an error, so
// callers always get a valid reference.
const AznEditorTeil& AznEditorTeilVon(const QString& part)
{
    for (const AznEditorTeil& p : kAznEditorTeile) {
        if (part == QLatin1String(p.part))
            return p;
    }
    return kAznEditorTeile[0];
}

// Only an empty text or exactly "0" counts as no number; "00" or a blank does not.
bool AznBelegLeer(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("0");
}

// Grey marks a part without a value, white one whose name is shown.
void AznNameZeigen(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setStyleSheet(text.isEmpty() ? QStringLiteral("background: #d4d0c8;")
                                        : QStringLiteral("background: white;"));
}

TFORM_AZN::TFORM_AZN(TDM_AZN& dm, bool neu, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_AZN>()), m_dm(dm), m_entry(dm.ZorvDevADODataSet_AZN()),
      m_kunden(std::make_unique<Dataset>()), m_neu(neu)
{
    m_kunden->setObjectName(QStringLiteral("ClientDataSet_Kunde"));
    m_dm.KundenLaden();
    // The customer picker works on its own cursor, so that filtering while typing leaves the
    // shared customer list alone. An inactive list is not cloned.
    if (m_dm.Kunden().active())
        m_kunden->cloneCursor(m_dm.Kunden());
    // The data module keeps the address of this member, so the destructor has to take it back
    // before the member goes.
    m_dm.SetEditorNurAktive(&m_nurAktiveWert);
    m_ui->setupUi(this);
    // Must run before buildKundenListe and connectControls, which both look controls up in the
    // maps filled here.
    setUpParts();
    m_ui->DBEdit_Teilnehmer->setValidator(new QIntValidator(0, 999, m_ui->DBEdit_Teilnehmer));
    m_dm.BildLaden(m_dm.ProgrammOrdner() + QStringLiteral("/Images/Logo_Form_AZN.bmp"), m_ui->Image_Logo);
    buildKundenListe();
    connectControls();
    if (neu)
        NeuerEintrag(true);
    else
        openExisting();
}

TFORM_AZN::~TFORM_AZN()
{
    m_dm.SetEditorNurAktive(nullptr);
}

// ---------------------------------------------------------------- controls

QWidget* TFORM_AZN::Panel_Container() const
{
    return m_ui->Panel_Container;
}

// Returns null for a part without a quick entry, such as "Standort".
QLineEdit* TFORM_AZN::QuickEdit(const QString& part) const
{
    return m_quick.value(part);
}

QComboBox* TFORM_AZN::Picker(const QString& part) const
{
    return m_pickers.value(part);
}

QLabel* TFORM_AZN::NameLabel(const QString& part) const
{
    return m_names.value(part);
}

QDateEdit* TFORM_AZN::DateTimePicker_Datum() const
{
    return m_ui->DateTimePicker_Datum;
}

QTimeEdit* TFORM_AZN::DateTimePicker_Beginn() const
{
    return m_ui->DateTimePicker_Beginn;
}

AznEndzeitEdit* TFORM_AZN::DateTimePicker_Ende() const
{
    return m_ui->DateTimePicker_Ende;
}

QLabel* TFORM_AZN::Label_Dauer() const
{
    return m_ui->Label_Dauer;
}

QPlainTextEdit* TFORM_AZN::Memo_Taetigkeit() const
{
    return m_ui->Memo_Taetigkeit;
}

QPlainTextEdit* TFORM_AZN::Memo_Bemerkung() const
{
    return m_ui->Memo_Bemerkung;
}

QLabel* TFORM_AZN::Label_ZeichenTaetigkeit() const
{
    return m_ui->Label_ZeichenTaetigkeit;
}

QLabel* TFORM_AZN::Label_ZeichenBemerkung() const
{
    return m_ui->Label_ZeichenBemerkung;
}

QLineEdit* TFORM_AZN::Edit_BelegNr() const
{
    return m_ui->DBEdit_BelegNr;
}

QLineEdit* TFORM_AZN::Edit_BelegNrAbrechnung() const
{
    return m_ui->DBEdit_BelegNr_Abrechnung;
}

QCheckBox* TFORM_AZN::CheckBox_Abgerechnet() const
{
    return m_ui->DBCheckBox_Abgerechnet;
}

QCheckBox* TFORM_AZN::CheckBox_Anfahrtpauschale() const
{
    return m_ui->DBCheckBox_Anfahrtpauschale;
}

QCheckBox* TFORM_AZN::CheckBox_NurAktive() const
{
    return m_ui->CheckBox_NurAktive;
}

QLineEdit* TFORM_AZN::Edit_Teilnehmer() const
{
    return m_ui->DBEdit_Teilnehmer;
}

QPushButton* TFORM_AZN::Button_SpeichernSchliessen() const
{
    return m_ui->Button_SpeichernSchliessen;
}

QPushButton* TFORM_AZN::Button_SpeichernNeu() const
{
    return m_ui->Button_SpeichernNeu;
}

QPushButton* TFORM_AZN::Button_Verlauf() const
{
    return m_ui->Button_Verlauf;
}

QPushButton* TFORM_AZN::Button_Abbrechen() const
{
    return m_ui->Button_Abbrechen;
}

QLabel* TFORM_AZN::Image_Logo() const
{
    return m_ui->Image_Logo;
}

// Ties each part to its controls, its list and the column it displays. The customer uses the
// editor's own cursor; the other parts use the data module's lists directly.
void TFORM_AZN::setUpParts()
{
    const struct {
        const char* part;
        QLineEdit* quick;
        QComboBox* picker;
        QLabel* name;
        Dataset* list;
        const char* display;
    } parts[] = {
        {"Mitarbeiter", m_ui->Edit_Mitarbeiter, m_ui->DBLookupComboBox_Mitarbeiter, m_ui->Label_Name_Mitarbeiter,
         &m_dm.Mitarbeiter(), "Mitarbeiter"},
        {"Kunde", m_ui->Edit_Kunde, m_ui->DBLookupComboBox_Kunde, m_ui->Label_Name_Kunde, m_kunden.get(), "Kunde"},
        {"Bereich", m_ui->Edit_Bereich, m_ui->DBLookupComboBox_Bereich, m_ui->Label_Name_Bereich, &m_dm.Bereiche(),
         "Bereich_Bezeichnung"},
        {"Leistung", m_ui->Edit_Leistung, m_ui->DBLookupComboBox_Leistung, m_ui->Label_Name_Leistung,
         &m_dm.BereichLeistungen(), "Leistungs_Bezeichnung"},
        {"Projekt", m_ui->Edit_Projekt, m_ui->DBLookupComboBox_Projekt, m_ui->Label_Name_Projekt,
         &m_dm.BereichProjekte(), "Projekt_Bezeichnung"},
        {"Geraet", m_ui->Edit_Geraet, m_ui->DBLookupComboBox_Geraet, m_ui->Label_Name_Geraet, &m_dm.Geraete(),
         "Geraete_Bezeichnung"},
        {"Standort", nullptr, m_ui->DBLookupComboBox_Standort, m_ui->Label_Name_Standort, &m_dm.Standorte(),
         "BezeichnungKurz"},
    };
    for (const auto& p : parts) {
        const QString part = QLatin1String(p.part);
        // The location has no quick entry, only a picker.
        if (p.quick)
            m_quick.insert(part, p.quick);
        AznPickList(p.picker, *p.list, p.display);
        m_pickers.insert(part, p.picker);
        AznNameZeigen(p.name, {});
        m_names.insert(part, p.name);
    }
}

void TFORM_AZN::connectControls()
{
    for (auto it = m_quick.cbegin(); it != m_quick.cend(); ++it) {
        // Copied for the lambda, which runs long after the iterator is gone.
        const QString part = it.key();
        connect(it.value(), &QLineEdit::textEdited, this, [this, part](const QString& text) {
            RunAtScreenBoundary([this, part, text] { quickEntry(part, text); });
        });
    }
    for (auto it = m_pickers.cbegin(); it != m_pickers.cend(); ++it) {
        const QString part = it.key();
        // activated fires only for a choice made by the user. Code that calls setCurrentIndex must
        // therefore call picked itself, as the customer list does.
        connect(it.value(), &QComboBox::activated, this,
                [this, part] { RunAtScreenBoundary([this, part] { picked(part); }); });
        it.value()->installEventFilter(this);
    }
    connect(m_ui->DateTimePicker_Datum, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        // Filling the box for display also emits dateChanged; without this check merely showing an
        // entry would open it for editing.
        if (m_showing)
            return;
        beginEdit();
        setField("Datum", date);
        m_ui->Label_Wochentag->setText(AznWochentag(date));
    });
    // Writes no field: a changed time only opens the edit and refreshes the duration shown.
    const auto timeChanged = [this] {
        if (m_showing)
            return;
        beginEdit();
        showDuration();
    };
    connect(m_ui->DateTimePicker_Beginn, &QTimeEdit::timeChanged, this, timeChanged);
    TypeOverClickedPart(m_ui->DateTimePicker_Beginn);
    TypeOverClickedPart(m_ui->DateTimePicker_Ende);
    connect(m_ui->DateTimePicker_Ende, &AznEndzeitEdit::ZeitGeaendert, this, timeChanged);
    connect(m_ui->Memo_Taetigkeit, &QPlainTextEdit::textChanged, this, [this] {
        memoChanged(m_ui->Memo_Taetigkeit, "Taetigkeit", "die Tätigkeit", m_ui->Label_ZeichenTaetigkeit);
    });
    connect(m_ui->Memo_Bemerkung, &QPlainTextEdit::textChanged, this,
            [this] { memoChanged(m_ui->Memo_Bemerkung, "Bemerkung", "die Bemerkung", m_ui->Label_ZeichenBemerkung); });
    connect(m_ui->DBEdit_BelegNr, &QLineEdit::textEdited, this, [this](const QString& text) {
        beginEdit();
        setField("BelegNr", text);
        // Without a receipt number there can be no billing number: typing "0" or emptying the box
        // clears field and box and locks both the billing number and the billed mark. The field is
        // set separately because clear() does not emit textEdited.
        if (AznBelegLeer(text)) {
            setField("BelegNr_Abrechnung", QString());
            m_ui->DBEdit_BelegNr_Abrechnung->clear();
            m_ui->DBEdit_BelegNr_Abrechnung->setEnabled(false);
            m_ui->DBCheckBox_Abgerechnet->setEnabled(false);
        } else {
            m_ui->DBEdit_BelegNr_Abrechnung->setEnabled(true);
        }
    });
    connect(m_ui->DBEdit_BelegNr_Abrechnung, &QLineEdit::textEdited, this, [this](const QString& text) {
        beginEdit();
        setField("BelegNr_Abrechnung", text);
        m_ui->DBCheckBox_Abgerechnet->setEnabled(!AznBelegLeer(text));
    });
    connect(m_ui->DBCheckBox_Abgerechnet, &QCheckBox::clicked, this, [this](bool on) {
        beginEdit();
        setField("Abgerechnet", on ? 1 : 0);
        // Ticking the mark with both numbers present locks them, for example "1201" and "88".
        // Unticking it, or ticking it while one is empty or "0", leaves both boxes open.
        const bool fest =
            on && !AznBelegLeer(m_ui->DBEdit_BelegNr->text()) && !AznBelegLeer(m_ui->DBEdit_BelegNr_Abrechnung->text());
        m_ui->DBEdit_BelegNr->setEnabled(!fest);
        m_ui->DBEdit_BelegNr_Abrechnung->setEnabled(!fest);
    });
    connect(m_ui->DBCheckBox_Anfahrtpauschale, &QCheckBox::clicked, this, [this](bool on) {
        beginEdit();
        setField("Anfahrt_Pauschale", on ? 1 : 0);
    });
    connect(m_ui->DBEdit_Teilnehmer, &QLineEdit::textEdited, this, [this](const QString& text) {
        beginEdit();
        // An emptied box gives 0, since toInt returns 0 for text that is no number.
        setField("Anzahl_der_Teilnehmer", text.toInt());
    });
    connect(m_ui->CheckBox_NurAktive, &QCheckBox::clicked, this, [this] {
        // Stored before filtering, because the data module holds a pointer to this value.
        m_nurAktiveWert = m_ui->CheckBox_NurAktive->isChecked();
        RunAtScreenBoundary([this] { AuswahlFilterSetzen(2); });
    });
    connect(m_ui->Button_SpeichernSchliessen, &QPushButton::clicked, this, [this] { saveAndClose(); });
    connect(m_ui->Button_SpeichernNeu, &QPushButton::clicked, this, [this] { saveAndNew(); });
    connect(m_ui->Button_Verlauf, &QPushButton::clicked, this, [this] { m_dm.Action_AZN_Verlauf()->trigger(); });
    // Typed times are not dropped without a word.
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this, [this] {
        // The question is asked only when something changed; any answer but Yes leaves the dialog
        // open.
        if (!changed() || Dialogs().message(DlgType::Confirmation, QStringLiteral("Schließen bestätigen"),
                                            QStringLiteral("Der Eintrag wurde geändert. Ohne Speichern schließen?"),
                                            DlgButton::Yes | DlgButton::No) == DlgButton::Yes)
            reject();
    });
    // eventFilter has to see the keys of each control in the panel before the control does.
    // Installing the filter again on a picker does not make it run twice, as Qt keeps one
    // registration per filter object.
    for (QWidget* child : m_ui->Panel_Container->findChildren<QWidget*>())
        child->installEventFilter(this);
}

// ---------------------------------------------------------------- fields

bool TFORM_AZN::editing() const
{
    return IsEditing(m_entry);
}

// Opens the row at the first real input, so an entry that is only looked at never enters edit
// mode. Does nothing while the boxes are being filled, when an edit is already open or when there
// is no row.
void TFORM_AZN::beginEdit()
{
    if (!m_showing && m_entry.state() == DatasetState::Browse && !m_entry.isEmpty())
        m_entry.edit();
}

// Outside an edit the value is dropped silently, so handlers call beginEdit first.
void TFORM_AZN::setField(const char* field, const QVariant& value)
{
    if (editing())
        m_entry.fieldByName(QLatin1String(field)).setValue(value);
}

QString TFORM_AZN::fieldText(const char* field) const
{
    return m_entry.active() && !m_entry.isEmpty() ? m_entry.fieldByName(QLatin1String(field)).asString() : QString();
}

// Snapshot of all fields plus the two times, which are not in the fields yet. For a new entry it
// is compared with m_newEntryFilled.
QVariantList TFORM_AZN::entered() const
{
    QVariantList values;
    for (int i = 0; m_entry.active() && i < m_entry.fieldCount(); ++i)
        values << m_entry.field(i).value();
    values << m_ui->DateTimePicker_Beginn->time() << m_ui->DateTimePicker_Ende->Zeit();
    return values;
}

bool TFORM_AZN::changed()
{
    // The times are compared as the save compares them: they live in their boxes until then.
    if (m_entry.state() == DatasetState::Edit)
        return !AenderungenErmitteln().isEmpty();
    // A new entry counts as changed only when it differs from its prefilled state. With no edit
    // open the result is false.
    return m_entry.state() == DatasetState::Insert && entered() != m_newEntryFilled;
}

// ---------------------------------------------------------------- the customer list while typing

void TFORM_AZN::buildKundenListe()
{
    // The customer picker's list while the customer is typed: it shows the matches without taking
    // the keyboard from the quick entry (a combo box's own list would).
    QComboBox* picker = m_pickers.value(QStringLiteral("Kunde"));
    m_kundenListe = new QListView(this);
    m_kundenListe->setObjectName(QStringLiteral("ListView_KundeAuswahl"));
    m_kundenListe->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    m_kundenListe->setAttribute(Qt::WA_ShowWithoutActivating);
    m_kundenListe->setFocusPolicy(Qt::NoFocus);
    m_kundenListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sharing the picker's model makes a row number mean the same customer in both lists.
    m_kundenListe->setModel(picker->model());
    connect(m_kundenListe, &QListView::clicked, this, [this, picker](const QModelIndex& index) {
        picker->setCurrentIndex(index.row());
        // Hidden before the picker takes the focus below: eventFilter reacts to that focus while
        // the list is visible, taking the customer again and opening the picker's own popup.
        m_kundenListe->hide();
        RunAtScreenBoundary([this] { picked(QStringLiteral("Kunde")); });
        picker->setFocus();
    });
}

// Places the list right under the picker, at least 292 pixels wide and no taller than the picker's
// own limit. With 25 matches, a limit of 10 and rows of 18 pixels the height is 10 * 18 + 4 = 184.
void TFORM_AZN::kundenListeZeigen()
{
    QComboBox* picker = m_pickers.value(QStringLiteral("Kunde"));
    const int rows = std::min(m_kunden->recordCount(), picker->maxVisibleItems());
    // sizeHintForRow returns -1 for an empty model, so the height is kept at 1 or more.
    const int rowHeight = std::max(1, m_kundenListe->sizeHintForRow(0));
    // The first match is preselected, so moving on to the picker takes it without a click.
    m_kundenListe->setCurrentIndex(m_kundenListe->model()->index(0, 0));
    m_kundenListe->setGeometry(QRect(picker->mapToGlobal(QPoint(0, picker->height())),
                                     QSize(std::max(picker->width(), 292), rows * rowHeight + 4)));
    m_kundenListe->show();
}

void TFORM_AZN::KundenAktualisieren()
{
    // Read again, the editor's copy keeps its filter.
    m_dm.Kunden().refresh();
    m_kunden->cloneCursor(m_dm.Kunden());
    // Shows how many customers the editor's filtered copy holds after the reload.
    ShowPlain(QString::number(m_kunden->recordCount()));
}

void TFORM_AZN::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only an existing, editable entry starts in the employee picker.
    if (!m_neu && !m_readOnly)
        m_pickers.value(QStringLiteral("Mitarbeiter"))->setFocus();
}

// ---------------------------------------------------------------- closing and keys

void TFORM_AZN::done(int result)
{
    // The open edit is cancelled before the list reloads, and the row is selected after the reload
    // so that it is looked up among the fresh rows. The lists whose filters are cleared belong to
    // the data module and remain in use after the dialog.
    RunAtScreenBoundary([this] {
        if (editing())
            m_entry.cancel();
        if (m_dm.Saved())
            m_dm.ListeLaden(m_dm.PagingOffset(), false);
        if (TFRAME_AZN_HF* frame = m_dm.Frame())
            frame->EintragWaehlen(m_dm.ReselectId());
        for (Dataset* list : {static_cast<Dataset*>(&m_dm.Bereiche()), static_cast<Dataset*>(&m_dm.Geraete()),
                              static_cast<Dataset*>(&m_dm.Kunden()), static_cast<Dataset*>(&m_dm.Mitarbeiter())})
            clearFilter(*list);
        m_dm.Verlauf().close();
    });
    QDialog::done(result);
}

void TFORM_AZN::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // The first Escape only closes the customer list; the next one asks about closing the
        // dialog.
        if (m_kundenListe->isVisible()) {
            m_kundenListe->hide();
            return;
        }
        if (m_ui->Panel_Container->isEnabled() && TDM_AZN::SchliessenBestaetigen(event->key()))
            reject();
        // Escape never reaches QDialog, which would reject without asking, even while the panel is
        // disabled.
        return;
    }
    if (event->key() == Qt::Key_F5 && m_ui->Panel_Container->isEnabled()) {
        RunAtScreenBoundary([this] {
            for (Dataset* list : {static_cast<Dataset*>(&m_dm.Bereiche()), static_cast<Dataset*>(&m_dm.Geraete()),
                                  static_cast<Dataset*>(&m_dm.Kunden()), static_cast<Dataset*>(&m_dm.Leistungen()),
                                  static_cast<Dataset*>(&m_dm.Mitarbeiter()), static_cast<Dataset*>(&m_dm.Kurse())})
                list->refresh();
            // Cloned only after the shared customer list was refreshed, or the picker would keep
            // the old rows. The selection for the entry's area and the names follow, since they
            // are read from the refreshed lists.
            m_kunden->cloneCursor(m_dm.Kunden());
            m_dm.BereichAuswahlLaden(fieldText("Bereich_ID"));
            showNames();
        });
        return;
    }
    QDialog::keyPressEvent(event);
}

// Sees events before the panel's controls do. Returning true swallows a key; the mouse and focus
// branches only add their action and let the event go on to the control.
bool TFORM_AZN::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_names.value(QStringLiteral("Kunde")))
            ShowPlain(fieldText("Kunden_ID"));
        else if (watched == m_names.value(QStringLiteral("Standort")))
            RunAtScreenBoundary([this] { KundenAktualisieren(); });
    }
    if (event->type() == QEvent::FocusIn && watched == m_pickers.value(QStringLiteral("Kunde")) &&
        m_kundenListe->isVisible()) {
        // Entered while the list is open: the list's customer is taken and the picker's own list shown.
        const int row = m_kundenListe->currentIndex().row();
        m_kundenListe->hide();
        if (row >= 0) {
            m_pickers.value(QStringLiteral("Kunde"))->setCurrentIndex(row);
            RunAtScreenBoundary([this] { picked(QStringLiteral("Kunde")); });
        }
        m_pickers.value(QStringLiteral("Kunde"))->showPopup();
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        const bool ctrl = keyEvent->modifiers().testFlag(Qt::ControlModifier);
        // A blank or a line break is no way to begin an activity.
        if (watched == m_ui->Memo_Taetigkeit && m_ui->Memo_Taetigkeit->toPlainText().isEmpty() &&
            (key == Qt::Key_Space || (enter && ctrl)))
            return true;
        // Plain Enter moves on even inside a memo, so Ctrl+Enter is the way to insert a line break
        // there.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(watched); enter && ctrl && memo) {
            memo->insertPlainText(QStringLiteral("\n"));
            return true;
        }
        // Swallowed, so neither the control nor the dialog's default button reacts. Ctrl+Enter
        // outside a memo ends up here as well.
        if (enter) {
            focusNextChild();
            return true;
        }
        auto* picker = qobject_cast<QComboBox*>(watched);
        // Delete empties only project and device; in the other pickers the key keeps its usual
        // effect.
        if (picker && key == Qt::Key_Delete &&
            (picker == m_pickers.value(QStringLiteral("Projekt")) ||
             picker == m_pickers.value(QStringLiteral("Geraet")))) {
            beginEdit();
            setField(picker == m_pickers.value(QStringLiteral("Projekt")) ? "Projekt_ID" : "Geraete_ID", QString());
            showNames();
            return true;
        }
        // Opens the list instead of letting the combo box step to a neighbouring row, which would
        // change the entry unnoticed.
        if (picker && (key == Qt::Key_Down || key == Qt::Key_Up)) {
            picker->showPopup();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
