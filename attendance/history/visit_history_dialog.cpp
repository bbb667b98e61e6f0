/*
 * Lists a customer's visits with a readable text for the services used each time. LoadHistory
 * opens the SqlVisitHistory result, and the dataset's OnCalcFields derives the display columns
 * from md and Bereich, using HistoryServicesText for the latter. The customer and location are
 * fixed at construction. Showing the dialog loads the list unless LoadHistory has been called
 * before.
 */
#include "attendance/history/visit_history_dialog.h"

#include <QHeaderView>

#include <algorithm>

#include "attendance/common/attendance_grid.h"
#include "attendance/common/fetch_list.h"
#include "attendance/history/history_sql.h"
#include "components/calendar/german_dates.h"
#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/domain/prescription_kinds.h"
#include "ui_visit_history_dialog.h"

namespace {

QColor scaled(const QColor& colour, double factor)
{
    // The product is cut to a whole number and then limited to the byte range: 250 * 0.95 gives
    // 237, while 250 * 1.05 gives 262 and ends as 255.
    const auto part = [factor](int value) { return std::clamp(static_cast<int>(value * factor), 0, 255); };
    return QColor(part(colour.red()), part(colour.green()), part(colour.blue()));
}

} // namespace

// Bereich has no mark between items, so the kind at the start of each item decides how many values
// are read. Kind 6 has a count and a name, therapy kinds have two counts and the rest have one.
// Reading too few or too many would shift every later item. For example, 6,4,"Sauna" becomes
// "Sauna (4. TN)", and 3,5,2 becomes the label of kind 3 followed by "(5,2)".
QString HistoryServicesText(const QString& bereich)
{
    TFetchList list;
    list.SetText(bereich);
    QStringList items;
    int kind = 0;
    // Ends when no further number can be read as a kind, so an empty list gives an empty text.
    while (list.NextInt(kind)) {
        QString count;
        list.NextText(count);
        if (kind == 6) {
            QString service;
            list.NextText(service);
            items << service + QStringLiteral(" (") + count + QStringLiteral(". TN)");
        } else if (IsTherapyKind(kind)) {
            QString second;
            list.NextText(second);
            items << PrescriptionKindLabel(kind) + QStringLiteral(" (") + count + u',' + second + u')';
        } else {
            items << PrescriptionKindLabel(kind) + QStringLiteral(" (") + count + u')';
        }
    }
    return items.join(QStringLiteral(", "));
}

void ShadeHistoryDesigner(const TZorvDevDbGridDesigner& from, TZorvDevDbGridDesigner& to)
{
    to.SetOptions(from.Options());
    // The copy must come before the two shades, as it would overwrite them. The shades are
    // computed from the source colours, so calling this again does not darken or lighten them
    // further.
    to.SetRowColors(from.RowColors());
    to.RowColors().SetEvenRowColor(scaled(from.RowColors().EvenRowColor(), 0.95));
    to.RowColors().SetOddRowColor(scaled(from.RowColors().OddRowColor(), 1.05));
}

