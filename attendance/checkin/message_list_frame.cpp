/*
 * Lists the customers whose check-in needs a decision, one grid each, and writes what the desk
 * ticks. ShowServiceSelection opens the frame and hands over a customer; AddCustomer fills the
 * grid and ties its rows to the model through RowRef records kept in m_rows. Clicks carry the
 * boxes into the Selected fields, and saving checks in the entries that have one set. A grid finds
 * its customer through the number in its key text, and removing the grid also takes the customer
 * off the engine's pending list.
 */
#include "attendance/checkin/message_list_frame.h"

#include <QAction>
#include <QColor>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "attendance/checkin/check_in_out.h"
#include "attendance/checkin/checkin_model.h"
#include "attendance/checkin/checkin_sql.h"
#include "attendance/checkin/checkin_texts.h"
#include "attendance/history/service_details_dialog.h"
#include "attendance/history/visit_history_dialog.h"
#include "components/gridcollection/grid_collection.h"
#include "components/panels/panel_control.h"
#include "components/signature/signature_request.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/page_frame.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/settings/config_rows.h"
#include "shell/window/main_window_services.h"
#include "shell/window/toolbar_pictures.h"
#include "ui_message_list_frame.h"

namespace {

// Position of the X column as AddCustomer adds it. Every row must add its cells in that order,
// with empty ones to hold places.
constexpr int kCheckColumn = 1;
constexpr int kRestingImage = 6;
constexpr int kLitImage = 7;
const char* const kMessageListAction = "Action_ShowHideMeldungsliste";

QAction* messageListAction()
{
    // The services interface is cast across to QObject to search its children. The result is null
    // without a main window or without the action, which setActionImage and BlinkTick both accept.
    auto* window = dynamic_cast<QObject*>(MainWindow());
    return window ? window->findChild<QAction*>(QLatin1String(kMessageListAction)) : nullptr;
}

// The action's picture: the main window's resting one, or the one that calls for attention.
void setActionImage(QAction* action, int image)
{
    if (!action)
        return;
    action->setProperty("ImageIndex", image);
    action->setIcon(ToolbarIcon(image == kLitImage ? ToolbarPicture::MessageListCalling : ToolbarPicture::MessageList));
}

int columnOf(const TGridRow& row, const TGridCell& cell)
{
    for (int i = 0; i < row.CellCount(); ++i) {
        if (row.Cell(i) == &cell)
            return i;
    }
    return -1;
}

} // namespace

TFRAME_AuswahlCheckIN::TFRAME_AuswahlCheckIN(QObject* owner)
    : TFRAME_DEFAULT(owner), m_ui(std::make_unique<Ui::Panel_AuswahlCheckIN>()), m_popup(new QMenu(this)),
      m_blink(new QTimer(this))
{
    setObjectName(FrameName());
    auto* content = new QWidget(this);
    m_ui->setupUi(content);
    SetUpPageFrame(*this, content, *m_ui->ZorvDevPanelControl_AuswahlCheckIN, {hbsClose});
    SetFrameTitle(QStringLiteral("Zu diesen Kunden werden weitere Angaben benötigt"));

    TZorvDevGridCollection* grids = m_ui->Scrollbox;
    grids->SetRowHeight(18);
    grids->SetMouseHover(true);
    grids->SetMargin(0);
    grids->SetSpace(0);
    setUpPopup();
    grids->SetPopupMenu(m_popup);
    grids->OnCellClick = [this](QObject* sender, TGridCell* cell) {
        RunAtScreenBoundary([&] { cellClicked(*static_cast<TGridControl*>(sender), *cell); });
    };
    // allow starts as false and only a finished lockedClicked can change it, so the box stays
    // locked if the question ends early.
    grids->OnLockedCheckboxClick = [this](QObject* sender, TGridCell* cell, bool& allow) {
        allow = false;
        RunAtScreenBoundary([&] { allow = lockedClicked(*static_cast<TGridControl*>(sender), *cell); });
    };
    grids->OnGridCloseQuery = [this](QObject* grid, bool& mayClose) {
        mayClose = mayRemove(*static_cast<TGridControl*>(grid));
    };
    // Runs while the grid still exists, because gridRemoved reads its key text; afterRemove then
    // decides whether the list is empty and closes.
    grids->OnGridBeforeClose = [this](QObject* grid) { gridRemoved(*static_cast<TGridControl*>(grid)); };
    grids->OnGridAfterClose = [this](QObject*) { afterRemove(); };
    grids->OnTitleButtonClick = [this](QObject* grid) {
        RunAtScreenBoundary([&] { OpenRemarks(static_cast<TGridControl*>(grid)); });
    };
    connect(m_ui->ToolButton_Save, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { SaveMessageList(); }); });

    m_blink->setObjectName(QStringLiteral("Timer_InfoCheckIn_Loaded"));
    m_blink->setInterval(500);
    connect(m_blink, &QTimer::timeout, this, &TFRAME_AuswahlCheckIN::BlinkTick);
    m_blink->start();
}

