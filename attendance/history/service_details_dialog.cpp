/*
 * Shows the visits of one record in a grid and its dates and weekly counts in a footer. The
 * constructor sets up an in-memory dataset, and LoadDetails sets titles, colour and columns for
 * the kind before fillVisits copies the query rows into it and fillFooter sets the labels. Each
 * load sets visibility and colours both ways, so one dialog can be reused for records of different
 * kinds. ShowDetails is the entry point that loads and then runs the dialog.
 */
#include "attendance/history/service_details_dialog.h"

#include <QLabel>
#include <QPalette>

#include "attendance/common/attendance_grid.h"
#include "attendance/history/history_sql.h"
#include "components/calendar/german_dates.h"
#include "components/grid/db_grid.h"
#include "data/core/conversions.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/domain/prescription_kinds.h"
#include "shell/session/session_context.h"
#include "ui_service_details_dialog.h"

namespace {

void setRed(QLabel* label, bool red)
{
    // An empty style sheet takes the red away again when the dialog is loaded for another record.
    label->setStyleSheet(red ? QStringLiteral("color: red;") : QString());
}

} // namespace

QColor ServiceDetailsColor(int kind)
{
    int value = -1;
    switch (kind) {
    case 1:
        value = 12702716;
        break;
    case 2:
        value = 13297613;
        break;
    case 3:
        value = 16508601;
        break;
    case 5:
        value = 13887691;
        break;
    default:
        return {};
    }
    // The lowest byte is red, then green, then blue. Kind 1 has 12702716, which is 252 + 256*211 +
    // 65536*193 and gives RGB 252, 211, 193.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

TForm_RezeptDetails::TForm_RezeptDetails(QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<Ui::TForm_RezeptDetails>()), m_visits(new Dataset(this))
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form_RezeptDetails"));
    m_visits->setObjectName(QStringLiteral("ClientDataSet_Details"));
    // The fields are defined before createDataSet builds the empty table from them. They are
    // display columns computed in fillVisits, not the columns of the query.
    m_visits->addField(QStringLiteral("TN"), FieldType::Integer);
    m_visits->addField(QStringLiteral("AnzeigeDatum"), FieldType::Date);
    m_visits->addField(QStringLiteral("AnzeigeKW"), FieldType::Integer);
    m_visits->addField(QStringLiteral("Wochentag"), FieldType::String, 10);
    m_visits->addField(QStringLiteral("Uhrzeit"), FieldType::DateTime).setDisplayFormat(QStringLiteral("hh:nn"));
    m_visits->addField(QStringLiteral("HM1"), FieldType::Integer);
    m_visits->addField(QStringLiteral("HM2"), FieldType::Integer);
    m_visits->addField(QStringLiteral("Bemerkung"), FieldType::String, 255);
    m_visits->addField(QStringLiteral("Leistung"), FieldType::Integer);
    m_visits->createDataSet();
    // The user may not edit the rows; fillVisits lifts this for as long as it writes.
    m_visits->setReadOnly(true);

    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Details;
    SetUpAttendanceGrid(grid, m_visits,
                        {{QStringLiteral("TN"), QStringLiteral("Lfd. Nr"), 48},
                         {QStringLiteral("AnzeigeDatum"), QStringLiteral("Datum"), 80},
                         {QStringLiteral("AnzeigeKW"), QStringLiteral("KW"), 42},
                         {QStringLiteral("Wochentag"), QStringLiteral("Wochentag"), 96},
                         {QStringLiteral("Uhrzeit"), QStringLiteral("Uhrzeit"), 50},
                         {QStringLiteral("HM1"), QStringLiteral("HM1"), 40},
                         {QStringLiteral("HM2"), QStringLiteral("HM2"), 40},
                         {QStringLiteral("Bemerkung"), QStringLiteral("Bemerkung"), 160}});
    // fillVisits stores one bit in each of these fields, so the values match the texts "1" and
    // "0".
    for (const char* name : {"HM1", "HM2"}) {
        if (TZorvDevColumn* box = grid->Columns().FindByField(QLatin1String(name))) {
            box->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
            box->SetValueChecked(QStringLiteral("1"));
            box->SetValueUnchecked(QStringLiteral("0"));
        }
    }
    if (TZorvDevColumn* remark = grid->Columns().FindByField(QStringLiteral("Bemerkung")))
        remark->SetAutoWidth(true);
}

TForm_RezeptDetails::~TForm_RezeptDetails() = default;

TZorvDevDbGrid* TForm_RezeptDetails::ZorvDevDbGrid_Details() const
{
    return m_ui->ZorvDevDbGrid_Details;
}

bool TForm_RezeptDetails::LoadDetails(const QString& displayName, const QString& rkvId, int kind, int standort)
{
    // Checked before anything is changed, so a refused call leaves the previous content in place.
    if (rkvId.isEmpty()) {
        ShowError(QStringLiteral("interner Fehler"));
        return false;
    }
    const bool prescription = IsPrescriptionKind(kind);
    setWindowTitle(displayName +
                   (prescription ? QStringLiteral(" - Details zum Rezept") : QStringLiteral(" - Details zum Vertrag")));
    m_ui->Label_ADatum_Titel->setText(prescription ? QStringLiteral("Ausstellungsdatum")
                                                   : QStringLiteral("Vertragsabschluss"));
    // Starts from the panel's present palette and replaces just the window colour. A kind without
    // a colour of its own takes the active highlight colour.
    QPalette palette = m_ui->Panel_Footer->palette();
    const QColor colour = ServiceDetailsColor(kind);
    palette.setColor(QPalette::Window,
                     colour.isValid() ? colour : palette.color(QPalette::Active, QPalette::Highlight));
    m_ui->Panel_Footer->setPalette(palette);

    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Details;
    // The two remedy columns have a meaning for therapy kinds only, so they are hidden for the
    // others.
    for (const char* name : {"HM1", "HM2"}) {
        if (TZorvDevColumn* box = grid->Columns().FindByField(QLatin1String(name)))
            box->SetVisible(IsTherapyKind(kind));
    }
    fillVisits(rkvId, standort);
    fillFooter(rkvId, standort, kind);
    return true;
}

