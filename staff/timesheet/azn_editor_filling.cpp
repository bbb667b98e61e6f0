// The entry editor's filling: an entry opened or begun, and what its controls show of it.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>

#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "shell/session/session_context.h"
#include "staff/timesheet/azn_editor_dialog.h"
#include "staff/timesheet/azn_editor_parts.h"
#include "staff/timesheet/azn_end_time_edit.h"
#include "staff/timesheet/azn_pick.h"
#include "staff/timesheet/dm_azn.h"
#include "staff/timesheet/timesheet_rules.h"
#include "ui_azn_editor_dialog.h"

namespace {
// Loads an entry into the editor, either the current row or a freshly appended one, and narrows
// the pick lists to suit it. openExisting and NeuerEintrag both set up the lists first and then
// call showEntry, which copies the fields into the controls and finishes with the names, the
// duration and the counters. That order matters, because the names are selected in the loaded
// lists and the duration and counters are read back from the filled controls. Both also record the
// location and ID the entry started with, which the save later hands on.
const QString kReadOnlyCaption = QStringLiteral(" ----  SCHREIBGESCHÜTZT");
} // namespace

// Brings pickers and name labels into line with the fields, so code that changes a part's field
// calls this afterwards. A picker already on the right key is left alone.
void TFORM_AZN::showNames()
{
    for (const AznEditorTeil& p : kAznEditorTeile) {
        QComboBox* picker = m_pickers.value(QLatin1String(p.part));
        const QString key = fieldText(p.field);
        if (picker && AznPickKey(picker, p.listKey) != key)
            AznPickSelect(picker, p.listKey, key);
        QLabel* name = m_names.value(QLatin1String(p.part));
        if (!name)
            continue;
        // An empty nameField marks the location, the one part without a name field in the entry.
        // Its label takes the picker's text, so the picker has to be on the right key by now.
        if (*p.nameField == 0) {
            AznNameZeigen(name, picker ? picker->currentText() : QString());
        } else if (QLatin1String(p.part) == QLatin1String("Kunde")) {
            // Calculated fields follow at the post; the name shows what is typed now.
            const QVariant kunde =
                m_dm.Kunden().lookup(QStringLiteral("Kunden_ID;StandortID"), {key, fieldText("Standort_ID").toInt()},
                                     QStringLiteral("Kunde"));
            // The customer is looked up by ID and location together, so an ID is named only within
            // the entry's location. "0" counts as no customer, just like an empty key.
            AznNameZeigen(name, key.isEmpty() || key == QLatin1String("0") ? QString() : AznKundeText(kunde, key));
        } else {
            const bool leer = key.isEmpty() || key == QLatin1String("0");
            AznNameZeigen(name, leer ? QString() : fieldText(p.nameField));
        }
    }
    m_ui->Label_StandortNr->setText(fieldText("Standort_ID"));
}

// Works from the two time boxes, not the fields, because EintragSpeichern writes the times to the
// entry only when saving. The end comes from Zeit(), which can be 2400 for midnight, a value a
// QTime cannot hold.
void TFORM_AZN::showDuration()
{
    m_ui->Label_Dauer->setText(
        DauerText(UhrzeitAlsZeit(m_ui->DateTimePicker_Beginn->time()), m_ui->DateTimePicker_Ende->Zeit()));
}

// Counts trimmed text, since the save trims both memos. With 240 characters and three trailing
// blanks, 760 remain.
void TFORM_AZN::showCounters()
{
    m_ui->Label_ZeichenTaetigkeit->setText(
        QStringLiteral("Verbleibende Zeichen: ") +
        QString::number(kAznMemoLaenge - m_ui->Memo_Taetigkeit->toPlainText().trimmed().length()) + u' ');
    m_ui->Label_ZeichenBemerkung->setText(
        QStringLiteral("Verbleibende Zeichen: ") +
        QString::number(kAznMemoLaenge - m_ui->Memo_Bemerkung->toPlainText().trimmed().length()) + u' ');
}

// The three controls open one after another. Without a receipt number only that number can be
// entered; with it the billing number opens; with both the billed box opens.
void TFORM_AZN::receiptStates()
{
    const QString beleg = fieldText("BelegNr");
    const QString abrechnung = fieldText("BelegNr_Abrechnung");
    const bool billed = m_entry.fieldByName(QStringLiteral("Abgerechnet")).asInteger() == 1;
    // The branches below only disable, so everything is enabled first or a lock from an earlier
    // call would stay.
    m_ui->DBEdit_BelegNr->setEnabled(true);
    m_ui->DBEdit_BelegNr_Abrechnung->setEnabled(true);
    m_ui->DBCheckBox_Abgerechnet->setEnabled(true);
    if (AznBelegLeer(beleg)) {
        m_ui->DBEdit_BelegNr_Abrechnung->setEnabled(false);
        m_ui->DBCheckBox_Abgerechnet->setEnabled(false);
    } else if (AznBelegLeer(abrechnung)) {
        m_ui->DBCheckBox_Abgerechnet->setEnabled(false);
    } else if (billed) {
        // A billed entry locks both numbers but leaves the box enabled, so the mark can still be
        // removed.
        m_ui->DBEdit_BelegNr->setEnabled(false);
        m_ui->DBEdit_BelegNr_Abrechnung->setEnabled(false);
    }
}

