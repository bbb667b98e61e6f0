/*
 * Edits the blood-sugar values of one course date in a local list and writes them back in one
 * transaction. ShowDiabetesGroup checks that the table is there, builds the dialog and runs it
 * only when Prepare could open the list. The constructor ties the grid and the edit fields to the
 * same dataset, so both work on the current row. One list of field names serves both to create the
 * value fields and to build the values Save writes, which keeps the two in step.
 */
#include "attendance/courses/diabetes_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "attendance/courses/course_attendance_sql.h"
#include "attendance/courses/course_grid.h"
#include "attendance/courses/diabetes_values.h"
#include "components/calendar/german_dates.h"
#include "components/grid/db_grid.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/field_link.h"
#include "data/session/main_data_module.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/list_frame_support.h"
#include "shell/session/session_context.h"
#include "ui_diabetes_dialog.h"

namespace {

struct Value {
    const char* field;
    // Chooses the dataset's field type and also the literal Save writes: with false the value goes
    // out as a whole number.
    bool decimal;
};
// The values in the order the save statement names them.
const Value Values[] = {{"BZ_1", false}, {"ZS_1", true},  {"KM_1", false}, {"BZ_2", false},
                        {"ZS_2", true},  {"BZ_3", false}, {"DT", false}};

} // namespace

TFORM_DLG_DIABETIKERKURS::TFORM_DLG_DIABETIKERKURS(QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<Ui::TFORM_DLG_DIABETIKERKURS>()), m_rows(new Dataset(this))
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("FORM_DLG_DIABETIKERKURS"));
    Dataset& d = *m_rows;
    d.setObjectName(QStringLiteral("ClientDataSet_Diabetesgruppe"));
    d.addField(QStringLiteral("Kunde"), FieldType::String, 100);
    d.addField(QStringLiteral("Standort_ID"), FieldType::Integer);
    d.addField(QStringLiteral("Serien_ID"), FieldType::String, 10);
    d.addField(QStringLiteral("RKV_ID"), FieldType::String, 10);
    d.addField(QStringLiteral("Verlauf_ID"), FieldType::String, 10);
    d.addField(QStringLiteral("Geburtsdatum"), FieldType::Date);
    d.addField(QStringLiteral("Geschlecht"), FieldType::String, 1);
    for (const Value& value : Values)
        d.addField(QLatin1String(value.field), value.decimal ? FieldType::Float : FieldType::Integer);
    d.addField(QStringLiteral("Alt"), FieldType::Integer, 0, FieldKind::Calculated);
    // Reads m_today whenever a row is calculated, so the day has to be set before the list opens;
    // without a valid day AgeOn answers 0.
    d.OnCalcFields = [this](Dataset& row) {
        row.fieldByName(QStringLiteral("Alt"))
            .setValue(AgeOn(row.fieldByName(QStringLiteral("Geburtsdatum")).asDate(), m_today));
    };
    // Every row gets its values; nothing is added or removed here.
    d.BeforeInsert = [](Dataset&) { Abort(); };
    d.BeforeDelete = [](Dataset&) { Abort(); };

    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Kursteilnehmer;
    SetUpCourseGrid(grid, m_rows,
                    {{QStringLiteral("Kunde"), QStringLiteral("Teilnehmer"), 180},
                     {QStringLiteral("DT"), QStringLiteral("DT"), 36},
                     {QStringLiteral("BZ_1"), QStringLiteral("BZ1"), 40},
                     {QStringLiteral("ZS_1"), QStringLiteral("ZS1"), 40},
                     {QStringLiteral("BZ_2"), QStringLiteral("BZ2"), 40},
                     {QStringLiteral("ZS_2"), QStringLiteral("ZS2"), 40},
                     {QStringLiteral("BZ_3"), QStringLiteral("BZ3"), 40},
                     {QStringLiteral("Alt"), QStringLiteral("A"), 30},
                     {QStringLiteral("Geschlecht"), QStringLiteral("G"), 24}});
    // KM_1 appears only among these edit fields, since the grid has no column for it, while DT has
    // a column and no edit field. The links belong to the dialog and go with it.
    for (auto [edit, field] : {std::pair{m_ui->DBEdit_BZ_1, "BZ_1"}, std::pair{m_ui->DBEdit_BZ_2, "BZ_2"},
                               std::pair{m_ui->DBEdit_BZ_3, "BZ_3"}, std::pair{m_ui->DBEdit_ZS_1, "ZS_1"},
                               std::pair{m_ui->DBEdit_ZS_2, "ZS_2"}, std::pair{m_ui->DBEdit_KM_1, "KM_1"}})
        new FieldLink(edit, m_rows, QLatin1String(field), this);

    // Save lets its exceptions through, so the click runs it inside the screen boundary. The
    // dialog stays open afterwards.
    connect(m_ui->Button_Uebernehmen, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { (void)Save(); }); });
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