void TForm_RezeptDetails::fillVisits(const QString& rkvId, int standort)
{
    // The query runs before the dataset is touched, so an exception from it leaves the old rows
    // and the read-only state as they were.
    const SqlRows rows = Session().connection().select(SqlServiceVisits(rkvId, standort));
    m_visits->disableControls();
    m_visits->setReadOnly(false);
    // Closing and creating the dataset again empties it while the field definitions stay.
    m_visits->close();
    m_visits->createDataSet();
    const int count = static_cast<int>(rows.rows.size());
    // No week has the number -1, so the first row shows its week.
    int previousWeek = -1;
    int previousYear = 0;
    for (int i = 0; i < count; ++i) {
        const QDateTime datum = rows.value(i, QStringLiteral("Datum")).toDateTime();
        const int leistung = rows.value(i, QStringLiteral("Leistung")).toInt();
        int year = 0;
        // weekNumber also returns the year the ISO week belongs to, which can differ from the
        // calendar year: 30.12.2024 lies in week 1 of 2025. Comparing both values keeps week 1 of
        // two different years apart.
        const int week = datum.date().weekNumber(&year);
        m_visits->append();
        // Rows come newest first, so the number counts down: of ten visits the top row gets 10 and
        // the last gets 1.
        m_visits->fieldByName(QStringLiteral("TN")).setValue(count - i);
        m_visits->fieldByName(QStringLiteral("AnzeigeDatum")).setValue(datum.date());
        // The week number shows once, on the first visit of its week.
        if (week != previousWeek || year != previousYear)
            m_visits->fieldByName(QStringLiteral("AnzeigeKW")).setValue(week);
        m_visits->fieldByName(QStringLiteral("Wochentag")).setValue(GermanDayName(datum.date().dayOfWeek()));
        m_visits->fieldByName(QStringLiteral("Uhrzeit")).setValue(datum);
        // Bit 1 stands for the first remedy and bit 2 for the second, the same masks 2 and 4 as in
        // the history. A Leistung of 6 ticks both boxes, 2 just HM1 and 0 neither.
        m_visits->fieldByName(QStringLiteral("HM1")).setValue((leistung >> 1) & 1);
        m_visits->fieldByName(QStringLiteral("HM2")).setValue((leistung >> 2) & 1);
        m_visits->fieldByName(QStringLiteral("Bemerkung")).setValue(rows.value(i, QStringLiteral("Bemerkung")));
        m_visits->fieldByName(QStringLiteral("Leistung")).setValue(leistung);
        m_visits->post();
        previousWeek = week;
        previousYear = year;
    }
    m_visits->setReadOnly(true);
    m_visits->first();
    m_visits->enableControls();
}

void TForm_RezeptDetails::fillFooter(const QString& rkvId, int standort, int kind)
{
    const SqlRows rows = Session().connection().select(SqlServiceDetails(rkvId, standort, kind));
    // If the record is not found each value is a null variant, which gives invalid dates and empty
    // counts instead of an access to row 0.
    const auto value = [&rows](const char* column) {
        return rows.isEmpty() ? QVariant() : rows.value(0, QLatin1String(column));
    };
    // Validity is judged by the server's date, so the local clock has no influence.
    const QDate today = Session().serverDate();
    const QDate ab = value("GueltigAb").toDate();
    const QDate bis = value("GueltigBis").toDate();
    m_ui->Label_GueltigAb->setText(DateToText(ab));
    // Red marks a validity that has not begun; a record valid from today stays in the normal
    // colour. The end date is red from the day after it, since the last day still counts.
    setRed(m_ui->Label_GueltigAb, ab.isValid() && ab > today);
    m_ui->Label_GueltigBis->setText(DateToText(bis));
    setRed(m_ui->Label_GueltigBis, bis.isValid() && bis < today);
    m_ui->Label_ADatum->setText(DateToText(value("ADatum").toDate()));
    m_ui->Label_HM1->setText(value("DPW1").toString());
    m_ui->Label_HM2->setText(value("DPW2").toString());

    const bool therapy = IsTherapyKind(kind);
    // Functional training shares the first panel for its single weekly count, while the second
    // belongs to therapy alone.
    m_ui->Panel_HM1->setVisible(therapy || kind == raFunktionstraining);
    m_ui->Panel_HM2->setVisible(therapy);
    m_ui->Label_HM1_Titel->setText(therapy ? QStringLiteral("HM1 Durchführungen pro Woche ")
                                           : QStringLiteral("Durchführung pro Woche"));
    // The statement for therapy prescriptions returns NULL for both validity dates, so their
    // labels are hidden with their titles.
    for (QLabel* label :
         {m_ui->Label_GueltigAb_Titel, m_ui->Label_GueltigAb, m_ui->Label_GueltigBis_Titel, m_ui->Label_GueltigBis})
        label->setVisible(!therapy);
}

void TForm_RezeptDetails::ShowDetails(const QString& displayName, const QString& rkvId, int kind, int standort)
{
    if (LoadDetails(displayName, rkvId, kind, standort))
        RunModal(*this);
}