void TFORM_AZN::showEntry()
{
    // While this flag is set memoChanged returns at once, so filling the memos is not taken for
    // typing and begins no edit.
    const ScopedValue showing(m_showing, true);
    m_ui->DateTimePicker_Datum->setDate(m_entry.fieldByName(QStringLiteral("Datum")).value().toDate());
    m_ui->Label_Wochentag->setText(fieldText("Wochentag"));
    m_ui->DateTimePicker_Beginn->setTime(
        ZeitAlsUhrzeit(m_entry.fieldByName(QStringLiteral("Zeit_Beginn")).asInteger()));
    m_ui->DateTimePicker_Ende->SetZeit(m_entry.fieldByName(QStringLiteral("Zeit_Ende")).asInteger());
    m_ui->Memo_Taetigkeit->setPlainText(fieldText("Taetigkeit"));
    m_ui->Memo_Bemerkung->setPlainText(fieldText("Bemerkung"));
    m_ui->DBEdit_BelegNr->setText(fieldText("BelegNr"));
    m_ui->DBEdit_BelegNr_Abrechnung->setText(fieldText("BelegNr_Abrechnung"));
    m_ui->DBCheckBox_Abgerechnet->setChecked(m_entry.fieldByName(QStringLiteral("Abgerechnet")).asInteger() == 1);
    m_ui->DBCheckBox_Anfahrtpauschale->setChecked(
        m_entry.fieldByName(QStringLiteral("Anfahrt_Pauschale")).asInteger() == 1);
    // No participants are shown as an empty box instead of "0".
    const int teilnehmer = m_entry.fieldByName(QStringLiteral("Anzahl_der_Teilnehmer")).asInteger();
    m_ui->DBEdit_Teilnehmer->setText(teilnehmer == 0 ? QString() : QString::number(teilnehmer));
    showNames();
    showDuration();
    showCounters();
}

// ---------------------------------------------------------------- opening

void TFORM_AZN::AuswahlFilterSetzen(int mode)
{
    // Both lists are filtered anew below, and a customer or project chosen before may no longer be
    // in them. A row not being edited keeps its values.
    if (editing()) {
        setField("Kunden_ID", QString());
        setField("Projekt_ID", QString());
    }
    // In mode 2 the user has just clicked the box, so its state stands. Opening clears it and a
    // new entry ticks it.
    if (mode != 2) {
        m_ui->CheckBox_NurAktive->setChecked(mode == 1);
        m_nurAktiveWert = mode == 1;
    }
    const int standort = m_entry.fieldByName(QStringLiteral("Standort_ID")).asInteger();
    m_dm.SuchFilterSetzen(*m_kunden, m_quick.value(QStringLiteral("Kunde"))->text(), QStringLiteral("Kunde"),
                          QStringLiteral("Kunden_ID"), QStringLiteral("StandortID"), QString::number(standort), 3,
                          false, true);
    // The project list may not be open yet, as openExisting comes here before it loads the area's
    // lists.
    if (m_dm.BereichProjekte().active())
        m_dm.SuchFilterSetzen(m_dm.BereichProjekte(), m_quick.value(QStringLiteral("Projekt"))->text(),
                              QStringLiteral("Projekt_Bezeichnung"), QStringLiteral("Projekt_Bezeichnung"),
                              QStringLiteral("Bereich_ID"), fieldText("Bereich_ID"), 1, false, true);
    showNames();
}

void TFORM_AZN::openExisting()
{
    // Kept before the user can pick another location, since the save passes on both the old
    // location and the old ID.
    m_startStandort = m_entry.fieldByName(QStringLiteral("Standort_ID")).asInteger();
    m_startId = m_entry.fieldByName(QStringLiteral("AZN_ID")).asInteger();
    const bool fremd = fieldText("Mitarbeiter_ID") != m_dm.EigeneMitarbeiterId();
    m_readOnly = !m_dm.IstAdmin() && fremd;
    // Users who are no administrators choose only their own employee.
    m_dm.SuchFilterSetzen(m_dm.Mitarbeiter(), {}, {}, {},
                          m_dm.IstAdmin() ? QString() : QStringLiteral("Mitarbeiter_ID"), m_dm.EigeneMitarbeiterId(), 1,
                          false, false);
    // A read-only entry skips AuswahlFilterSetzen and gets its controls and both save buttons
    // disabled.
    if (m_readOnly) {
        m_ui->Panel_Container->setEnabled(false);
        setWindowTitle(windowTitle() + kReadOnlyCaption);
        m_ui->Button_SpeichernSchliessen->setEnabled(false);
        m_ui->Button_SpeichernNeu->setEnabled(false);
    } else {
        AuswahlFilterSetzen(0);
    }
    m_dm.BereichAuswahlLaden(fieldText("Bereich_ID"));
    m_dm.SuchFilterSetzen(m_dm.Geraete(), m_quick.value(QStringLiteral("Geraet"))->text(),
                          QStringLiteral("Geraete_Bezeichnung"), QStringLiteral("Geraete_SerienNr"),
                          QStringLiteral("Bezug_ID"), QString::number(m_dm.Standort()), 3, false, false);
    showEntry();
    receiptStates();
    m_verlaufVorhanden = m_dm.VerlaufLaden(m_startId, m_startStandort);
    m_ui->Button_Verlauf->setEnabled(m_verlaufVorhanden);
}

