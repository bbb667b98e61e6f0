/*
 * Copies one prescription row into a new record, with the in-memory dataset m_copy as the working
 * buffer. LoadSource fills it and, in mode 1, lets PrepareCopy change the values that must not
 * carry over; the labels show the result. InsertCopy then puts a new id and capture date into the
 * same row and hands it to the INSERT, so it needs a successful LoadSource first. The dialog
 * closes as accepted only when that INSERT wrote one row.
 */
#include "prescriptions/dialogs/rezept_duplikation_dialog.h"

#include <QLocale>
#include <QPushButton>

#include <algorithm>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/format_mask.h"
#include "data/core/scope_guard.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"
#include "data/dataset/field_link.h"
#include "data/dataset/statement_builders.h"
#include "data/domain/prescription_kinds.h"
#include "data/domain/visit_records.h"
#include "data/session/helper_class.h"
#include "prescriptions/dialogs/prescription_dialogs_sql.h"
#include "prescriptions/record/new_prescriptions.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_rezept_duplikation_dialog.h"

namespace {

// The free unit count of the approval code.
constexpr int kFreeUnitCount = 5;

} // namespace

TFORM_DLG_Rezeptduplikation::TFORM_DLG_Rezeptduplikation(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_Rezeptduplikation>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("FORM_DLG_Rezeptduplikation"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_copy = new Dataset(this);
    m_copy->setObjectName(QStringLiteral("ClientDataSet_Kopie"));
    // A false result leaves the dialog open with the copy still loaded, so the button can be
    // pressed again.
    connect(m_ui->Button_Duplicate_VO, &QPushButton::clicked, this, [this] {
        RunAtScreenBoundary([this] {
            if (InsertCopy())
                accept();
        });
    });
    connect(m_ui->Button_Abort, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->Button_Duplicate_VO->setFocus();
}

// Defined here because the unique_ptr needs the complete Ui class for deleting it, and the header
// only declares that class.
TFORM_DLG_Rezeptduplikation::~TFORM_DLG_Rezeptduplikation() = default;

bool TFORM_DLG_Rezeptduplikation::LoadSource(const QString& rezeptId, int location, int mode, const QString& kundenName)
{
    m_copy->close();
    m_copy->setCommandText(SqlPrescriptionToCopy(rezeptId, location));
    m_copy->open();
    if (m_copy->recordCount() != 1)
        return false;
    setWindowTitle(QStringLiteral("Rezeptduplikation - ") + kundenName);
    m_ui->Label_Kunde->setText(kundenName);
    // With another mode the row is shown and copied with its values as read, including the IK.
    if (mode == 1)
        PrepareCopy(location);
    const std::pair<QWidget*, const char*> shown[] = {{m_ui->DBText_Ausstellungsdatum, "Ausstellungsdatum"},
                                                      {m_ui->DBText_GueltigAb, "GueltigAb"},
                                                      {m_ui->DBText_GueltigBis, "GueltigBis"},
                                                      {m_ui->DBText_Anzahl, "Anzahl"}};
    for (const auto& [label, field] : shown)
        new FieldLink(label, m_copy, QString::fromLatin1(field), this);
    return true;
}

void TFORM_DLG_Rezeptduplikation::PrepareCopy(int location)
{
    m_copy->edit();
    // findField may give null, so a row without this column passes; the columns taken with
    // fieldByName are expected to be there.
    if (Field* ik = m_copy->findField(QStringLiteral("IK")))
        ik->clear();
    m_copy->fieldByName(QStringLiteral("IK_lfd")).setValue(0);
    const QString sourceId = m_copy->fieldByName(QStringLiteral("Rezept_ID")).asString();
    if (sourceId.startsWith(QLatin1String("RR"))) {
        // With 50 units approved and 18 used the copy gets 32; with 55 used it gets 0.
        const int used = UsedVisits(sourceId, location);
        Field& anzahl = m_copy->fieldByName(QStringLiteral("Anzahl"));
        // More visits than approved leave nothing, never a negative count.
        anzahl.setValue(std::max(0, anzahl.asInteger() - used));
        // An unused source keeps its own code, since its full count still matches the approval.
        if (used > 0)
            m_copy->fieldByName(QStringLiteral("EinheitenUndLaufzeit")).setValue(kFreeUnitCount);
    }
    if (Field* kurs = m_copy->findField(QStringLiteral("KursID"))) {
        // The column is read as German date text: first as date with time, then as a date alone,
        // which becomes midnight. Only the day is used further on.
        const QString text = kurs->asString().trimmed();
        const QLocale german(QLocale::German, QLocale::Germany);
        QDateTime until = german.toDateTime(text, QLocale::ShortFormat);
        if (!until.isValid())
            until = QDateTime(german.toDate(text, QLocale::ShortFormat), QTime(0, 0));
        // Three cases: no text removes the end date and its flag, a readable date sets both, and
        // text that is no date leaves both as they were read.
        if (text.isEmpty()) {
            m_copy->fieldByName(QStringLiteral("GueltigBis")).clear();
            m_copy->fieldByName(QStringLiteral("istLaengstensBis")).setValue(0);
        } else if (until.isValid()) {
            m_copy->fieldByName(QStringLiteral("GueltigBis")).setValue(until.date());
            m_copy->fieldByName(QStringLiteral("istLaengstensBis")).setValue(1);
        }
    }
    m_copy->post();
}

bool TFORM_DLG_Rezeptduplikation::InsertCopy()
{
    if (!m_copy->active() || m_copy->recordCount() != 1)
        return false;
    const int kind = m_copy->fieldByName(QStringLiteral("RezeptArtID")).asInteger();
    const QString table = PrescriptionTable(kind);
    if (table.isEmpty())
        return false;
    // The first two characters of the source id, such as "RR", are passed on for the new number.
    const QString prefix = m_copy->fieldByName(QStringLiteral("Rezept_ID")).asString().left(2);

    const SessionContext session = Session();
    const QString id = session.nextRecordId(table, prefix);
    // Set up right after the id is reserved, so the returns and exceptions below release it too;
    // the checks above leave before anything is reserved.
    ScopeGuard release([&] { Session().unlockRecord(table, id, -1); });

    m_copy->edit();
    m_copy->fieldByName(QStringLiteral("Rezept_ID")).setValue(id);
    m_copy->fieldByName(CreationColumn(kind)).setValue(QDateTime(session.serverDate(), QTime(0, 0)));
    // Posted before the INSERT, which takes its values from this row.
    m_copy->post();

    // Every column that holds a value, in the order of the table; the others keep their defaults.
    qint64 inserted = 0;
    try {
        inserted = InsertPrescriptionCopy(table, *m_copy);
    } catch (const DataError& e) {
        ShowError(QStringLiteral("Die Verordnung konnte nicht angelegt werden:\n") + e.message());
        return false;
    }
    if (inserted != 1)
        return false;
    // Set only after success, so NewRezeptID never names a record that was not written.
    m_newId = id;
    return true;
}
