/*
 * Shows a location's notices and birthday list in a small tool window, and holds that window for
 * the location. The constructor sets up both pages and opens on the notices; the birthdays are
 * read when their page is first shown or when BuildBirthdayList() is called. Each reading sorts
 * the rows, moves to today's and applies the check box as a filter on the loaded data. Clicks on
 * notices leave through two callbacks. Closing gestures merely hide the window, so its contents
 * stay until the holder deletes it.
 */
#include "shell/infopanel/info_panel.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "components/dropinfos/drop_infos_control.h"
#include "components/dropinfos/info_panel_msg.h"
#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "data/core/db_connection.h"
#include "data/core/scope_guard.h"
#include "data/dataset/ado_components.h"
#include "data/session/standorte.h"
#include "shell/frames/screen_boundary.h"
#include "shell/infopanel/birthday_list.h"
#include "shell/infopanel/infopanel_sql.h"
#include "ui_info_panel.h"

namespace {
const QString kPanelName = QStringLiteral("Form_InfoPanel");
// Positions of the pages in the container; they must match the page order in the form.
constexpr int kBirthdayPage = 0;
constexpr int kInfoPage = 1;
} // namespace

TFORM_INFOPANEL::TFORM_INFOPANEL(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_ui(std::make_unique<Ui::TFORM_INFOPANEL>()),
      m_birthdays(new TZorvDevADODataSet(this))
{
    m_ui->setupUi(this);
    setObjectName(kPanelName);
    setFixedSize(351, 320);
    TZorvDevPanelControl* pages = m_ui->ZorvDevPanelControl_Messages;
    pages->HeaderOptions().SetButtons(TZorvDevPCHButtons{hbsMinimize});
    pages->FooterOptions().SetHotTrack(true);
    pages->FooterOptions().SetShowHints(true);
    m_ui->ZorvDevPCPanel_Messages_Birthday->SetCaption(QStringLiteral("Geburtstagsliste "));
    m_ui->ZorvDevPCPanel_Messages_Info->SetCaption(QStringLiteral("Programmhinweise"));
    m_ui->ZorvDevPCPanel_Messages_Errors->SetCaption(QStringLiteral("Fehlermeldungen"));
    for (TZorvDevPCPanel* page : {m_ui->ZorvDevPCPanel_Messages_Birthday, m_ui->ZorvDevPCPanel_Messages_Info,
                                  m_ui->ZorvDevPCPanel_Messages_Errors})
        page->SetHint2(page->Caption().trimmed());
    pages->OnHeaderButtonClick = [this](QObject*, TZorvDevPCHButton button) {
        // Hiding keeps the notices and the loaded birthdays for the next time the panel is shown.
        if (button == hbsMinimize)
            hide();
    };
    pages->OnPanelChange = [this](QObject*) {
        // Loads on demand: the database is asked when the birthday page comes up and the dataset
        // is not open yet. An open list is not read again here. Errors end at the screen boundary,
        // since this runs from a page change.
        if (m_ui->ZorvDevPanelControl_Messages->ActiveIndex() == kBirthdayPage && !m_birthdays->active())
            RunAtScreenBoundary([this] { BuildBirthdayList(); });
    };

    setUpBirthdayList();
    setUpNotices();
    for (QWidget* hover : {static_cast<QWidget*>(pages), static_cast<QWidget*>(m_ui->ZorvDevPCPanel_Messages_Birthday),
                           static_cast<QWidget*>(m_ui->ZorvDevDbGrid_Geburtstagsliste)}) {
        // Without mouse tracking Qt reports moves over a widget only while a button is held, and
        // eventFilter() would miss plain hovering.
        hover->setMouseTracking(true);
        hover->installEventFilter(this);
    }
    for (QAbstractScrollArea* box : {static_cast<QAbstractScrollArea*>(m_ui->ScrollBox_Info),
                                     static_cast<QAbstractScrollArea*>(m_ui->ScrollBox_Errors)})
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pages->SetActiveIndex(kInfoPage);
}

// Defined here because the unique_ptr needs the complete form class to delete it, and the header
// only declares that class.
TFORM_INFOPANEL::~TFORM_INFOPANEL() = default;

// Declares the fields before the grid is attached and gives the columns their look. No statement
// is set and nothing is opened here; BuildBirthdayList() does that.
void TFORM_INFOPANEL::setUpBirthdayList()
{
    m_birthdays->setObjectName(QStringLiteral("ADOQuery_Geburtstagsliste"));
    m_birthdays->setLockType(LockType::ReadOnly);
    m_birthdays->addField(QStringLiteral("Kunden_ID"), FieldType::String, 10);
    m_birthdays->addField(QStringLiteral("Kunde"), FieldType::String, 255);
    m_birthdays->addField(QStringLiteral("Geburtsdatum"), FieldType::DateTime);
    m_birthdays->addField(QStringLiteral("DateDiff"), FieldType::Integer);
    m_birthdays->addField(QStringLiteral("td"), FieldType::Date);
    // Not delivered by the statement: OnCalcFields fills it for the row from Geburtsdatum and td.
    m_birthdays->addField(QStringLiteral("Alter"), FieldType::Integer, 0, FieldKind::Calculated);
    // Every row carries the server's today.
    m_birthdays->OnCalcFields = [](Dataset& dataset) {
        // Using td keeps the age independent of the workstation's clock. If either date is
        // missing, BirthdayAge() gives 0.
        dataset.fieldByName(QStringLiteral("Alter"))
            .setValue(BirthdayAge(dataset.fieldByName(QStringLiteral("Geburtsdatum")).asDate(),
                                  dataset.fieldByName(QStringLiteral("td")).asDate()));
    };
    m_birthdays->fieldByName(QStringLiteral("Geburtsdatum")).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));

    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Geburtstagsliste;
    grid->SetReadOnly(true);
    grid->SetDataSource(m_birthdays);
    // A title of nullptr leaves the column's caption untouched; DateDiff shows "<>" instead of its
    // field name.
    const struct {
        const char* field;
        int width;
        Qt::Alignment alignment;
        const char* title;
    } columns[] = {
        {"Kunde", 191, Qt::AlignLeft, nullptr},
        {"Geburtsdatum", 80, Qt::AlignHCenter, nullptr},
        {"Alter", 30, Qt::AlignHCenter, nullptr},
        {"DateDiff", 22, Qt::AlignHCenter, "<>"},
    };
    for (const auto& c : columns) {
        TZorvDevColumn* column = grid->Columns().Add(QLatin1String(c.field), {}, c.width);
        column->SetAlignment(c.alignment);
        column->SetReadOnly(true);
        if (c.title)
            column->SetTitleCaption(QLatin1String(c.title));
    }
    // The name column, first in the table above, adapts its width.
    grid->Columns().Items(0)->SetAutoWidth(true);
    grid->OnDrawColumnCell = [grid](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                    TGridDrawState state) {
        // The difference is taken for the row being drawn, because it also decides the style of
        // the other columns in that row.
        const QVariant diff = grid->DrawingValue(QStringLiteral("DateDiff"));
        if (!diff.isValid() || !column)
            return;
        // A difference of 0 makes the name bold too, while -3 turns just the DateDiff cell green
        // and 2 makes just that cell bold red.
        const BirthdayCellStyle style =
            BirthdayCellStyleFor(diff.toInt(), column->FieldName() == QLatin1String("DateDiff"));
        // A plain cell needs no drawing of its own, such as the name in a row with difference 2.
        if (!style.bold && !style.color.isValid())
            return;
        // Font and colour must be set before DefaultDrawColumnCell(), which draws the cell with
        // them.
        grid->Canvas().Font.setBold(style.bold);
        if (style.color.isValid())
            grid->Canvas().FontColor = style.color;
        grid->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
    connect(m_ui->CheckBox_Geburtstagsliste_OnlyToday, &QCheckBox::toggled, this,
            &TFORM_INFOPANEL::applyOnlyTodayFilter);
}

