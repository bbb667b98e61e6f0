/*
 * Shows the prescriptions overview and turns the user's choices into the list, its colours, its
 * row actions and an archiving run. The controls feed CurrentQuery, LoadList opens the dataset
 * with the resulting statement, CalcFields fills the calculated columns and the grid's draw
 * handler colours the cells. LoadList also keeps the query and day it used, so that drawing and
 * archiving refer to the rows on screen and not to controls altered since. ArchiveList hands the
 * listed rows to a worker object on the event loop, and until that has finished, reloading is
 * refused and the actions are disabled.
 */
#include "prescriptions/lists/verordnungen_frame.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "components/panels/panel_control.h"
#include "data/core/conversions.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/session/login_check.h"
#include "data/session/standorte.h"
#include "prescriptions/lists/list_reports.h"
#include "shell/frames/page_content.h"
#include "shell/frames/screen_boundary.h"
#include "shell/navigation/customer_remarks.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"

namespace {

// Display text only: it stands in the disabled parameter field, and CurrentQuery does not read the
// field for such filters.
const QString kKeineAngaben = QStringLiteral("- keine Angaben nötig -");

// The columns whose cells the overview draws itself.
bool IsColumn(const TZorvDevColumn* column, const char* field)
{
    return column && column->FieldName() == QLatin1String(field);
}

} // namespace

TFRAME_Verordnungen::TFRAME_Verordnungen(QObject* owner) : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner)
{
    SetFrameTitle(QStringLiteral("Übersicht Verordnungen"));
    m_liste.setObjectName(QStringLiteral("ADOQuery_Verordnungen"));
    m_liste.setParent(this);
    m_liste.setLockType(LockType::ReadOnly);
    // These three fields are not in the statement's result; CalcFields computes them for each
    // record from the columns that are.
    m_liste.addField(QStringLiteral("VRE"), FieldType::Integer, 0, FieldKind::Calculated);
    m_liste.addField(QStringLiteral("Anzeige_AR"), FieldType::String, 20, FieldKind::Calculated);
    m_liste.addField(QStringLiteral("Anzeige_VO_Art"), FieldType::String, 4, FieldKind::Calculated);
    m_liste.OnCalcFields = [this](Dataset& liste) { CalcFields(liste); };
    // The format only changes how the dates are displayed. A field missing from the result is
    // skipped.
    m_liste.AfterOpen = [](Dataset& liste) {
        for (const char* name : {"LTN", "GueltigBis"}) {
            if (Field* field = liste.findField(QLatin1String(name)))
                field->setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
        }
    };
    // The order matters: FilterChanged sets up the parameter field and the "Flex" column and then
    // updates the actions, so it needs what both setup methods create.
    SetupControls();
    SetupGrid();
    AddListReport(*this, QStringLiteral("uebersicht_verordnungen.xml"));
    FilterChanged();
}

TFRAME_Verordnungen::~TFRAME_Verordnungen()
{
    // The grid must let go of m_liste here, since the member is destroyed before the base class
    // and the widgets it owns.
    ZorvDevDbGrid_Masterdata()->SetDataSource(nullptr);
}

