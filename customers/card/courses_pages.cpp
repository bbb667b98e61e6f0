/*
 * Shows a customer's course assignments and course dates as two read-only lists, one dataset per
 * grid, on pages handed to the card's container. The constructor defines the calculated fields,
 * the grids and the two menu actions, and ties the check box and the date pickers to the Reload
 * methods. These take the customer from the card and call the Load methods, which build the
 * statement and open the dataset. Deleting and assigning start from the selected row and go
 * through the card. The menu entries depend on which list has the focus, so their state is worked
 * out as the context menu opens.
 */
#include "customers/card/courses_pages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>

#include "components/calendar/german_dates.h"
#include "components/grid/db_grid.h"
#include "components/grid/list_grid.h"
#include "customers/card/card_lists.h"
#include "customers/card/card_sql.h"
#include "customers/card/contracts_overview.h"
#include "customers/card/customer_card.h"
#include "customers/card/prescriptions_overview.h"
#include "customers/interfaces/course_assignment.h"
#include "customers/reports/customer_reports.h"
#include "data/core/db_connection.h"
#include "data/core/questions.h"
#include "data/dataset/dataset.h"
#include "data/dataset/field_link.h"
#include "data/domain/course_assignment_end.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/list_frame_support.h"
#include "shell/session/session_context.h"
#include "ui_courses_pages.h"