TFRAME_AuswahlCheckIN::~TFRAME_AuswahlCheckIN()
{
    m_blink->stop();
    setActionImage(messageListAction(), kRestingImage);
    // Customers whose grid goes with the frame wait no longer: a new card checks them in again.
    if (m_engine) {
        // Covers the grids not closed one by one before. A customer no longer pending is passed
        // over.
        for (const auto& [grid, refs] : m_rows) {
            if (TKunde* kunde = m_engine->PendingCustomer(grid->KeyText()))
                m_engine->RemovePending(kunde, false);
        }
    }
}

void TFRAME_AuswahlCheckIN::SetFrameTitle(const QString& text)
{
    TFRAME_DEFAULT::SetFrameTitle(text);
    SetPageFrameTitle(*m_ui->ZorvDevPanelControl_AuswahlCheckIN, text);
}

TZorvDevGridCollection* TFRAME_AuswahlCheckIN::Scrollbox() const
{
    return m_ui->Scrollbox;
}

QToolButton* TFRAME_AuswahlCheckIN::ToolButton_Save() const
{
    return m_ui->ToolButton_Save;
}

void TFRAME_AuswahlCheckIN::ExtSaveExecute()
{
    SaveMessageList();
}

void TFRAME_AuswahlCheckIN::setUpPopup()
{
    m_popup->setObjectName(QStringLiteral("PopupMenuGrid"));
    const auto item = [this](const QString& text, auto act) {
        QAction* action = m_popup->addAction(text);
        // All grids share this menu, so the grid is asked for at the click and not when the menu
        // is built; without one the item does nothing.
        connect(action, &QAction::triggered, this, [this, act] {
            if (TGridControl* grid = popupGrid())
                RunAtScreenBoundary([&] { act(grid); });
        });
        return action;
    };
    item(QStringLiteral("Kundenformular öffnen"), [](TGridControl* grid) {
        if (MainWindowServices* window = MainWindow())
            window->ShowKunde(grid->KeyText());
    });
    item(QStringLiteral("Bemerkungen Öffnen"), [this](TGridControl* grid) { OpenRemarks(grid); });
    item(QStringLiteral("Rezept Öffnen"), [](TGridControl*) {})->setEnabled(false);
    item(QStringLiteral("Besuchshistorie"), [this](TGridControl* grid) {
        TForm_Besuchshistorie history(this, grid->KeyText(), grid->KeyNumber());
        RunModal(history);
    });
    m_popup->addSeparator();
    item(QStringLiteral("Neu Prüfen"), [this](TGridControl* grid) { Recheck(grid); });
}

TGridControl* TFRAME_AuswahlCheckIN::popupGrid() const
{
    // qobject_cast gives null for a missing property or another kind of object, and m_rows lets
    // through only grids this list has filled and not yet removed.
    auto* grid = qobject_cast<TGridControl*>(m_popup->property("PopupComponent").value<QObject*>());
    return grid && m_rows.count(grid) ? grid : nullptr;
}

// ---------------------------------------------------------------- filling