void TFRAME_Verordnungen::SetupControls()
{
    QWidget* row = Panel_Suchen_Buttons();
    auto* layout = qobject_cast<QBoxLayout*>(row->layout());
    int at = layout->count() - 1; // before the closing spacer
    // The position moves on with each widget, so they appear in the order of the calls and all
    // stay ahead of the spacer.
    auto insert = [&layout, &at](QWidget* widget) { layout->insertWidget(at++, widget); };

    auto* filterLabel = new QLabel(QStringLiteral("Filter:"), row);
    insert(filterLabel);
    m_filter = new QComboBox(row);
    m_filter->setObjectName(QStringLiteral("ComboBox_Filter_Verordnungen"));
    // The entries follow the order of VerordnungenFilters(), because the combo box index is used
    // directly as the index into that table. Sorting the entries would break this.
    for (const VerordnungenFilterDef& def : VerordnungenFilters())
        m_filter->addItem(QString::fromUtf8(def.caption));
    m_filter->setCurrentIndex(kFirstVerordnungenFilter);
    filterLabel->setBuddy(m_filter);
    insert(m_filter);
    m_art = new QComboBox(row);
    m_art->setObjectName(QStringLiteral("ComboBox_Filter_Art_VO"));
    // The position of the entry goes into the query as art: 0 for all, 1 for Rehasport, 2 for
    // Funktionstraining.
    m_art->addItems({QStringLiteral("alle Verordnungen"), QStringLiteral("nur Rehasport"),
                     QStringLiteral("nur Funktionstraining")});
    insert(m_art);
    m_flexLabel = new QLabel(row);
    m_flexLabel->setObjectName(QStringLiteral("Label_Flex"));
    insert(m_flexLabel);
    m_flex = new QLineEdit(row);
    m_flex->setObjectName(QStringLiteral("Edit_Flex"));
    m_flex->setMinimumWidth(140);
    m_flexLabel->setBuddy(m_flex);
    insert(m_flex);
    m_inaktive = new QCheckBox(QStringLiteral("inaktive Kunden anzeigen"), row);
    m_inaktive->setObjectName(QStringLiteral("CheckBox_Inaktive_Kunden"));
    insert(m_inaktive);
    m_archivierte = new QCheckBox(QStringLiteral("archivierte Verordnungen anzeigen"), row);
    m_archivierte->setObjectName(QStringLiteral("CheckBox_Archivierte_VO"));
    insert(m_archivierte);

    // The signals used here come from user actions; setCurrentIndex or setChecked in code does not
    // set them off, so code that changes a control has to call LoadList itself.
    auto reload = [this] { RunAtScreenBoundary([this] { LoadList(); }); };
    connect(m_filter, &QComboBox::activated, this, [this] {
        RunAtScreenBoundary([this] {
            // The parameter field has to change over first; otherwise the list would be read with
            // the text typed for the previous filter.
            FilterChanged();
            LoadList();
        });
    });
    connect(m_art, &QComboBox::activated, this, reload);
    connect(m_flex, &QLineEdit::returnPressed, this, reload);
    connect(m_inaktive, &QCheckBox::clicked, this, reload);
    connect(m_archivierte, &QCheckBox::clicked, this, reload);

    m_archive = new QAction(QStringLiteral("Verordnungen archivieren"), this);
    m_archive->setObjectName(QStringLiteral("Action_Verordnungen_archivieren"));
    m_archive->setToolTip(QStringLiteral("Verordnungen archivieren"));
    connect(m_archive, &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { ArchiveList(); }); });
    auto* button = new QToolButton(ToolBar_Buttons());
    button->setObjectName(QStringLiteral("ToolButton_Verordnungen_archivieren"));
    button->setDefaultAction(m_archive);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    auto* toolbar = static_cast<QBoxLayout*>(ToolBar_Buttons()->layout());
    toolbar->insertWidget(0, button);
    m_progress = new QProgressBar(ToolBar_Buttons());
    m_progress->setObjectName(QStringLiteral("ProgressBar_Archivierung"));
    m_progress->setMaximumWidth(200);
    m_progress->hide();
    toolbar->insertWidget(1, m_progress);
    KeepButtonRowAtBottom(ToolBar_Buttons(), ZorvDevPanelControl_Default());
}

