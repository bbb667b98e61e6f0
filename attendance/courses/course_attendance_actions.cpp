// The participant actions of the course attendance: marking, states, saving and discarding, the
// customer card and the diabetes values.
#include <QAction>

#include "attendance/courses/course_attendance_frame.h"
#include "attendance/courses/diabetes_dialog.h"
#include "components/grid/db_grid.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/domain/domain_records.h"
#include "data/domain/visit_records.h"
#include "data/domain/visit_writers.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"

namespace {

const QString Billed = QStringLiteral("Zeitraum ist bereits abgerechnet und darf nicht mehr verändert werden!");
const QString Provided =
    QStringLiteral("Zeitraum ist korrigiert und zur Abrechnung bereitgestellt, Änderung nicht mehr erlaubt!");

} // namespace

QString TFRAME_Kursanwesenheit::rowText(int viewRow, const char* field) const
{
    return m_rows->rowValue(viewRow, m_rows->fieldByName(QLatin1String(field))).toString();
}

AttendanceLock TFRAME_Kursanwesenheit::lockOf(int viewRow) const
{
    const auto number = [this, viewRow](const char* field) {
        return m_rows->rowValue(viewRow, m_rows->fieldByName(QLatin1String(field))).toLongLong();
    };
    return AttendanceLockState(number("noCIO"), number("istAR"));
}

int TFRAME_Kursanwesenheit::MarkedCount() const
{
    if (!m_rows->active())
        return 0;
    int marked = 0;
    const Field& calc = m_rows->fieldByName(QStringLiteral("CalcSel"));
    for (int row = 0; row < m_rows->recordCount(); ++row)
        marked += m_rows->rowValue(row, calc).toInt();
    return marked;
}

void TFRAME_Kursanwesenheit::updateStateActions()
{
    const int marked = MarkedCount();
    for (const char* name : {"Action_CheckIn_Anwesend", "Action_CheckIn_Krankheit", "Action_CheckIn_Unentschuldigt",
                             "Action_CheckIn_Reset", "Action_Checkin_BvIdToKurs"})
        Action(QLatin1String(name))->setEnabled(marked >= 1);
    Action(QStringLiteral("Action_Checkin_Entschuldigt"))->setEnabled(marked == 1);
}

void TFRAME_Kursanwesenheit::ToggleMark()
{
    if (!m_rows->active() || m_rows->isEmpty())
        return;
    Field& sel = m_rows->fieldByName(QStringLiteral("SEL"));
    if (sel.isNull())
        return;
    const int row = m_rows->currentViewRow();
    switch (lockOf(row)) {
    case AttendanceLock::Billed:
        ShowInfo(rowText(row, "Kunde") + QStringLiteral(": ") + Billed);
        return;
    case AttendanceLock::Provided:
        ShowInfo(rowText(row, "Kunde") + QStringLiteral(": ") + Provided);
        return;
    case AttendanceLock::Open:
        break;
    }
    m_rows->edit();
    sel.setValue(sel.asInteger() == 1 ? 0 : 1);
    m_rows->post();
}