// Appends a row and fills in what is known beforehand. Without reset the quick entries keep their
// text and the user's default area and customer are not applied.
void TFORM_AZN::NeuerEintrag(bool reset)
{
    m_ui->Button_Verlauf->setEnabled(false);
    m_verlaufVorhanden = false;
    m_pickers.value(QStringLiteral("Kunde"))->setEnabled(true);
    m_pickers.value(QStringLiteral("Geraet"))->setEnabled(true);
    m_ui->Label_Dauer->setText(QStringLiteral("00:00"));
    // This runs before the append and so uses the location of the row current until then. The
    // customer list is therefore filtered again below for the new row's location.
    AuswahlFilterSetzen(1);
    const ScopedValue showing(m_showing, true);
    m_entry.append();
    const QDate heute = Session().serverDate();
    m_entry.fieldByName(QStringLiteral("Datum")).setValue(heute);
    Dataset& konfig = m_dm.BenutzerKonfig();
    if (reset) {
        for (QLineEdit* quick : m_quick)
            quick->clear();
        m_ui->DateTimePicker_Beginn->setTime(QTime(0, 0));
        m_ui->DateTimePicker_Ende->SetZeit(0);
        // Defaults apply only if exactly one configuration row exists.
        if (konfig.active() && konfig.recordCount() == 1) {
            m_entry.fieldByName(QStringLiteral("Bereich_ID"))
                .setValue(konfig.fieldByName(QStringLiteral("Standard_Bereich_ID")).asString());
            // The default customer belongs to one location. If it was stored for location 2 and
            // the module is at 3, the customer stays empty.
            if (konfig.fieldByName(QStringLiteral("KundenStandort_ID")).asInteger() == m_dm.Standort())
                m_entry.fieldByName(QStringLiteral("Kunden_ID"))
                    .setValue(konfig.fieldByName(QStringLiteral("Standard_Kunden_ID")).asString());
        }
    }
    m_entry.fieldByName(QStringLiteral("Standort_ID")).setValue(m_dm.Standort());
    m_dm.SuchFilterSetzen(*m_kunden, {}, {}, {}, QStringLiteral("StandortID"), QString::number(m_dm.Standort()), 3,
                          false, true);
    m_dm.BereichAuswahlLaden(fieldText("Bereich_ID"));
    m_dm.SuchFilterSetzen(m_dm.Geraete(), {}, {}, {}, QStringLiteral("Bezug_ID"), QString::number(m_dm.Standort()), 3,
                          false, false);
    m_dm.SuchFilterSetzen(m_dm.Mitarbeiter(), {}, {}, {},
                          m_dm.IstAdmin() ? QString() : QStringLiteral("Mitarbeiter_ID"), m_dm.EigeneMitarbeiterId(), 1,
                          true, false);
    m_entry.fieldByName(QStringLiteral("Erfass_ID")).setValue(Session().benutzerId);
    m_entry.fieldByName(QStringLiteral("Anfahrt_Pauschale")).setValue(0);
    m_entry.fieldByName(QStringLiteral("Abgerechnet")).setValue(0);
    const QString eigener = m_dm.EigeneMitarbeiterId();
    // The user's own employee is filled in only if the employee list has it; otherwise the field
    // stays open and the completeness check reports it.
    if (!eigener.isEmpty() && m_dm.Mitarbeiter()
                                  .lookup(QStringLiteral("Mitarbeiter_ID"), {eigener}, QStringLiteral("Mitarbeiter_ID"))
                                  .isValid())
        m_entry.fieldByName(QStringLiteral("Mitarbeiter_ID")).setValue(eigener);
    m_startStandort = m_dm.Standort();
    m_startId = 0;
    showEntry();
    // A new entry has no receipt number yet, so the billing controls start locked, as in
    // receiptStates.
    m_ui->DBEdit_BelegNr_Abrechnung->setEnabled(false);
    m_ui->DBCheckBox_Abgerechnet->setEnabled(false);
    m_ui->DBEdit_BelegNr->setEnabled(true);
    // Taken last, so that everything filled in above counts as the starting state and not as a
    // change by the user.
    m_newEntryFilled = entered();
}