void TFRAME_Verordnungen::SetupGrid()
{
    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->BeginLoad();
    grid->SetDesigner(ZorvDevDbGridDesigner_Global());
    // This column has no field, it only numbers the rows. It must stay the first one, because
    // CanPrint and ReportFinished hide and show it as item 0.
    TZorvDevColumn* number = grid->Columns().Add(QString(), QStringLiteral("Nr."), 40);
    number->SetDrawStyle(TZorvColumnDrawStyle::cdsIndex);
    grid->Columns().Add(QStringLiteral("SEL"), QString(), 20)->SetVisible(false);
    grid->Columns().Add(QStringLiteral("Kunden_ID"), QStringLiteral("Kunden_ID"), 90)->SetVisible(false);
    // The list starts out sorted by customer; LoadList applies the grid's sort state after each
    // read.
    grid->Columns()
        .Add(QStringLiteral("Kunde"), QStringLiteral("Kunde"), 220)
        ->SetSortState(TZorvDevSorting::ssAscending);
    grid->Columns().Add(QStringLiteral("LTN"), QStringLiteral("Datum LKT"), 85);
    grid->Columns().Add(QStringLiteral("Anzeige_VO_Art"), QStringLiteral("Art"), 45);
    grid->Columns().Add(QStringLiteral("Anzahl"), QStringLiteral("VM"), 45);
    grid->Columns().Add(QStringLiteral("ATN"), QStringLiteral("ATN"), 45);
    grid->Columns().Add(QStringLiteral("ATNoAR"), QStringLiteral("neue"), 45);
    grid->Columns().Add(QStringLiteral("VRE"), QStringLiteral("VRE"), 45);
    grid->Columns().Add(QStringLiteral("GueltigBis"), QStringLiteral("Gültig bis"), 85);
    grid->Columns().Add(QStringLiteral("Anzeige_AR"), QStringLiteral("AR"), 70);
    grid->Columns().Add(QStringLiteral("cAR"), QStringLiteral("cAR"), 40)->SetVisible(false);
    // The title stays empty here, since FilterChanged sets title, alignment and visibility to suit
    // the chosen filter.
    grid->Columns().Add(QStringLiteral("Flex"), QString(), 260);
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetReadOnly(true);
    grid->SetDataSource(&m_liste);
    grid->EndLoad();

    grid->OnDrawColumnCell = [this, grid](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                          TGridDrawState state) {
        TGridCanvas& canvas = grid->Canvas();
        const QVariant aktiv = grid->DrawingValue(QStringLiteral("istAktiv"));
        // Rows of inactive customers and archived prescriptions are faded by mixing the text
        // colour with the background. A missing istAktiv value reads as 0 and fades the row too.
        if (aktiv.toInt() != 1 || grid->DrawingValue(QStringLiteral("istFertig")).toInt() == 1)
            canvas.FontColor = MixColors(canvas.FontColor, canvas.Brush);
        // Few visits left: 5 or fewer turn red, 6 do not. Being set after the fading, red replaces
        // the faded colour in this cell.
        if (IsColumn(column, "VRE") && grid->DrawingValue(QStringLiteral("VRE")).toInt() <= 5)
            canvas.FontColor = Qt::red;
        if (IsColumn(column, "GueltigBis")) {
            // Compared with the day the list was read; a prescription whose last valid day is that
            // day is already red. An empty date is left alone.
            const QDate bis = grid->DrawingValue(QStringLiteral("GueltigBis")).toDate();
            if (bis.isValid() && bis <= m_today)
                canvas.FontColor = Qt::red;
        }
        const bool noVisit = IsColumn(column, "LTN") && grid->DrawingValue(QStringLiteral("LTN")).isNull();
        const bool noBilling = IsColumn(column, "cAR") && grid->DrawingValue(QStringLiteral("cAR")).toInt() <= 0;
        // Ordinary cells go to the grid's own drawing, which is why the font colour has to be
        // settled before this point.
        if (!noVisit && !noBilling) {
            grid->DefaultDrawColumnCell(rect, dataCol, column, state);
            return;
        }
        QPainter* painter = canvas.Painter;
        // Cells drawn here skip the default drawing, so they need their own background. A cAR cell
        // of 0 gets nothing more and looks empty, while a missing LTN is replaced by a red note.
        painter->fillRect(rect, canvas.Brush);
        if (noVisit) {
            painter->setFont(canvas.Font);
            painter->setPen(QColor(Qt::red));
            painter->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              QStringLiteral("kein Besuch"));
        }
    };
    // The modifier keys are read at the moment of the double click, so Ctrl with a double click
    // opens the prescription instead of the customer.
    grid->OnCellDblClick = [this](TZorvDevColumn*) {
        RunAtScreenBoundary([this] { OpenKunde(QApplication::keyboardModifiers()); });
    };

    // Adds an action to the grid itself and returns it, so that UpdateActions can enable or
    // disable it later.
    auto addAction = [this, grid](const char* name, const QString& text, std::function<void()> handler) {
        auto* action = new QAction(text, grid);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [handler] { RunAtScreenBoundary(handler); });
        grid->addAction(action);
        return action;
    };
    m_openKunde = addAction("Action_Kundenformular_oeffnen", QStringLiteral("Kundenformular öffnen"),
                            [this] { OpenKunde(QApplication::keyboardModifiers()); });
    m_openRemarks =
        addAction("Action_Bemerkungen_oeffnen", QStringLiteral("Bemerkungen Öffnen"), [this] { OpenBemerkungen(); });
    m_openRezept =
        addAction("Action_Verordnung_oeffnen", QStringLiteral("Verordnung Öffnen"), [this] { OpenVerordnung(); });
    // With this policy Qt builds the context menu from the grid's own actions, in the order they
    // were added above.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Both the day a list is read against and the finishing date of an archiving run come from here.