void TFRAME_Kursanwesenheit::SetAttendance(int leistung)
{
    if (!m_rows->active() || m_rows->isEmpty())
        return;
    const bool reset = leistung == AttendanceDeleteVisit;
    const bool excused = leistung == 128;
    if (excused && MarkedCount() != 1)
        return;
    AttendanceRefusals refusals;
    const Bookmark current = m_rows->bookmark();
    m_rows->disableControls();
    {
        const ScopeGuard restore([this, current] {
            if (m_rows->bookmarkValid(current))
                m_rows->gotoBookmark(current);
            m_rows->enableControls();
        });
        Field& sel = m_rows->fieldByName(QStringLiteral("SEL"));
        Field& state = m_rows->fieldByName(QStringLiteral("Leistung"));
        Field& remark = m_rows->fieldByName(QStringLiteral("Bemerkung"));
        for (int row = 0; row < m_rows->recordCount(); ++row) {
            if (rowText(row, "SEL").toInt() != 1)
                continue;
            m_rows->setRecNo(row + 1);
            const QString name = rowText(row, "Kunde");
            const bool phys = m_rows->fieldByName(QStringLiteral("Phys")).asInteger() == 1;
            QVariant newState;
            QVariant newRemark = remark.value();
            switch (lockOf(row)) {
            case AttendanceLock::Billed:
                refusals.billed << name;
                break;
            case AttendanceLock::Provided:
                refusals.provided << name;
                break;
            case AttendanceLock::Open:
                if (reset && phys && !Session().may(Right::DeleteVisits)) {
                    // Resetting a recorded visit deletes it: that needs the right to delete visits.
                    refusals.noRight << name;
                } else if (reset) {
                    newState = phys ? AttendanceDeleteVisit : AttendanceNoVisit;
                } else if (excused) {
                    const std::optional<QString> reason =
                        Dialogs().inputText(QStringLiteral("Grund der Entschuldigung"),
                                            QStringLiteral("Entschuldigt weil..."), remark.asString());
                    if (!reason) {
                        // Cancelling the reason ends the whole action here.
                        row = m_rows->recordCount();
                        continue;
                    }
                    newState = 128;
                    newRemark = reason->isEmpty() ? QVariant() : QVariant(*reason);
                } else {
                    newState = leistung;
                }
                break;
            }
            m_rows->edit();
            if (newState.isValid()) {
                state.setValue(newState);
                remark.setValue(newRemark);
            }
            sel.setValue(0);
            m_rows->post();
        }
    }
    if (!refusals.isEmpty())
        ShowWarning(AttendanceRefusalText(refusals));
}

void TFRAME_Kursanwesenheit::ResetAttendance()
{
    if (MarkedCount() < 1)
        return;
    const DlgButton answer = Dialogs().message(
        DlgType::Warning, QString(),
        QStringLiteral(
            "Durch das Zurücksetzen des Anwesenheitsstatus\r\n   wird auch der Besuchsverlaufseintrag aus\r\n der "
            "Verordnung oder dem Vertrag gelöscht!"),
        DlgButton::Ok | DlgButton::Abort);
    if (answer == DlgButton::Ok)
        SetAttendance(AttendanceDeleteVisit);
}