void TFORM_INFOPANEL::setUpNotices()
{
    TZorvDevDropInfosControl* info = m_ui->ScrollBox_Info;
    info->setStyleSheet(QStringLiteral("background-color: rgb(199, 200, 201);"));
    info->SetSpace(1);
    info->SetMargin(0);
    info->SetShowTime(true);
    // Limits how many notices stay in the list, so a long working day does not pile them up.
    info->SetMaxInfos(kKeptInfoMessages);
    info->SetFocusBackMainForm(true);
    info->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TZorvDevDropInfosColors& colors = info->DropInfosColors();
    colors.SetTitleStartColor(QColor(235, 235, 235));
    colors.SetTitleEndColor(QColor(197, 197, 197));
    colors.SetTitleTextColor(QColor(0, 91, 132));
    colors.SetTitleFocusText(QColor(0, 0, 0));
    colors.SetTextBackColor(QColor(254, 255, 225));
    colors.SetTextFocusBackColor(QColor(240, 250, 251));
    colors.SetTextFontColor(QColor(0, 0, 0));
    colors.SetFrameColor(QColor(102, 102, 102));
    // The control reports the click, and ScrollBox_InfoTextClick() chooses the callback by the
    // message's kind.
    info->OnTextClick = [this](TInfoPanelMsg* message) { ScrollBox_InfoTextClick(message); };
}

TZorvDevDbGrid* TFORM_INFOPANEL::ZorvDevDbGrid_Geburtstagsliste() const
{
    return m_ui->ZorvDevDbGrid_Geburtstagsliste;
}

QCheckBox* TFORM_INFOPANEL::CheckBox_Geburtstagsliste_OnlyToday() const
{
    return m_ui->CheckBox_Geburtstagsliste_OnlyToday;
}