QDate TFRAME_Verordnungen::Today() const
{
    return Session().serverDate();
}

void TFRAME_Verordnungen::FilterChanged()
{
    // A combo box without a choice has index -1, which is treated as the first filter.
    const int filter = std::max(0, m_filter->currentIndex());
    const VerordnungenFilterDef& def = VerordnungenFilters()[static_cast<size_t>(filter)];
    const bool parameter = def.paramLabel != nullptr;
    m_flexLabel->setText(parameter ? QString::fromUtf8(def.paramLabel) : QString());
    m_flex->setToolTip(QString::fromUtf8(def.paramHint));
    m_flex->setEnabled(parameter);
    // Every change of filter overwrites what was typed before, because the parameter of one filter
    // may mean nothing to the next. Filters without a parameter show a fixed note in the disabled
    // field.
    if (parameter)
        m_flex->setText(DefaultFlexParameter(filter, Session().today()));
    else
        m_flex->setText(kKeineAngaben);
    TZorvDevColumn* flex = ZorvDevDbGrid_Masterdata()->Columns().FindByField(QStringLiteral("Flex"));
    flex->SetTitleCaption(QString::fromUtf8(def.flexTitle));
    flex->SetAlignment(def.flexAlignment);
    flex->SetVisible(def.flexVisible);
    UpdateActions();
}

VerordnungenQuery TFRAME_Verordnungen::CurrentQuery()
{
    // Not a plain getter: it may write a corrected number back into the parameter field. For a
    // filter without a parameter, query.flex keeps its initial value.
    VerordnungenQuery query;
    query.filter = std::max(0, m_filter->currentIndex());
    query.art = std::max(0, m_art->currentIndex());
    query.today = Today();
    const VerordnungenFilterDef& def = VerordnungenFilters()[static_cast<size_t>(query.filter)];
    if (def.paramLabel) {
        query.flex = m_flex->text();
        // A number out of range goes back to the default, where the user sees it.
        if (def.numericDefault >= 0) {
            query.flex = QString::number(NumericFlexParameter(query.flex, def.numericDefault));
            m_flex->setText(query.flex);
        }
    }
    query.search = Edit_Suchen()->text();
    query.inaktiveKunden = m_inaktive->isChecked();
    query.archivierte = m_archivierte->isChecked();
    query.standort = Session().standort;
    return query;
}

void TFRAME_Verordnungen::LoadList()
{
    // A second call during a read is dropped, not queued. During archiving the list must keep its
    // rows, and the end of the run reloads it.
    if (m_loading || Archiving())
        return;
    const ScopedValue<bool> loading(m_loading, true);
    const VerordnungenQuery query = CurrentQuery();
    // ArchiveList passes this on for checking each row, so text typed into a field but not yet
    // loaded has no influence on what gets archived.
    m_shownQuery = query;
    m_today = query.today; // the rows are drawn against the day they were read on
    OpenQuerySQL(&m_liste, SqlBuildVerordnungen(query));
    // The sort comes after the opening, since the statement is built without regard to the order
    // chosen in the grid.
    ZorvDevDbGrid_MasterdataGridSortChange();
    ShowRecordCount(&m_liste);
    UpdateActions();
}