void TFRAME_Kursanwesenheit::Save()
{
    if (!m_rows->active() || m_rows->isEmpty())
        return;
    if (m_rows->state() == DatasetState::Edit)
        m_rows->post();
    if (MarkedCount() > 0) {
        ShowInfo(QStringLiteral(
            "Vor dem Speichern muss der aktuelle Vorgang\r\nabgeschlossen oder die Auswahl entfernt werden!"));
        return;
    }
    const QVariantList at = {m_rows->fieldByName(QStringLiteral("Kunden_ID")).value(),
                             m_rows->fieldByName(QStringLiteral("RKV_ID")).value()};
    const QString serienId = m_termine->fieldByName(QStringLiteral("Serien_ID")).asString();
    const QDateTime beginn = m_termine->fieldByName(QStringLiteral("Beginn")).asDateTime();
    QStringList notWritten;
    QString failure;
    bool changed = false;
    {
        m_rows->disableControls();
        const ScopeGuard enable([this] { m_rows->enableControls(); });
        const Field& leistungField = m_rows->fieldByName(QStringLiteral("Leistung"));
        const Field& remarkField = m_rows->fieldByName(QStringLiteral("Bemerkung"));
        for (int row = 0; row < m_rows->recordCount(); ++row) {
            m_rows->setRecNo(row + 1);
            AttendanceRow values;
            values.phys = rowText(row, "Phys").toInt() == 1;
            values.leistung = leistungField.asLargeInt();
            values.bemerkung = remarkField.value();
            values.loadedLeistung = leistungField.oldValue().toLongLong();
            values.loadedBemerkung = remarkField.oldValue();
            values.vids = rowText(row, "VIDs");
            const AttendanceWrite write = AttendanceSaveDecision(values);
            if (write == AttendanceWrite::None)
                continue;
            changed = true;
            const int standort = rowText(row, "Standort_ID").toInt();
            const int leistung = static_cast<int>(values.leistung);
            const QString remark = values.bemerkung.toString();
            bool written = false;
            try {
                switch (write) {
                case AttendanceWrite::Delete:
                    written = Session().may(Right::DeleteVisits) &&
                              DeleteVisits(rowText(row, "Verlauf_ID"), standort, dvVerlaufId);
                    break;
                case AttendanceWrite::Update:
                    written = DbUpdateVisit(rowText(row, "Verlauf_ID"), standort, leistung, remark, QDateTime());
                    break;
                case AttendanceWrite::Insert:
                    written = DbInsertVisit(rowText(row, "RKV_ID"), standort, leistung, beginn, serienId, remark);
                    break;
                case AttendanceWrite::Attach:
                    written = DbInsertVisitDetail(ParseVisitIdList(values.vids).value(0), standort, leistung, remark,
                                                  beginn, serienId);
                    break;
                case AttendanceWrite::None:
                    break;
                }
            } catch (const DataError& e) {
                // The rows written so far stay; the rest is not tried.
                failure = e.message();
                notWritten << rowText(row, "Kunde");
                break;
            }
            if (!written)
                notWritten << rowText(row, "Kunde");
        }
    }
    if (changed) {
        try {
            LoadParticipants();
        } catch (const DataError& e) {
            failure += (failure.isEmpty() ? QString() : QStringLiteral("\n")) + e.message();
        }
    }
    if (m_rows->active())
        (void)m_rows->locate(QStringLiteral("Kunden_ID;RKV_ID"), at);
    setLocked(false);
    if (!notWritten.isEmpty() || !failure.isEmpty()) {
        QString text;
        if (!notWritten.isEmpty()) {
            text = QStringLiteral("Die Anwesenheit folgender Teilnehmer wurde nicht gespeichert:\n") +
                   notWritten.join(QLatin1Char('\n'));
        }
        if (!failure.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + failure;
        ShowError(text);
    }
}

void TFRAME_Kursanwesenheit::Discard()
{
    if (m_rows->active() && (m_rows->state() == DatasetState::Edit || m_rows->changeCount() > 0)) {
        m_rows->cancel();
        m_rows->cancelUpdates();
    }
    if (!m_rows->active() || m_rows->state() == DatasetState::Browse)
        setLocked(false);
}

void TFRAME_Kursanwesenheit::OpenCustomer(bool withCtrl)
{
    if (!m_rows->active() || m_rows->isEmpty())
        return;
    MainWindowServices* window = MainWindow();
    if (!window)
        return;
    const int standort = m_rows->fieldByName(QStringLiteral("Standort_ID")).asInteger();
    if (standort != Session().standort) {
        ShowInfo(QStringLiteral("Laden von Kundendaten nur am angemeldeten Standort möglich!"));
        return;
    }
    const QString kundenId = m_rows->fieldByName(QStringLiteral("Kunden_ID")).asString();
    if (!withCtrl) {
        window->ShowKunde(kundenId);
        return;
    }
    const QString rkvId = m_rows->fieldByName(QStringLiteral("RKV_ID")).asString();
    if (IsServiceOpen(rkvId, standort, true))
        window->ShowKundeWithVerordnung(kundenId, standort, rkvId);
}

void TFRAME_Kursanwesenheit::ShowDiabetesValues()
{
    if (!m_termine->active() || m_termine->isEmpty())
        return;
    ShowDiabetesGroup(this, m_termine->fieldByName(QStringLiteral("Standort_ID")).asInteger(),
                      m_termine->fieldByName(QStringLiteral("Serien_ID")).asString(),
                      m_termine->fieldByName(QStringLiteral("Bezeichnung")).asString(),
                      m_termine->fieldByName(QStringLiteral("Beginn")).asDateTime());
}