CustomerCoursesPages::CustomerCoursesPages(TFRAME_Kundenstammdaten_ZorvDevCtrl& card, QTabBar* tabs,
                                           QStackedWidget* pages)
    : QObject(&card), m_card(card), m_ui(std::make_unique<Ui::CustomerCoursesPages>()), m_pages(pages),
      m_assignments(new Dataset(this)), m_dates(new Dataset(this))
{
    // The pages are laid out in a stack of their own and then handed to the card's container.
    QStackedWidget holder;
    m_ui->setupUi(&holder);
    // Adding a page to the container gives it a new parent, so it outlives the local holder, which
    // is destroyed when the constructor ends. The assignments go in before the dates because
    // showPage uses the tab index as the page index.
    pages->addWidget(m_ui->TabSheet_Kurszuordnungen);
    pages->addWidget(m_ui->TabSheet_Kurstermine);
    connect(tabs, &QTabBar::currentChanged, this, [this](int index) { RunAtScreenBoundary([&] { showPage(index); }); });

    m_assignments->setObjectName(QStringLiteral("ADOQuery_Kurszuordnungen"));
    m_assignments->setReadOnly(true);
    m_assignments->addField(QStringLiteral("GueltigBis"), FieldType::Date, 0, FieldKind::Calculated);
    m_assignments->addField(QStringLiteral("TED"), FieldType::String, 2, FieldKind::Calculated);
    m_assignments->addField(QStringLiteral("Uhrzeit"), FieldType::DateTime, 0, FieldKind::Calculated)
        .setDisplayFormat(QStringLiteral("hh:nn"));
    m_assignments->addField(QStringLiteral("Tag"), FieldType::String, 2, FieldKind::Calculated);
    // The calculated fields are not columns of the statement; this callback fills them from the
    // record's other values.
    m_assignments->OnCalcFields = [](Dataset& d) { CalcKurszuweisungFields(d); };

    m_dates->setObjectName(QStringLiteral("ADOQuery_Kurstermine"));
    m_dates->setReadOnly(true);
    m_dates->addField(QStringLiteral("Tag"), FieldType::String, 2, FieldKind::Calculated);
    m_dates->addField(QStringLiteral("Uhrzeit"), FieldType::DateTime, 0, FieldKind::Calculated)
        .setDisplayFormat(QStringLiteral("hh:nn"));
    // Weekday and time both come from TNDatum: a Monday at 14:30 gives dayOfWeek 1 for the day
    // name and 14:30 in the time column. Without a valid TNDatum both stay blank. Uhrzeit keeps
    // the whole date and time, and just its display format cuts it down to the time.
    m_dates->OnCalcFields = [](Dataset& d) {
        const QDateTime tn = d.fieldByName(QStringLiteral("TNDatum")).asDateTime();
        d.fieldByName(QStringLiteral("Tag"))
            .setValue(tn.isValid() ? GermanShortDayName(tn.date().dayOfWeek()) : QString());
        d.fieldByName(QStringLiteral("Uhrzeit")).setValue(tn.isValid() ? QVariant(tn) : QVariant());
    };

    TZorvDevDbGrid* assignments = m_ui->ZorvDevDbGrid_Kurszuordnungen;
    SetUpListGrid(assignments, m_assignments,
                  {{QStringLiteral("Tag"), QStringLiteral("Tag"), 34},
                   {QStringLiteral("Uhrzeit"), QStringLiteral("Uhrzeit"), 54},
                   {QStringLiteral("Bezeichnung"), QStringLiteral("Kurs"), 320},
                   {QStringLiteral("TED"), QStringLiteral("TED"), 40}});
    if (TZorvDevColumn* ted = assignments->Columns().FindByField(QStringLiteral("TED"))) {
        ted->SetDescription(QStringLiteral("Ende der Teilnahme (VO = Verordnungsende, VT = Vertragsende, KI = Ende "
                                           "Kurszuweisung, TN = Ende Teilnahme, KU = Ende Kurs)"));
        // The hint option is added to the options already set, so the others stay as they are.
        assignments->SetTitleOptions(assignments->TitleOptions() | TZorvDevDbGridTitleOption::dgTitleDescHints);
    }
    SetListGridCellStyle(assignments, [this](TZorvDevDbGrid& grid, const TZorvDevColumn&, TGridCanvas& canvas,
                                             TGridDrawState state) {
        // Selected cells keep the grid's selection colours, so the text stays readable on the
        // highlight.
        if (state.testFlag(TGridDrawStateFlag::gdSelected))
            return;
        // The dates are asked from the grid for the row being painted, since the dataset itself
        // stands on the current row. Today is a field of the list too, so the colours do not
        // depend on this computer's clock at painting time.
        const QColor color =
            KurszuordnungColor(grid.DrawingValue(QStringLiteral("GueltigAb")).toDate(),
                               grid.DrawingValue(QStringLiteral("GueltigBis")).toDate(),
                               grid.DrawingValue(QStringLiteral("Today")).toDate(),
                               m_card.palette().color(QPalette::WindowText), m_card.palette().color(QPalette::Window));
        // An invalid colour means that the row keeps the font colour the grid has chosen.
        if (color.isValid())
            canvas.FontColor = color;
    });
    new FieldLink(m_ui->DBText_Teilnahme_GueltigAb, m_assignments, QStringLiteral("GueltigAb"), this);
    new FieldLink(m_ui->DBText_Teilnahme_GueltigBis, m_assignments, QStringLiteral("GueltigBis"), this);
    // The filter is part of the statement, not of the loaded rows, so toggling the box has to read
    // the list again.
    connect(m_ui->CheckBox_nurAktiveKuzu, &QCheckBox::toggled, this,
            [this] { RunAtScreenBoundary([this] { ReloadKurszuordnungen(); }); });

    SetUpListGrid(m_ui->ZorvDevDbGrid_Kurstermine, m_dates,
                  {{QStringLiteral("Tag"), QStringLiteral("Tag"), 34},
                   {QStringLiteral("TNDatum"), QStringLiteral("Datum"), 80},
                   {QStringLiteral("Uhrzeit"), QStringLiteral("Uhrzeit"), 54},
                   {QStringLiteral("Bezeichnung"), QStringLiteral("Kurs"), 320},
                   {QStringLiteral("Anwesenheit"), QStringLiteral("AW"), 34, Qt::AlignCenter}});
    const QDate today = Session().today();
    // Goes back to the Monday of the current week: on a Wednesday (dayOfWeek 3) it adds -2 days,
    // on a Sunday (7) it adds -6, on a Monday 0.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    m_ui->DateTimePicker_Kurstermine_Von->setDate(monday);
    m_ui->DateTimePicker_Kurstermine_Bis->setDate(monday.addDays(6));
    // Connected after both dates are preset, otherwise setting them would already start reading
    // while the card is being built.
    for (QDateEdit* picker : {m_ui->DateTimePicker_Kurstermine_Von, m_ui->DateTimePicker_Kurstermine_Bis})
        connect(picker, &QDateEdit::dateChanged, this,
                [this] { RunAtScreenBoundary([this] { ReloadKurstermine(); }); });

    m_assign = ListFrames::AddFrameAction(card, "Action_Load_DLGKuzu", QStringLiteral("Kurszuordnung vornehmen"),
                                          [this] { assignFocusedService(); });
    m_delete = ListFrames::AddFrameAction(card, "Action_Delete_Kuzu", QStringLiteral("Kurszuordnung löschen"),
                                          [this] { deleteSelected(); });
    // Both stay disabled until UpdateActions has looked at the focus and the rows.
    m_assign->setEnabled(false);
    m_delete->setEnabled(false);
    QMenu* context = card.PopupMenu_Frame_Context();
    context->addSeparator();
    context->addAction(m_assign);
    context->addAction(m_delete);
    connect(context, &QMenu::aboutToShow, this, &CustomerCoursesPages::UpdateActions);
    // The shortcut works while the grid itself has the focus. It does not pass through m_delete,
    // whose enabled state is refreshed when the menu opens, so deleteSelected checks for a row
    // itself.
    auto* shortcut =
        new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), assignments, nullptr, nullptr, Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { RunAtScreenBoundary([this] { deleteSelected(); }); });
    AddCustomerReport(card, QStringLiteral("kurstermine.xml"));
}