void TFRAME_AuswahlCheckIN::AddCustomer(TCheckInOut& engine, TKunde& kunde)
{
    m_engine = &engine;
    // The boxes start unticked; what is saved is what the desk ticks.
    for (const auto& entry : kunde.Entries) {
        for (const auto& service : entry->Services)
            service->Selected = false;
    }
    for (const auto& course : kunde.Courses)
        course->Selected = false;

    TGridControl* grid = m_ui->Scrollbox->AddGrid(kunde.DisplayName);
    // Creates the grid's empty row list. Standing in m_rows marks a grid as live: CustomerOf,
    // popupGrid and the end of OpenRemarks pass over any other.
    m_rows[grid];
    // Customer number and location are what menu, remarks and saving read back from the grid. The
    // engine must have this number pending, or CustomerOf finds nobody and ticks are lost.
    grid->SetKeyText(kunde.CustomerNo);
    grid->SetKeyNumber(kunde.Location());
    grid->SetTimeStamp(kunde.CheckInTime);
    grid->AddColumn(QStringLiteral("Leistung"), 200,
                    QStringLiteral("Die Hauptkategorie (Klicken um Leistungsverlauf anzuzeigen)"));
    grid->AddColumn(QStringLiteral("X"), 24, QStringLiteral("Klicken um Leistung an- oder abzuwählen"), gcaCenter);
    grid->AddColumn(QStringLiteral("Beschreibung der Leistung"), 100,
                    QStringLiteral("Erklärung des Heilmittels oder der Vertragsleistung (wenn verfügbar)"), gcaLeft,
                    true);
    grid->AddColumn(QStringLiteral("Durchführung"), 200,
                    QStringLiteral("Die noch erlaubte Anzahl Teilnahmen (im Zeitraum oder insgesamt)"));
    for (const auto& entry : kunde.Entries)
        addEntryRows(*grid, *entry);
    addCourseRows(*grid, kunde);
    grid->UpdateGroupStates();
    grid->TitleButton()->SetCaption(QStringLiteral("Bemerkungen Öffnen"));
    grid->TitleButton()->show();
    showRemarksState(*grid, !kunde.Remarks.isEmpty());
    m_ui->Scrollbox->ArrangeGrids();
}

void TFRAME_AuswahlCheckIN::addEntryRows(TGridControl& grid, TRezept& entry)
{
    // Each RowRef has its own unique_ptr, so the raw pointer given to SetData stays good while the
    // vector grows. It lasts until gridRemoved erases the grid's entry.
    auto& refs = m_rows[&grid];
    TGridRow* head = grid.AddRow();
    refs.push_back(std::make_unique<RowRef>(RowRef{&entry, nullptr, nullptr}));
    head->SetData(refs.back().get());
    head->AddCell(gckText, entry.KindName);
    if (entry.Services.size() > 1)
        head->AddCell(gckCheckBox)->SetHint(QStringLiteral("Alle nicht gesperrten Leistungen einchecken"));
    else
        head->AddCell(gckEmpty);
    head->AddCell(gckText, EntryHeadText(entry));
    head->AddCell(gckText);

    for (const auto& service : entry.Services) {
        TGridRow* row = grid.AddRowEx(false);
        refs.push_back(std::make_unique<RowRef>(RowRef{&entry, service.get(), nullptr}));
        row->SetData(refs.back().get());
        row->AddCell(gckText);
        TGridCell* box = row->AddCell(gckCheckBox);
        // A service with rule flags starts locked and shows the reasons as its hint. Locked is not
        // checked, so readTicks leaves it unselected until the desk has released and ticked it.
        if (service->RuleFlags != 0) {
            box->SetChecked(gcsLocked);
            box->SetHint(BuildRuleText(*service));
        } else {
            box->SetHint(QStringLiteral("Klicken um Leistung an/abzuwählen"));
        }
        row->AddCell(gckText, service->HM);
        row->AddCell(gckText, ServiceCountText(*service));
    }
}

void TFRAME_AuswahlCheckIN::addCourseRows(TGridControl& grid, TKunde& kunde)
{
    if (kunde.CoursesToday() == 0)
        return;
    auto& refs = m_rows[&grid];
    TGridRow* head = grid.AddRow();
    head->AddCell(gckText, QStringLiteral("Teilnahme am Kurs"));
    head->AddCell(gckEmpty);
    head->AddCell(gckText);
    head->AddCell(gckText);
    for (const auto& course : kunde.Courses) {
        if (!course->IsToday)
            continue;
        // One query for each course of today. If the series is unknown or its name is NULL, the
        // name already in the model stays.
        const QVariant name = Session().connection().scalar(SqlCourseNameOfSeries(course->Serien_ID, kunde.Location()));
        if (name.isValid() && !name.isNull())
            course->CourseName = name.toString();
        TGridRow* row = grid.AddRowEx(false);
        refs.push_back(std::make_unique<RowRef>(RowRef{nullptr, nullptr, course.get()}));
        row->SetData(refs.back().get());
        row->AddCell(gckText);
        row->AddCell(gckCheckBox);
        row->AddCell(gckText, CourseRowText(*course))->SetFontStyle(PanelFontStyle::Bold);
        row->AddCell(gckText);
    }
}

