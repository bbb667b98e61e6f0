/*
 * Shows the participants assigned to one course series on one day, sortable and coloured by
 * attendance, with totals in the status bar. The constructor wires a read-only dataset to the grid
 * once; Prepare then fills it and can be called again for another series or day. The calculated
 * end date and the cell colours are derived from the loaded rows, the former also from the server
 * date that Prepare stores. The chosen sort order outlives a reload, because both Prepare and
 * ToggleSort take it from the same flag.
 */
#include "attendance/courses/participant_list_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "attendance/courses/assignment_at_date_sql.h"
#include "attendance/courses/course_attendance_rules.h"
#include "attendance/courses/course_grid.h"
#include "components/grid/db_grid.h"
#include "data/dataset/dataset.h"
#include "shell/session/session_context.h"
#include "ui_participant_list_dialog.h"

namespace {
const QString ByAttendance = QStringLiteral("AW;Kunde");
const QString ByName = QStringLiteral("Kunde");
} // namespace

TForm_DLG_Kuzu::TForm_DLG_Kuzu(QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<Ui::TForm_DLG_Kuzu>()), m_rows(new Dataset(this))
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form_DLG_Kuzu"));
    m_rows->setObjectName(QStringLiteral("ADOQuery_Teilnehmer"));
    m_rows->setReadOnly(true);
    m_rows->addField(QStringLiteral("AnzeigeBis"), FieldType::String, 20, FieldKind::Calculated);
    // Uses m_today at the time of calculation, so Prepare has to set that date before it opens the
    // dataset.
    m_rows->OnCalcFields = [this](Dataset& d) {
        d.fieldByName(QStringLiteral("AnzeigeBis"))
            .setValue(AssignmentShownEnd(d.fieldByName(QStringLiteral("GueltigAb")).asDate(),
                                         d.fieldByName(QStringLiteral("GueltigBis")).asDate(), m_today));
    };

    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Teilnehmer;
    SetUpCourseGrid(grid, m_rows,
                    {{{}, QStringLiteral("Nr."), 30},
                     {QStringLiteral("Kunde"), QStringLiteral("Kunde"), 200},
                     {QStringLiteral("GueltigAb"), QStringLiteral("seit"), 76},
                     {QStringLiteral("AnzeigeBis"), QStringLiteral("bis"), 96}});
    if (TZorvDevColumn* kunde = grid->Columns().FindByField(QStringLiteral("Kunde")))
        kunde->SetAutoWidth(true);
    SetCourseCellStyle(grid, [](TZorvDevDbGrid& g, const TZorvDevColumn&, TGridCanvas& canvas) {
        switch (g.DrawingValue(QStringLiteral("AW")).toInt()) {
        case 0:
            canvas.FontColor = QColor(128, 128, 128);
            break;
        case 1:
            canvas.FontColor = QColor(0, 128, 0);
            break;
        default:
            canvas.FontColor = Qt::black;
            break;
        }
    });
    grid->OnTitlesClick = [this](QObject*) { ToggleSort(); };

    for (int i = 0; i < 3; ++i) {
        m_status[i] = new QLabel(this);
        m_status[i]->setObjectName(QStringLiteral("StatusPanel_%1").arg(i));
        m_status[i]->setMinimumWidth(110);
        m_ui->StatusBar_Teilnehmer->addWidget(m_status[i]);
    }
    connect(m_ui->Button_Schliessen, &QPushButton::clicked, this, &QDialog::accept);
}

TForm_DLG_Kuzu::~TForm_DLG_Kuzu() = default;

TZorvDevDbGrid* TForm_DLG_Kuzu::Grid() const
{
    return m_ui->ZorvDevDbGrid_Teilnehmer;
}

QString TForm_DLG_Kuzu::StatusText(int panel) const
{
    return panel >= 0 && panel < 3 ? m_status[panel]->text() : QString();
}

bool TForm_DLG_Kuzu::Prepare(const QString& duration, const QString& title, const QDate& day, int standort,
                             const QString& serienId)
{
    // Checked before anything is touched, so a refused id leaves the titles, rows and totals of
    // the previous call standing.
    if (serienId.size() != 10)
        return false;
    m_ui->Label_Title->setText(title);
    m_ui->Label_Duration->setText(duration);
    m_today = Session().serverDate();
    m_rows->close();
    m_rows->setCommandText(SqlParticipantList(standort, serienId, day));
    m_rows->open();
    m_rows->setIndexFieldNames(m_byAttendance ? ByAttendance : ByName);
    m_rows->first();

    // AW 1 counts as attended and as Springer, AW 2 as attended only, and other values only
    // towards the total. Rows with AW 0, 1, 2 and 2 give Zugewiesen 4, Anwesend 3 and Springer 1.
    int attended = 0;
    int springer = 0;
    const Field& aw = m_rows->fieldByName(QStringLiteral("AW"));
    // Rows are read by number instead of stepping through the dataset, so the loop needs no next()
    // calls.
    for (int row = 0; row < m_rows->recordCount(); ++row) {
        const int value = m_rows->rowValue(row, aw).toInt();
        attended += value == 1 || value == 2 ? 1 : 0;
        springer += value == 1 ? 1 : 0;
    }
    m_status[0]->setText(QStringLiteral("Zugewiesen ") + QString::number(m_rows->recordCount()));
    m_status[1]->setText(QStringLiteral("Anwesend ") + QString::number(attended));
    m_status[2]->setText(QStringLiteral("Springer ") + QString::number(springer));
    return true;
}

void TForm_DLG_Kuzu::ToggleSort()
{
    m_byAttendance = !m_byAttendance;
    // Before the first Prepare only the flag flips; the order then takes effect when the list is
    // opened.
    if (m_rows->active())
        m_rows->setIndexFieldNames(m_byAttendance ? ByAttendance : ByName);
}