void TFRAME_Verordnungen::CalcFields(Dataset& liste)
{
    // The two helpers give 0 or an empty text for a column the result lacks, so the calculation
    // also works with a reduced result.
    auto integer = [&liste](const char* name) {
        const Field* field = liste.findField(QLatin1String(name));
        return field ? field->asInteger() : 0;
    };
    auto text = [&liste](const char* name) {
        const Field* field = liste.findField(QLatin1String(name));
        return field ? field->asString() : QString();
    };
    const Field* abgebrochen = liste.findField(QStringLiteral("AbgebrochenAm"));
    // Visits still open: 50 prescribed and 46 attended give 4. More visits than prescribed give a
    // negative number, which the grid also draws in red.
    liste.fieldByName(QStringLiteral("VRE")).setValue(integer("Anzahl") - integer("ATN"));
    // A filled AbgebrochenAm is what marks the prescription as broken off; the date itself is not
    // passed on.
    liste.fieldByName(QStringLiteral("Anzeige_AR"))
        .setValue(AnzeigeAR(text("Stufe"), integer("cAR"), abgebrochen && !abgebrochen->isNull()));
    liste.fieldByName(QStringLiteral("Anzeige_VO_Art")).setValue(AnzeigeVoArt(text("Rezept_ID")));
}

void TFRAME_Verordnungen::UpdateActions()
{
    // The row actions need an open list with at least one record and no archiving run in progress.
    const bool rows = m_liste.active() && !m_liste.isEmpty() && !Archiving();
    for (QAction* action : {m_openKunde, m_openRemarks, m_openRezept})
        action->setEnabled(rows);
    // Overrides the loop above: the remarks also need their service, which may not be there.
    m_openRemarks->setEnabled(rows && CustomerRemarks() != nullptr);
    const int filter = m_filter->currentIndex();
    // Only these two filters permit archiving. ArchiveList checks the enabled state again, so the
    // rule also holds when it is called directly.
    m_archive->setEnabled((filter == vfEndabgerechnet || filter == vfAbgelaufenOhneTN) && !Archiving());
}

// ---------------------------------------------------------------- row actions

void TFRAME_Verordnungen::OpenKunde(Qt::KeyboardModifiers modifiers)
{
    // Handed over before m_opening is set, because OpenVerordnung tests the same flag and would
    // otherwise return without doing anything.
    if (modifiers.testFlag(Qt::ControlModifier)) {
        OpenVerordnung();
        return;
    }
    // m_opening keeps a second request out while the first is still opening its window; the three
    // open methods share it.
    if (m_opening || !m_liste.active() || m_liste.isEmpty())
        return;
    const ScopedValue<bool> opening(m_opening, true);
    RequireMainWindow().ShowKunde(m_liste.fieldByName(QStringLiteral("Kunden_ID")).asString());
}

void TFRAME_Verordnungen::OpenVerordnung()
{
    if (m_opening || !m_liste.active() || m_liste.isEmpty())
        return;
    const ScopedValue<bool> opening(m_opening, true);
    // Archived prescriptions can be in the list but are not opened; the user gets a message
    // instead.
    if (m_liste.fieldByName(QStringLiteral("istFertig")).asInteger() == 1) {
        ShowInfo(QStringLiteral("Archivierte Verordnung kann nicht angezeigt werden!"));
        return;
    }
    (void)RequireMainWindow().ShowKundeWithVerordnung(m_liste.fieldByName(QStringLiteral("Kunden_ID")).asString(),
                                                      Session().standort,
                                                      m_liste.fieldByName(QStringLiteral("Rezept_ID")).asString());
}

void TFRAME_Verordnungen::OpenBemerkungen()
{
    CustomerRemarksService* remarks = CustomerRemarks();
    if (m_opening || !remarks || !m_liste.active() || m_liste.isEmpty())
        return;
    const ScopedValue<bool> opening(m_opening, true);
    (void)remarks->ShowKundenBemerkungen(m_liste.fieldByName(QStringLiteral("Kunden_ID")).asString(),
                                         Session().standort, false, this);
}

// ---------------------------------------------------------------- archiving