TForm_Besuchshistorie::TForm_Besuchshistorie(QWidget* owner, const QString& kundenId, int standort)
    : QDialog(owner), m_ui(std::make_unique<Ui::TForm_Besuchshistorie>()), m_visits(new Dataset(this)),
      m_designer(new TZorvDevDbGridDesigner(this)), m_kundenId(kundenId), m_standort(standort)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form_Besuchshistorie"));
    m_visits->setObjectName(QStringLiteral("ADOQueryTL"));
    m_visits->setReadOnly(true);
    // Calculated fields are declared here, before the query is opened; they are not columns of the
    // statement and get their values in OnCalcFields.
    m_visits->addField(QStringLiteral("Datum"), FieldType::DateTime, 0, FieldKind::Calculated)
        .setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    m_visits->addField(QStringLiteral("KW"), FieldType::Integer, 0, FieldKind::Calculated);
    m_visits->addField(QStringLiteral("Wochentag"), FieldType::String, 2, FieldKind::Calculated);
    m_visits->addField(QStringLiteral("Beginn"), FieldType::DateTime, 0, FieldKind::Calculated)
        .setDisplayFormat(QStringLiteral("hh:nn"));
    m_visits->addField(QStringLiteral("BereichAnz"), FieldType::String, 255, FieldKind::Calculated);
    // md holds date and time together, so Datum and Beginn receive the same value and differ in
    // their display format. The handler reads md and Bereich by name, so these aliases in
    // SqlVisitHistory have to stay.
    m_visits->OnCalcFields = [](Dataset& d) {
        const QDateTime md = d.fieldByName(QStringLiteral("md")).asDateTime();
        d.fieldByName(QStringLiteral("Datum")).setValue(md);
        d.fieldByName(QStringLiteral("Beginn")).setValue(md);
        d.fieldByName(QStringLiteral("KW")).setValue(md.date().weekNumber());
        d.fieldByName(QStringLiteral("Wochentag")).setValue(GermanShortDayName(md.date().dayOfWeek()));
        d.fieldByName(QStringLiteral("BereichAnz"))
            .setValue(HistoryServicesText(d.fieldByName(QStringLiteral("Bereich")).asString()));
    };

    // The dialog has its own designer, so the shading does not reach other grids that use the
    // global one.
    ShadeHistoryDesigner(*ZorvDevDbGridDesigner_Global(), *m_designer);
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Tagesliste;
    SetUpAttendanceGrid(grid, m_visits,
                        {{QStringLiteral("LfdNr"), QStringLiteral("LfdNr"), 42},
                         {QStringLiteral("Datum"), QStringLiteral("Datum"), 80},
                         {QStringLiteral("KW"), QStringLiteral("KW"), 32},
                         {QStringLiteral("Wochentag"), QStringLiteral("Tag"), 32},
                         {QStringLiteral("Beginn"), QStringLiteral("Beginn"), 48},
                         {QStringLiteral("BereichAnz"), QStringLiteral("Leistungen"), 220},
                         {QStringLiteral("Ende"), QStringLiteral("Ende"), 48}});
    grid->SetDesigner(m_designer);
    grid->horizontalHeader()->setStretchLastSection(false);
    if (TZorvDevColumn* number = grid->Columns().FindByField(QStringLiteral("LfdNr")))
        number->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The services text varies most in length, so this column gets the automatic width, while
    // stretching of the last section is switched off above.
    if (TZorvDevColumn* services = grid->Columns().FindByField(QStringLiteral("BereichAnz")))
        services->SetAutoWidth(true);
}

TForm_Besuchshistorie::~TForm_Besuchshistorie() = default;

TZorvDevDbGrid* TForm_Besuchshistorie::ZorvDevDbGrid_Tagesliste() const
{
    return m_ui->ZorvDevDbGrid_Tagesliste;
}

bool TForm_Besuchshistorie::LoadHistory()
{
    // Set before the attempt, so a failed load is not repeated, with its message, each time the
    // dialog is shown. A direct call can still load again.
    m_loaded = true;
    try {
        m_visits->close();
        m_visits->setCommandText(SqlVisitHistory(m_kundenId, m_standort));
        m_visits->open();
        // Ende is a column of the query and not one of the fields added in the constructor, so its
        // format is set after opening.
        if (Field* ende = m_visits->findField(QStringLiteral("Ende")))
            ende->setDisplayFormat(QStringLiteral("hh:nn"));
        m_visits->first();
        return true;
    } catch (const DataError&) {
        ShowError(QStringLiteral("Fehler beim Laden der Besuchshistorie"));
        return false;
    }
}

void TForm_Besuchshistorie::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A load made before showing is kept, and hiding and showing the dialog again does not run the
    // query a second time.
    if (!m_loaded)
        LoadHistory();
}