void TFRAME_AuswahlCheckIN::showRemarksState(TGridControl& grid, bool open)
{
    // Red and blinking while remarks are open, black and steady otherwise. OpenRemarks calls this
    // again with the state after the dialog.
    TGridTitleButton* button = grid.TitleButton();
    button->SetFontStyle(PanelFontStyle::Bold);
    button->SetFontColor(open ? QColor(Qt::red) : QColor(Qt::black));
    grid.SetBlinkTitleButton(open);
    if (!open)
        button->SetBlinkMode(false);
}

const TFRAME_AuswahlCheckIN::RowRef* TFRAME_AuswahlCheckIN::refOf(const TGridControl& grid, int row) const
{
    // The cast holds only because this frame puts nothing but RowRef pointers into row data. The
    // course heading gets none, so callers test for null.
    const TGridRow* gridRow = grid.Row(row);
    return gridRow ? static_cast<const RowRef*>(gridRow->Data()) : nullptr;
}

TGridControl* TFRAME_AuswahlCheckIN::GridOf(const QString& customerNo) const
{
    for (int i = 0; i < m_ui->Scrollbox->GridCount(); ++i) {
        if (m_ui->Scrollbox->GetGrid(i)->KeyText() == customerNo)
            return m_ui->Scrollbox->GetGrid(i);
    }
    return nullptr;
}

TKunde* TFRAME_AuswahlCheckIN::CustomerOf(const TGridControl* grid) const
{
    // Looked up anew each time instead of being kept with the grid, since the engine may have
    // dropped the customer in the meantime.
    return grid && m_engine && m_rows.count(grid) ? m_engine->PendingCustomer(grid->KeyText()) : nullptr;
}

// ---------------------------------------------------------------- ticking

void TFRAME_AuswahlCheckIN::cellClicked(TGridControl& grid, TGridCell& cell)
{
    const TGridRow* row = grid.GetRowOfCell(&cell);
    TKunde* kunde = CustomerOf(&grid);
    if (!row || !kunde)
        return;
    const RowRef* ref = static_cast<const RowRef*>(row->Data());
    // The order matters: courseTicked first changes the boxes of the course's services, then
    // readTicks carries all boxes into the model. A click in this column ends here and opens no
    // details.
    if (columnOf(*row, cell) == kCheckColumn) {
        if (ref && ref->course)
            courseTicked(grid, *ref->course, cell.State() == gcsChecked);
        readTicks(grid);
        return;
    }
    if (ref && ref->entry) {
        TForm_RezeptDetails details(this);
        if (details.LoadDetails(kunde->DisplayName, ref->entry->Rezept_ID, ref->entry->RezeptArtID, kunde->Location()))
            RunModal(details);
    }
}

void TFRAME_AuswahlCheckIN::courseTicked(TGridControl& grid, const TKursData& course, bool ticked)
{
    // Passes the tick of a course on to the services of its record, so the desk need not tick
    // both. FindCourseSeries later looks at the course's own Selected, but takes the only course
    // of the day even when it is unticked.
    for (int r = 0; r < grid.RowCount(); ++r) {
        const RowRef* ref = refOf(grid, r);
        if (ref && ref->course == &course)
            ref->course->Selected = ticked;
        if (!ref || !ref->service)
            continue;
        const TRezept& entry = *ref->entry;
        // A merged entry covers two records, and the course may belong to either id.
        const bool ofCourse =
            entry.Rezept_ID == course.RKV_ID || (entry.HasMergedServices && entry.Verordnung_ID == course.RKV_ID);
        TGridCell* box = grid.GetCell(kCheckColumn, r);
        if (!ofCourse || !box || box->Kind() != gckCheckBox || box->State() == gcsLocked)
            continue;
        // Unticking the course locks a box again that began locked and was released by the desk;
        // other boxes simply become unticked.
        box->SetChecked(ticked ? gcsChecked : box->InitialState() == gcsLocked ? gcsLocked : gcsUnchecked);
    }
    grid.UpdateGroupStates();
}