bool TFRAME_Verordnungen::Archiving() const
{
    // False before the first run and after a finished one, although the finished worker object
    // still exists until the next run replaces it.
    return m_archiving && m_archiving->Running();
}

void TFRAME_Verordnungen::ArchiveList()
{
    if (!m_archive->isEnabled() || Archiving())
        return;
    const SessionContext session = Session();
    // Both are required: being an administrator is not enough without the right to change billing.
    if (!session.isAdmin() || !session.may(Right::ChangeBilling)) {
        ShowHint(QStringLiteral("Archivierung nur als Administrator mit Abrechnungsmanagement möglich!"));
        return;
    }
    if (!AskYesNo(QStringLiteral("Verordnungen archivieren?")))
        return;
    std::vector<ArchiveRow> rows;
    rows.reserve(static_cast<size_t>(m_liste.recordCount()));
    if (m_liste.active()) {
        // The fields are looked up once and the values then read by row number. Stufe and cAR are
        // taken along because the worker compares them with a fresh read before it archives the
        // row.
        const Field& id = m_liste.fieldByName(QStringLiteral("Rezept_ID"));
        const Field& standort = m_liste.fieldByName(QStringLiteral("StandortID"));
        const Field& stufe = m_liste.fieldByName(QStringLiteral("Stufe"));
        const Field& billed = m_liste.fieldByName(QStringLiteral("cAR"));
        for (int row = 0; row < m_liste.recordCount(); ++row)
            rows.push_back({m_liste.rowValue(row, id).toString(), m_liste.rowValue(row, standort).toInt(),
                            m_liste.rowValue(row, stufe).toString(), m_liste.rowValue(row, billed).toInt()});
    }
    // The worker of the previous run is removed only now, not in its finished handler, where it
    // would be destroyed while still sending its signal. Deleting a null pointer on the first run
    // has no effect.
    delete m_archiving.data();
    // Each row is archived only while the list's statement still shows it so.
    m_archiving = new TVerordnungenArchivierung(std::move(rows), m_shownQuery, Today(), this);
    // A range of 0 to 0 would make QProgressBar show an endless busy animation, so an empty list
    // gets a maximum of 1.
    m_progress->setRange(0, std::max(1, m_archiving->Total()));
    m_progress->setValue(0);
    m_progress->show();
    connect(m_archiving, &TVerordnungenArchivierung::progress, this, [this](int done, int total) {
        m_progress->setValue(done);
        StaticText_Anzahl_DS()->setText(QStringLiteral(" Archivierung: %1 von %2 ").arg(done).arg(total));
    });
    // Enables the area again, then shows the message, if there is one, and reloads in either case:
    // rows archived before an error are committed and have to drop out of the list or change their
    // look.
    connect(m_archiving, &TVerordnungenArchivierung::finished, this, [this](int, const QString& error) {
        m_progress->hide();
        ClientArea()->setEnabled(true);
        RunAtScreenBoundary([this, error] {
            if (!error.isEmpty())
                ShowError(error);
            LoadList();
        });
    });
    // The list stays as it is while its rows are archived.
    ClientArea()->setEnabled(false);
    // Start only queues the first slice, so no signal can arrive before everything above is in
    // place. It does set the running state at once, which UpdateActions needs in order to disable
    // the actions; the reload at the end enables them again.
    m_archiving->Start();
    UpdateActions();
}

// ---------------------------------------------------------------- printing

bool TFRAME_Verordnungen::CanPrint()
{
    // The base class decides first; if it refuses, the grid and the report data stay untouched.
    if (!TFRAME_DEFAULT_LIST_ZorvDevCtrl::CanPrint())
        return false;
    // The row number column is left out while the report runs. ReportFinished makes it visible
    // again, so the two methods have to be changed together.
    ZorvDevDbGrid_Masterdata()->Columns().Items(0)->SetVisible(false);
    AddReportDataSet(QStringLiteral("UebersichtVO"), &m_liste);
    return true;
}

void TFRAME_Verordnungen::ReportFinished()
{
    // The base class finishes its own part before the column hidden by CanPrint returns.
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::ReportFinished();
    ZorvDevDbGrid_Masterdata()->Columns().Items(0)->SetVisible(true);
}
