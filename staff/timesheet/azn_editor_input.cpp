// The entry editor's input: quick entries, picks, the location and the memos.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "staff/timesheet/azn_editor_dialog.h"
#include "staff/timesheet/azn_editor_parts.h"
#include "staff/timesheet/azn_pick.h"
#include "staff/timesheet/dm_azn.h"
#include "staff/timesheet/timesheet_rules.h"
#include "ui_azn_editor_dialog.h"

// Turns what the user types, picks or writes into fields of the entry. quickEntry filters a part's
// list by the typed text or looks up a match code, while picked takes the key straight from the
// picker; both then call showNames to bring the controls into line. Together with memoChanged they
// begin the edit first and drop the input if the entry is still not being edited. Choosing an area
// reloads the services and projects through areaChosen, and choosing a location goes through
// StandortWechseln, which empties the customer.
void TFORM_AZN::quickEntry(const QString& part, const QString& text)
{
    beginEdit();
    if (!editing())
        return;
    // The entry's own location, which can differ from the module's. The customer filter follows
    // it, the device filter follows m_dm.Standort().
    const int standort = m_entry.fieldByName(QStringLiteral("Standort_ID")).asInteger();
    // Takes a key only when the filter leaves exactly one row. With none or several the field is
    // emptied, so the key of an earlier entry does not survive under a new text.
    const auto single = [this](Dataset& list, const char* field, const char* key) {
        setField(field, list.recordCount() == 1 ? list.rowValue(0, list.fieldByName(QLatin1String(key)))
                                                : QVariant(QString()));
    };
    if (part == QLatin1String("Mitarbeiter")) {
        Dataset& staff = m_dm.Mitarbeiter();
        m_dm.SuchFilterSetzen(staff, text, QStringLiteral("Name_1"), QStringLiteral("Name_2"),
                              m_dm.IstAdmin() ? QString() : QStringLiteral("Mitarbeiter_ID"),
                              m_dm.EigeneMitarbeiterId(), 1, true, false);
        single(staff, "Mitarbeiter_ID", "Mitarbeiter_ID");
    } else if (part == QLatin1String("Bereich")) {
        // Services and projects depend on the area, so both are emptied even when the typed code
        // matches no area.
        setField("Leistungs_ID", QString());
        setField("Projekt_ID", QString());
        const QVariant bereich =
            m_dm.Bereiche().lookup(QStringLiteral("Matchcode"), {text}, QStringLiteral("Bereich_ID"));
        // An empty text is never a match, even if the lookup should find an area without a code.
        const bool found = !text.isEmpty() && bereich.isValid();
        setField("Bereich_ID", found ? bereich.toString() : QString());
        if (found)
            areaChosen(bereich.toString());
        // Without an area there is nothing to choose from, so the dependent boxes are locked until
        // a code matches.
        for (const char* p : {"Leistung", "Projekt"}) {
            m_quick.value(QLatin1String(p))->setEnabled(found);
            m_pickers.value(QLatin1String(p))->setEnabled(found);
        }
    } else if (part == QLatin1String("Leistung")) {
        const QVariant leistung =
            m_dm.BereichLeistungen().lookup(QStringLiteral("MatchCode"), {text}, QStringLiteral("Leistungs_ID"));
        setField("Leistungs_ID", !text.isEmpty() && leistung.isValid() ? leistung.toString() : QString());
    } else if (part == QLatin1String("Projekt")) {
        Dataset& kurse = m_dm.BereichProjekte();
        m_dm.SuchFilterSetzen(kurse, text, QStringLiteral("Projekt_Bezeichnung"), QStringLiteral("Matchcode"),
                              QStringLiteral("Bereich_ID"), fieldText("Bereich_ID"), 1, false, true);
        single(kurse, "Projekt_ID", "Projekt_ID");
    } else if (part == QLatin1String("Kunde")) {
        m_dm.SuchFilterSetzen(*m_kunden, text, QStringLiteral("Kunde"), QStringLiteral("Kunden_ID"),
                              QStringLiteral("StandortID"), QString::number(standort), 3, false, true);
        const int matches = m_kunden->recordCount();
        // No match may still be a customer number typed in full: AznKundenIdAusNummer tries to
        // make an ID of it. If that gives nothing, the text is cleared and the field emptied.
        if (matches == 0) {
            m_kundenListe->hide();
            const QString neu = AznKundenIdAusNummer(text);
            if (neu.isEmpty())
                m_quick.value(part)->clear();
            setField("Kunden_ID", neu);
        } else if (matches == 1) {
            single(*m_kunden, "Kunden_ID", "Kunden_ID");
            m_kundenListe->hide();
            m_pickers.value(part)->setCurrentIndex(0);
            m_pickers.value(part)->setFocus();
        } else {
            // With several matches the customer stays empty until one is picked from the list that
            // opens.
            setField("Kunden_ID", QString());
            kundenListeZeigen();
        }
    } else if (part == QLatin1String("Geraet")) {
        Dataset& geraete = m_dm.Geraete();
        m_dm.SuchFilterSetzen(geraete, text, QStringLiteral("Geraete_Bezeichnung"), QStringLiteral("Geraete_SerienNr"),
                              QStringLiteral("Bezug_ID"), QString::number(m_dm.Standort()), 3, false, false);
        single(geraete, "Geraete_ID", "Geraete_ID");
    }
    showNames();
}