// Defined here because the header just declares the Ui class, and unique_ptr needs the complete
// type to delete it.
CustomerCoursesPages::~CustomerCoursesPages() = default;

TZorvDevDbGrid* CustomerCoursesPages::ZorvDevDbGrid_Kurszuordnungen() const
{
    return m_ui->ZorvDevDbGrid_Kurszuordnungen;
}

TZorvDevDbGrid* CustomerCoursesPages::ZorvDevDbGrid_Kurstermine() const
{
    return m_ui->ZorvDevDbGrid_Kurstermine;
}

QCheckBox* CustomerCoursesPages::CheckBox_nurAktiveKuzu() const
{
    return m_ui->CheckBox_nurAktiveKuzu;
}

QDateEdit* CustomerCoursesPages::DateTimePicker_Kurstermine_Von() const
{
    return m_ui->DateTimePicker_Kurstermine_Von;
}

QDateEdit* CustomerCoursesPages::DateTimePicker_Kurstermine_Bis() const
{
    return m_ui->DateTimePicker_Kurstermine_Bis;
}

void CustomerCoursesPages::showPage(int index)
{
    m_pages->setCurrentIndex(index);
    // The dates are read on every switch to their page, so they are current when seen. A new
    // customer has nothing stored to read.
    if (index == 1 && !m_card.IsNewKunde())
        ReloadKurstermine();
}

bool CustomerCoursesPages::LoadKurszuordnungen(const QString& kundenId, int standort)
{
    const SessionContext context = Session();
    // The dataset is closed first so that the new statement replaces the old rows, also when
    // another customer or filter is asked for.
    m_assignments->close();
    m_assignments->setConnection(&context.connection());
    m_assignments->setCommandText(
        SqlKurszuordnungen(kundenId, standort, m_ui->CheckBox_nurAktiveKuzu->isChecked()).join(QStringLiteral("\r\n")));
    m_assignments->open();
    return m_assignments->active();
}

void CustomerCoursesPages::ReloadKurszuordnungen()
{
    if (!m_card.IsNewKunde())
        (void)LoadKurszuordnungen(m_card.KundenID(), Session().standort);
}

bool CustomerCoursesPages::LoadKurstermine(const QString& kundenId, int standort, const QDate& from, const QDate& to)
{
    const SessionContext context = Session();
    m_dates->close();
    // Clears the sort order left by the previous load before the new rows arrive.
    m_dates->setSortKeys({});
    m_dates->setConnection(&context.connection());
    m_dates->setCommandText(SqlKurstermine(kundenId, standort, from, to).join(QStringLiteral("\r\n")));
    m_dates->open();
    // TNDatum comes from the statement and is not added in the constructor, so its format is set
    // after opening. The column shows the date alone; the time has its own column.
    m_dates->fieldByName(QStringLiteral("TNDatum")).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    if (!m_dates->isEmpty())
        m_dates->setIndexFieldNames(QStringLiteral("TNDatum;Bezeichnung"));
    // Sorting comes first, so this is the earliest date, and the course name decides between equal
    // dates.
    m_dates->first();
    return m_dates->active();
}