TFORM_DLG_DIABETIKERKURS::~TFORM_DLG_DIABETIKERKURS() = default;

TZorvDevDbGrid* TFORM_DLG_DIABETIKERKURS::ZorvDevDbGrid_Kursteilnehmer() const
{
    return m_ui->ZorvDevDbGrid_Kursteilnehmer;
}

bool TFORM_DLG_DIABETIKERKURS::Prepare(int standort, const QString& serienId, const QString& bezeichnung,
                                       const QDateTime& datum)
{
    setWindowTitle(QStringLiteral("Kurs: ") + bezeichnung + QLatin1Char(' ') +
                   FormatGermanDate(datum, QStringLiteral("ddd dd.mm.yyyy hh:nn")));
    try {
        // Has to come before the query, because the calculated age of the rows uses it.
        m_today = Session().serverDate();
        // Only the day of datum selects the visits; its time is used for the title alone.
        return ListFrames::OpenQuerySQL(m_rows, SqlDiabetesGroup(standort, serienId, datum.date()), true);
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
}

int TFORM_DLG_DIABETIKERKURS::Save()
{
    Dataset& d = *m_rows;
    if (!d.active())
        return 0;
    if (d.state() == DatasetState::Edit) {
        // A cell still being typed in is not in the change log yet. updateRecord takes over its
        // text and post logs it; otherwise a single unfinished entry would leave the count below
        // at 0 and never be written.
        d.updateRecord();
        d.post();
    }
    if (d.changeCount() == 0)
        return 0;
    d.disableControls();
    // Runs on every way out, so a failing statement does not leave the grid switched off.
    const ScopeGuard enable([&d] { d.enableControls(); });
    // The values of the course date belong together: all rows or none.
    DbConnection& db = Session().connection();
    Transaction transaction(db);
    // rowValue reads by row number, so the user's current row does not move during the save.
    for (int row = 0; row < d.recordCount(); ++row) {
        QStringList values;
        for (const Value& value : Values)
            values << DiabetesValueLiteral(d.rowValue(row, d.fieldByName(QLatin1String(value.field))), value.decimal);
        db.execute(SqlReplaceDiabetesValues(d.rowValue(row, d.fieldByName(QStringLiteral("Standort_ID"))).toInt(),
                                            d.rowValue(row, d.fieldByName(QStringLiteral("Verlauf_ID"))).toString(),
                                            values));
    }
    // Reached only when every statement succeeded; an exception from execute leaves the block
    // without a commit.
    transaction.commit();
    // Only after the commit, since it makes the saved values the new starting point and a second
    // save without an edit then returns 0. After a failed statement the log is still there and the
    // save can be repeated.
    d.mergeChangeLog();
    return d.recordCount();
}

void ShowDiabetesGroup(QWidget* owner, int standort, const QString& serienId, const QString& bezeichnung,
                       const QDateTime& datum)
{
    TDM* dm = TDM::instance();
    // A missing data module ends in the same error as a missing table.
    if (!dm || !dm->TableExists(QStringLiteral("tab_besuchsverlauf_diabwerte")))
        throw DataError(QStringLiteral("Tabelle tab_besuchsverlauf_diabwerte existiert nicht!"));
    TFORM_DLG_DIABETIKERKURS dialog(owner);
    if (dialog.Prepare(standort, serienId, bezeichnung, datum))
        RunModal(dialog);
}