void TFRAME_AuswahlCheckIN::readTicks(TGridControl& grid)
{
    // Reads every row and not just the clicked one, because a head box or a course can change
    // several service boxes at once.
    for (int r = 0; r < grid.RowCount(); ++r) {
        const RowRef* ref = refOf(grid, r);
        const TGridCell* box = grid.GetCell(kCheckColumn, r);
        if (ref && ref->service && box)
            ref->service->Selected = box->State() == gcsChecked;
    }
}

bool TFRAME_AuswahlCheckIN::lockedClicked(TGridControl& grid, TGridCell& cell)
{
    // Decides whether a locked box may be released. With NoWarnQuery set, or on a row without a
    // service, it may without a question; otherwise only the answer Ignore lets it.
    MainWindowServices* window = MainWindow();
    if (window && window->CheckInSettings().NoWarnQuery)
        return true;
    const TGridRow* row = grid.GetRowOfCell(&cell);
    const auto* ref = row ? static_cast<const RowRef*>(row->Data()) : nullptr;
    if (!ref || !ref->service)
        return true;
    return Dialogs().message(DlgType::Warning, QString(), LockedServiceWarning(*ref->service),
                             DlgButton::Cancel | DlgButton::Ignore) == DlgButton::Ignore;
}

// ---------------------------------------------------------------- removing grids

bool TFRAME_AuswahlCheckIN::mayRemove(TGridControl& grid)
{
    return Dialogs().message(DlgType::Warning, QString(),
                             grid.Caption() + QStringLiteral(" wirklich aus der Meldungsliste entfernen?"),
                             DlgButton::Yes | DlgButton::No) == DlgButton::Yes;
}

void TFRAME_AuswahlCheckIN::gridRemoved(TGridControl& grid)
{
    // The customer has to be found before the erase, since CustomerOf knows only grids in m_rows.
    // The erase frees the row data, so the grid's rows must not be read through it afterwards.
    TKunde* kunde = CustomerOf(&grid);
    m_rows.erase(&grid);
    if (kunde && m_engine)
        m_engine->RemovePending(kunde, false);
}

void TFRAME_AuswahlCheckIN::afterRemove()
{
    // The list closes with its last customer, but not while Recheck holds it open and not when it
    // is already hidden.
    if (!m_keepOpen && m_engine && m_engine->Pending().empty() && !isHidden())
        CloseFrame();
}

void TFRAME_AuswahlCheckIN::Recheck(TGridControl* grid)
{
    if (!grid || !m_engine)
        return;
    const QString customerNo = grid->KeyText();
    {
        // Held for the removal only: taking out the last grid would otherwise close the frame just
        // before the new check-in may need it.
        const ScopedValue keepOpen(m_keepOpen, true);
        (void)m_ui->Scrollbox->RemoveGrid(grid);
    }
    // Once the click that asked for it is over: the check-in may add a grid or close the list.
    QPointer<TCheckInOut> engine = m_engine;
    // The lambda does not capture the frame, which may be gone by then, and takes a copy of the
    // number because the grid is too. With the engine as context, Qt drops the call if the engine
    // is destroyed first.
    QTimer::singleShot(0, engine.data(), [engine, customerNo] {
        if (!engine)
            return;
        RunAtScreenBoundary([&] {
            // Both switches are scoped and so fall back even if the check-in throws.
            // ShowServiceSelection reads RecheckToFront when it opens the list.
            const ScopedValue toFront(engine->RecheckToFront, true);
            const ScopedValue muted(engine->RecheckMuted, true);
            engine->CheckInByCustomerNo(customerNo, 0, QDateTime());
        });
    });
}

void TFRAME_AuswahlCheckIN::OpenRemarks(TGridControl* grid)
{
    if (!grid || !m_engine)
        return;
    const bool open = m_engine->ShowRemarks(grid->KeyText(), grid->KeyNumber());
    // The grid may have been removed while the remarks were open, so its pointer is looked up in
    // m_rows before it is used.
    if (m_rows.count(grid))
        showRemarksState(*grid, open);
}

