// The two ways of entering past attendances from the attendance list: picked in calendars and
// typed by keyboard.
#include <QGroupBox>
#include <QStringList>

#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/widget_helpers.h"
#include "data/domain/prescription_kinds.h"
#include "data/session/global_db_values.h"
#include "data/session/helper_class.h"
#include "prescriptions/dialogs/rehaverlauf_edit_dialog.h"
#include "prescriptions/dialogs/simulverlauf_dialog.h"
#include "prescriptions/editor/rezept_frame_default.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"

namespace {

// Locks are taken under this table name with the prescription's id, so one lock covers the visits
// of a whole prescription and not a single visit.
const QString kVisitLockTable = QStringLiteral("tab_besuchsverlauf");

// A field the record does not have counts as empty, so callers need no null test of their own.
bool Empty(const Field* field)
{
    return !field || field->isNull();
}

bool EmptyOrZero(const Field* field)
{
    return Empty(field) || field->asInteger() == 0;
}

} // namespace

// Checks the approval data first and lists all gaps in one message. Only a complete prescription
// opens the calendar dialog.
void TFRAME_Rezept_DEFAULT::QuickEntry()
{
    if (!RezeptOpen() || !IsRehaKind(m_rezeptArtId))
        return;
    QStringList missing;
    const bool noStart = Empty(RezeptField(QStringLiteral("GueltigAb")));
    const bool noEnd = Empty(RezeptField(QStringLiteral("GueltigBis")));
    // The older form has no approval date: its approval starts with "gültig vom".
    const bool noApproval = FormVersion() != 1 && Empty(RezeptField(QStringLiteral("Genehmigungsdatum")));
    const bool noUnits = EmptyOrZero(RezeptField(QStringLiteral("Anzahl")));
    if (noStart)
        missing << QStringLiteral("gültig vom");
    if (noEnd)
        missing << QStringLiteral("gültig längstens bis");
    if (noApproval)
        missing << QStringLiteral("Genehmigungsdatum");
    // The unit counts are required for this kind only. For other rehabilitation kinds a missing
    // Anzahl does not stop the entry.
    if (m_rezeptArtId == raRehasport) {
        if (noUnits)
            missing << QStringLiteral("Anzahl der genehmigten Übungseinheiten");
        if (EmptyOrZero(RezeptField(QStringLiteral("EmpfAnzProWoche"))))
            missing << QStringLiteral("Anzahl der empfohlenen Übungseinheiten pro Woche");
    }
    if (!missing.isEmpty()) {
        // A missing weekly count alone does not bring up the approval group, as it is not one of
        // the four values tested here.
        if (noStart || noEnd || noApproval || noUnits) {
            if (auto* period = findChild<QGroupBox*>(QStringLiteral("GroupBox_Genehmigungszeitraum")))
                RevealAndFocus(period, this);
        }
        ShowError((QStringList{QStringLiteral("Prüfen bzw. ergänzen Sie folgende Angaben:"), QString()} + missing)
                      .join(QStringLiteral("\r\n")));
        return;
    }

    TFORM_DLG_SIMULVERLAUF dialog(this);
    if (!dialog.LoadPrescription(QString::number(m_standort), m_rezeptId))
        return;
    RunModal(dialog);
    // Runs whatever way the dialog was closed, so the list matches the stored visits in any case.
    LoadRezeptverlauf(QString::number(m_standort), m_rezeptId);
    RecountFunktionstraining(m_rezeptId);
}

// Holds the visit lock from before the pending edit is saved until the dialog is done and the list
// has been read again.
void TFRAME_Rezept_DEFAULT::KeyboardEntry()
{
    if (!IsRehaKind(m_rezeptArtId)) {
        ShowInfo(QStringLiteral("Die gewählte Aktion ist für den aktuellen Rezepttyp nicht verfügbar."));
        return;
    }
    if (!RezeptOpen())
        return;
    const SessionContext session = Session();
    if (!session.lockRecord(kVisitLockTable, m_rezeptId, m_standort))
        return;
    // The guard works with these copies, so it releases exactly the lock that was taken even if
    // the frame's members change meanwhile.
    const QString rezeptId = m_rezeptId;
    const int standort = m_standort;
    ScopeGuard unlock([&] { Session().unlockRecord(kVisitLockTable, rezeptId, standort); });

    // A visit still being edited has to be stored first, because the reload after the dialog
    // closes the edit dataset. If it is refused, the entry ends here and the guard frees the lock.
    if (!PostVisitEdit())
        return;
    // The provided-until date of a corrected prescription is read with the list.
    if (!m_listLoaded)
        LoadRezeptverlauf(QString::number(m_standort), m_rezeptId);
    // A field missing from this form counts as 0.
    auto number = [this](const char* name) {
        const Field* field = RezeptField(QString::fromLatin1(name));
        return field ? field->asInteger() : 0;
    };
    const Field* issued = RezeptField(QStringLiteral("Ausstellungsdatum"));
    // The weekly number is kept in a different field for each of the two kinds, as in
    // VisitCheckFor.
    const int perWeek = number(m_rezeptArtId == raRehasport ? "EmpfAnzProWoche" : "DurchfuehrungProWoche");
    if (ExecuteRehaverlaufEdit(m_rezeptId, m_standort, number("Anzahl"), true, true,
                               issued ? issued->asDate() : QDate(), !GlobalDbValues().IgnoreAnzahlProWoche(), perWeek,
                               m_correctionDate, BilledUntil(), this)) {
        LoadRezeptverlauf(QString::number(m_standort), m_rezeptId);
        RecountFunktionstraining(m_rezeptId);
    }
}