// Used by typed and picked areas alike. The projects are filtered without a search text, so text
// left in the quick entry does not narrow the new area's list.
void TFORM_AZN::areaChosen(const QString& bereichId)
{
    m_dm.BereichAuswahlLaden(bereichId);
    m_dm.SuchFilterSetzen(m_dm.BereichProjekte(), {}, {}, {}, QStringLiteral("Bereich_ID"), bereichId, 1, false, true);
}

void TFORM_AZN::picked(const QString& part)
{
    beginEdit();
    if (!editing())
        return;
    const AznEditorTeil& p = AznEditorTeilVon(part);
    QComboBox* picker = m_pickers.value(part);
    const QString key = AznPickKey(picker, p.listKey);
    // The location leaves here, because StandortWechseln may ask first and writes the field itself
    // only after a Yes.
    if (part == QLatin1String("Standort")) {
        StandortWechseln(key.toInt());
        return;
    }
    setField(p.field, key);
    if (part == QLatin1String("Kunde")) {
        picker->setMaxVisibleItems(30);
        m_kundenListe->hide();
    } else if (part == QLatin1String("Bereich")) {
        setField("Leistungs_ID", QString());
        setField("Projekt_ID", QString());
        areaChosen(key);
        for (const char* dependent : {"Leistung", "Projekt"}) {
            m_quick.value(QLatin1String(dependent))->setEnabled(true);
            m_pickers.value(QLatin1String(dependent))->setEnabled(true);
        }
        // The quick entry shows the picked area's code, unless the user is typing in it; replacing
        // the text then would disturb the input.
        if (!m_quick.value(part)->hasFocus())
            m_quick.value(part)->setText(
                m_dm.Bereiche().lookup(QStringLiteral("Bereich_ID"), {key}, QStringLiteral("Matchcode")).toString());
    } else if (part == QLatin1String("Leistung")) {
        Dataset& leistungen = m_dm.BereichLeistungen();
        // The picker's index is used directly as a row of the service list, so both must keep the
        // same order. It is -1 when nothing is selected.
        const int row = picker->currentIndex();
        if (row >= 0) {
            const int vorgabe =
                leistungen.rowValue(row, leistungen.fieldByName(QStringLiteral("AnzTN_Default1"))).toInt();
            // The service's default replaces any number of participants entered before. A default
            // of 8 shows "8", a default of 0 an empty box.
            setField("Anzahl_der_Teilnehmer", vorgabe);
            m_ui->DBEdit_Teilnehmer->setText(vorgabe == 0 ? QString() : QString::number(vorgabe));
            if (!m_quick.value(part)->hasFocus())
                m_quick.value(part)->setText(
                    leistungen.rowValue(row, leistungen.fieldByName(QStringLiteral("MatchCode"))).toString());
        }
    }
    showNames();
}

void TFORM_AZN::StandortWechseln(int standort)
{
    const int bisher = m_entry.fieldByName(QStringLiteral("Standort_ID")).asInteger();
    // Picking the same location again must not cost the user the customer.
    if (standort == bisher)
        return;
    // A new entry is switched without asking; only an entry that already exists needs the
    // confirmation.
    if (m_entry.state() != DatasetState::Insert &&
        Dialogs().message(DlgType::Warning, {},
                          QStringLiteral("Soll der Standort wirklich geändert werden?\nDer Kunde muss dann neu "
                                         "eingegeben werden."),
                          DlgButton::Yes | DlgButton::No) != DlgButton::Yes) {
        // The field still holds the old location, so this puts the picker back on it.
        showNames();
        m_quick.value(QStringLiteral("Kunde"))->setFocus();
        return;
    }
    // The location is set before showNames runs, which looks the customer up by it. The customer
    // is emptied because its ID belonged to the old location.
    setField("Standort_ID", standort);
    m_quick.value(QStringLiteral("Kunde"))->clear();
    m_dm.SuchFilterSetzen(*m_kunden, {}, {}, {}, QStringLiteral("StandortID"), QString::number(standort), 3, false,
                          true);
    setField("Kunden_ID", QString());
    showNames();
    m_quick.value(QStringLiteral("Kunde"))->setFocus();
}

void TFORM_AZN::memoChanged(QPlainTextEdit* memo, const char* field, const char* what, QLabel* counter)
{
    if (m_showing)
        return;
    QString text = memo->toPlainText();
    // Unchanged text leaves here, before beginEdit, so it does not put the entry into edit.
    if (text == fieldText(field))
        return;
    beginEdit();
    if (!editing())
        return;
    // Text over the limit is cut, not refused: of 1003 characters the first 1000 stay and the
    // counter shows 0.
    if (text.length() > kAznMemoLaenge) {
        ShowWarning(QStringLiteral("Der Text für ") + QString::fromUtf8(what) +
                    QStringLiteral(" darf maximal 1000 Zeichen lang sein!"));
        text = text.left(kAznMemoLaenge);
        // Without the blocker, putting the shortened text back would signal a change and enter
        // this method again.
        const QSignalBlocker quiet(memo);
        memo->setPlainText(text);
    }
    setField(field, text);
    counter->setText(QStringLiteral("Verbleibende Zeichen: ") + QString::number(kAznMemoLaenge - text.length()) + u' ');
}