TZorvDevDropInfosControl* TFORM_INFOPANEL::ScrollBox_Info() const
{
    return m_ui->ScrollBox_Info;
}

TZorvDevPanelControl* TFORM_INFOPANEL::ZorvDevPanelControl_Messages() const
{
    return m_ui->ZorvDevPanelControl_Messages;
}

void TFORM_INFOPANEL::SetGridDesigner(TZorvDevDbGridDesigner* designer)
{
    m_ui->ZorvDevDbGrid_Geburtstagsliste->SetDesigner(designer);
}

// Can be called again at any time: it works out the place anew from the current screen, shows the
// panel if it is hidden and raises it above other windows.
void TFORM_INFOPANEL::PositionPanel()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect all = screen->geometry();
        const QRect available = screen->availableGeometry();
        // With a screen 1080 high and 1040 available this gives 40; a bar at the side takes no
        // height and gives 0. On such a screen, 1920 wide and starting at 0,0, the 351 x 320 panel
        // goes to x = 1569 and y = 720.
        m_taskbarHeight = all.height() - available.height();
        // Bottom right of what the desktop leaves free, wherever its bars are.
        move(available.x() + available.width() - width(), available.y() + available.height() - height());
    }
    if (isHidden())
        show();
    raise();
    update();
}

// The location and range must be set beforehand, as they go into the statement. If opening fails,
// the error passes to the caller and m_today keeps its earlier value.
void TFORM_INFOPANEL::BuildBirthdayList()
{
    // Closed first, so connection and statement are changed while no result is open.
    m_birthdays->close();
    m_birthdays->setConnection(DbConnection::main());
    m_birthdays->setSQL(SqlBirthdayList(m_standortId, m_birthdayRange));
    m_birthdays->open();
    // Without a row the list brings no date of the server: it is asked once.
    m_today = m_birthdays->isEmpty() ? DbConnection::main()->scalar(SqlServerToday()).toDate()
                                     : m_birthdays->fieldByName(QStringLiteral("td")).asDate();
    // Upcoming birthdays have negative differences and so come first, then today's, then past
    // ones; equal days are ordered by name.
    m_birthdays->setIndexFieldNames(QStringLiteral("DateDiff;Kunde"));
    // Moves to a birthday of today, which may lie below many upcoming ones.
    m_birthdays->locate(QStringLiteral("DateDiff"), 0);
    // Sets the condition only; applyOnlyTodayFilter() decides whether it is in force.
    m_birthdays->setFilterText(QStringLiteral("DateDiff = 0"));
    applyOnlyTodayFilter();
}

void TFORM_INFOPANEL::applyOnlyTodayFilter()
{
    // The text is empty until the list has been built once. A check box toggled before that takes
    // effect at the end of the build.
    if (!m_birthdays->filterText().isEmpty())
        m_birthdays->setFiltered(m_ui->CheckBox_Geburtstagsliste_OnlyToday->isChecked());
}

void TFORM_INFOPANEL::ScrollBox_InfoTextClick(TInfoPanelMsg* message)
{
    // The callbacks may run for long or open windows of their own; a further click that arrives
    // meanwhile is dropped.
    if (m_textClickBusy || !message)
        return;
    const ScopedValue busy(m_textClickBusy, true);
    // Plain notices match neither branch, and a kind whose callback is not set is ignored as well.
    if (message->Kind() == kInfoCustomerHint && OnKundeMessage)
        OnKundeMessage(objectName(), message->Key());
    else if (message->Kind() == kInfoError && OnInsuranceNoMessage)
        OnInsuranceNoMessage(objectName(), message->Key());
}

void TFORM_INFOPANEL::keyPressEvent(QKeyEvent* event)
{
    // Escape is used up here and does not reach the base class.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TFORM_INFOPANEL::eventFilter(QObject* watched, QEvent* event)
{
    // Hovering makes the panel the active window, so keys such as Escape reach it without a click.
    // The event itself is still passed on to the widget.
    if (event->type() == QEvent::MouseMove && !isActiveWindow())
        activateWindow();
    return QWidget::eventFilter(watched, event);
}

// The window's Qt parent is windowParent, not this holder, so it can be deleted from either side;
// the guarded pointer then turns null.
TInfoPanelHolder::TInfoPanelHolder(TZorvDevStandort* standort, QWidget* windowParent)
    : QObject(standort), m_panel(new TFORM_INFOPANEL(windowParent))
{
    setObjectName(kPanelName);
}

TInfoPanelHolder::~TInfoPanelHolder()
{
    // Does nothing if the parent window has already deleted the panel.
    delete m_panel.data();
}

bool TInfoPanelHolder::isPanelVisible() const
{
    return m_panel && m_panel->isVisible();
}

void TInfoPanelHolder::setPanelVisible(bool visible)
{
    if (m_panel)
        m_panel->setVisible(visible);
}