// ---------------------------------------------------------------- saving

void TFRAME_AuswahlCheckIN::SaveMessageList()
{
    if (!m_engine)
        return;
    MainWindowServices* window = MainWindow();
    QString lastCustomer;
    int lastLocation = 0;
    bool firstSaved = true;
    // From the last added on; a customer's grid goes once one of its entries was checked in.
    std::vector<QString> customers;
    // The numbers are copied because removing a grid changes the pending list during the loop;
    // each customer is then looked up again.
    for (const auto& kunde : m_engine->Pending())
        customers.push_back(kunde->CustomerNo);
    for (auto no = customers.rbegin(); no != customers.rend(); ++no) {
        TKunde* kunde = m_engine->PendingCustomer(*no);
        TGridControl* grid = GridOf(*no);
        if (!kunde || !grid || kunde->Entries.empty())
            continue;
        int written = 0;
        for (const auto& entry : kunde->Entries) {
            if (!entry->AnySelected())
                continue;
            // Called for its effect on VisitTime; the series returned is not used. CheckIn fixes
            // the time of a merged entry before it looks for the course of Rezept_ID, so without
            // this call that course's start would not reach the visits when signatures are off.
            kunde->FindCourseSeries(*entry, entry->Rezept_ID);
            // A failed entry is reported and the others still get their turn. If none is written,
            // the grid stays for another try.
            if (!kunde->CheckIn(entry.get())) {
                ShowError(QStringLiteral("Fehler beim Speichern beim Kunden ") + kunde->DisplayName);
                continue;
            }
            ++written;
            lastCustomer = kunde->CustomerNo;
            lastLocation = kunde->Location();
            // Ids that start with VT or VG, in capitals or not, are signed under the entry's
            // Verordnung_ID, the rest under their own Rezept_ID.
            const QString prefix = entry->Rezept_ID.left(2).toUpper();
            const QString signatureId = prefix == QLatin1String("VT") || prefix == QLatin1String("VG")
                                            ? entry->Verordnung_ID
                                            : entry->Rezept_ID;
            // One save can write many entries, but only the first goes on to the signature request
            // below.
            if (!firstSaved || !window)
                continue;
            firstSaved = false;
            // Signed as a direct or card check-in is: the first visit of the day as well.
            window->ClearSignatureRequest();
            window->SetVisitSignatureRequest(signatureId, kunde->Location(), 0, entry->VisitTime, kunde->DisplayName);
            if (Session().signaturesOn && window->PendingSignature().IsVisitRequest())
                window->ShowFormSignature(signatureId, kunde->Location(), kunde->DisplayName, entry->VisitTime);
        }
        if (written == 0)
            continue;
        try {
            (void)m_ui->Scrollbox->RemoveGrid(grid);
        } catch (const DataError& e) {
            throw DataError(QStringLiteral("SavML Fehler:\r\n") + e.message());
        }
    }
    if (m_engine)
        m_engine->RefreshDayList(lastCustomer, lastLocation);
}

// ---------------------------------------------------------------- blinking

void TFRAME_AuswahlCheckIN::BlinkTick()
{
    // Runs every 500 ms, so each picture shows for half a second. While the action is missing or
    // disabled the picture stays as it is.
    QAction* action = messageListAction();
    if (!action || !action->isEnabled())
        return;
    m_blinkLit = !m_blinkLit;
    setActionImage(action, m_blinkLit ? kLitImage : kRestingImage);
}

// ---------------------------------------------------------------- opening

int ShowServiceSelection(TCheckInOut& engine, TKunde& kunde)
{
    // Gives 1 on every path, also when there is no window, frame manager or frame and the customer
    // gets no grid.
    MainWindowServices* window = MainWindow();
    TZorvDevFrameManager* manager = window ? window->CurrentFrameManager() : nullptr;
    if (!manager)
        return 1;
    const bool toFront = engine.Settings().AlwaysToFront || engine.RecheckToFront;
    TFRAME_AuswahlCheckIN* frame = nullptr;
    if (!manager->OpenFrame(frame, TFRAME_AuswahlCheckIN::FrameName(), nullptr, toFront))
        return 1;
    frame->AddCustomer(engine, kunde);
    return 1;
}