void CustomerCoursesPages::ReloadKurstermine()
{
    if (m_card.IsNewKunde())
        return;
    (void)LoadKurstermine(m_card.KundenID(), Session().standort, m_ui->DateTimePicker_Kurstermine_Von->date(),
                          m_ui->DateTimePicker_Kurstermine_Bis->date());
}

void CustomerCoursesPages::PrepareReports()
{
    // Dates already loaded are printed for the period they were read with. For a new customer the
    // reload returns at once and the dataset stays closed.
    if (!m_dates->active())
        ReloadKurstermine();
}

void CustomerCoursesPages::DeleteKurszuordnung(const QString& kundenId, const QString& rkvId, const QDate& gueltigAb,
                                               const QString& serienId, int standortId)
{
    const SessionContext context = Session();
    // The row is identified by location, RKV_ID, series and start date; kundenId serves just the
    // reading afterwards. The deletion uses the location of the assignment, the reading that of
    // the session, and the two may differ.
    if (ConfirmDelete(4, context.may(Right::DeleteCourseAssignments)))
        context.connection().execute(
            SqlDeleteKurszuordnung(standortId, rkvId, serienId, gueltigAb).join(QStringLiteral("\r\n")));
    (void)LoadKurszuordnungen(kundenId, context.standort);
}

void CustomerCoursesPages::deleteSelected()
{
    // Reached from the shortcut as well as from the menu, so a closed or empty list has to be
    // caught here.
    if (!m_assignments->active() || m_assignments->isEmpty())
        return;
    m_card.DeleteKurszuordnung(m_assignments->fieldByName(QStringLiteral("Kunden_ID")).asString(),
                               m_assignments->fieldByName(QStringLiteral("RKV_ID")).asString(),
                               m_assignments->fieldByName(QStringLiteral("GueltigAb")).asDate(),
                               m_assignments->fieldByName(QStringLiteral("Serien_ID")).asString(),
                               m_assignments->fieldByName(QStringLiteral("Standort_ID")).asInteger());
}

void CustomerCoursesPages::OpenKurszuweisung(const QString& rezeptId, const QString& kundenId, int standortId,
                                             const QString& rezeptArtId)
{
    // Without an installed service the call does nothing. The service takes the location as text,
    // hence the conversion.
    if (CourseAssignmentService* service = CourseAssignmentService::Installed())
        (void)service->ShowKurszuweisung(&m_card, rezeptId, kundenId, QString::number(standortId), rezeptArtId);
}

Dataset* CustomerCoursesPages::focusedServiceList() const
{
    // The focus is compared with the grid itself, so focus in a widget inside the grid does not
    // count. One widget at most has the focus, so the second test cannot replace a list found by
    // the first.
    const QWidget* focus = QApplication::focusWidget();
    Dataset* list = nullptr;
    if (CustomerPrescriptionsOverview* prescriptions = m_card.RezeptUebersicht();
        prescriptions && focus == prescriptions->ZorvDevDbGrid_Rezepte_Aktuell())
        list = &prescriptions->ClientDataSet_Rezepte_Aktuell();
    if (CustomerContractsOverview* contracts = m_card.VertragUebersicht();
        contracts && focus == contracts->ZorvDevDbGrid_Vertraege_Aktuell())
        list = &contracts->ClientDataSet_Vertraege_Aktuell();
    return list && list->active() && !list->isEmpty() ? list : nullptr;
}

void CustomerCoursesPages::assignFocusedService()
{
    Dataset* list = focusedServiceList();
    if (!list)
        return;
    // The same field names are read whichever list was found, so the contracts list has to deliver
    // Rezept_ID and RezeptArtID just like the prescriptions list.
    m_card.OpenKurszuweisung(list->fieldByName(QStringLiteral("Rezept_ID")).asString(),
                             list->fieldByName(QStringLiteral("Kunden_ID")).asString(),
                             list->fieldByName(QStringLiteral("Standort_ID")).asInteger(),
                             list->fieldByName(QStringLiteral("RezeptArtID")).asString());
}

void CustomerCoursesPages::UpdateActions()
{
    // Assigning needs the installed service and a row in a focused service list; deleting needs
    // the focus on the assignments grid and a row there.
    m_assign->setEnabled(CourseAssignmentService::Installed() && focusedServiceList());
    m_delete->setEnabled(QApplication::focusWidget() == m_ui->ZorvDevDbGrid_Kurszuordnungen &&
                         m_assignments->active() && !m_assignments->isEmpty());
}
