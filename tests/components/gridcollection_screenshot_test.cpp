// Renders the check-in selection and the info panel's notices and, when MOVANTA_WRITE_SCREENSHOTS=1,
// keeps the picture as docs/gridcollection.png for review. It is looked at, never compared by pixels.
#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "components/dropinfos/drop_infos_control.h"
#include "components/gridcollection/grid_collection.h"
#include "components/snapline/snap_line.h"
#include "components/softedit/soft_edit.h"
#include "panel_test_support.h"
#include "support/test_environment.h"

namespace {

// Adds the columns first, because a row gets its cell capacity from the columns that exist when it
// is added. Row 0 becomes the group head and each service a member row below it, with cells filled
// from left to right. The states are read in step with the services, so there must be at least one
// per service: 0 is unchecked, 1 checked, 2 locked.
void FillCustomer(TGridControl* grid, const QStringList& services, const std::vector<int>& states)
{
    grid->AddColumn(QStringLiteral("X"), 24, {}, gcaCenter, false);
    grid->AddColumn(QStringLiteral("Leistung"), 100, {}, gcaLeft, true);
    grid->AddColumn(QStringLiteral("Gültig bis"), 70, {}, gcaCenter, false);
    TGridRow* head = grid->AddRow();
    head->AddCell(gckCheckBox);
    head->AddCell(gckText, QStringLiteral("Alle Leistungen"))->SetFontStyle(PanelFontStyle::Bold);
    head->AddCell(gckEmpty);
    for (int i = 0; i < services.size(); ++i) {
        TGridRow* row = grid->AddRowEx(false);
        row->AddCell(gckCheckBox)->SetChecked(static_cast<quint8>(states[static_cast<size_t>(i)]));
        row->AddCell(gckText, services[i]);
        row->AddCell(gckText, QStringLiteral("31.12.2024"));
    }
    // The head is worked out only after all members have their state: members 1, 1 tick it,
    // members 1, 2, 0 leave it clear.
    grid->UpdateGroupStates();
}

TEST(GridCollectionScreenshot, CheckInAndNoticesRender)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Movanta"));
    window.resize(760, 420);
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(4, 4, 4, 4);

    auto* side = new QWidget(&window);
    side->setFixedWidth(380);
    auto* sideColumn = new QVBoxLayout(side);
    // The right margin of 8 keeps the column's widgets off the strip of the snap line, which
    // starts at 380 - 8 = 372.
    sideColumn->setContentsMargins(0, 0, 8, 0);
    auto* collection = new TZorvDevGridCollection(side);
    collection->SetMargin(2);
    collection->SetSpace(2);
    sideColumn->addWidget(collection);
    auto* tolerance = new TZorvSoftEdit(side);
    tolerance->setMaxLength(3);
    tolerance->SetAlignment(TZorvSoftEdit::taRightJustify);
    tolerance->setText(QStringLiteral("15"));
    tolerance->setFixedWidth(50);
    sideColumn->addWidget(tolerance);
    auto* snap = new TZorvDevSnapLine(side);
    snap->SetAlignSnap(TSnapAlign::Right);
    snap->SetSnapSize(8);
    row->addWidget(side);

    TGridControl* older = collection->AddGrid(QStringLiteral("Beispiel, Max"));
    older->SetTimeStamp(QDateTime(QDate(2024, 3, 5), QTime(8, 55)));
    FillCustomer(older, {QStringLiteral("Rehasport Wirbelsäule"), QStringLiteral("Funktionstraining Wasser")}, {1, 1});
    older->SetExpand(false);
    TGridControl* newest = collection->AddGrid(QStringLiteral("Mustermann, Erika"));
    newest->SetTimeStamp(QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
    FillCustomer(newest,
                 {QStringLiteral("Rehasport Orthopädie"), QStringLiteral("Rehasport Herzsport"),
                  QStringLiteral("Gerätetraining (Vertrag)")},
                 {1, 2, 0});
    newest->TitleButton()->SetCaption(QStringLiteral("Bemerkungen"));
    newest->TitleButton()->show();
    // Only marks the button as blinking; its colour changes with the next blink tick.
    newest->SetBlinkTitleButton(true);

    auto* notices = new TZorvDevDropInfosControl(&window);
    notices->SetSpace(1);
    notices->SetMargin(0);
    notices->SetFocusBackMainForm(false);
    row->addWidget(notices, 1);

    window.show();
    // Settles the layout now, so that the collection has its final width before the grids are
    // arranged to it.
    row->activate();
    collection->ArrangeGrids();
    // One tick by hand puts the button into its blink phase, so the picture does not depend on
    // when the timer fires.
    collection->BlinkTick();

    auto hint = std::make_unique<TInfoPanelMsg>(2);
    hint->SetCaption(QStringLiteral("Hinweis - Mustermann, Erika"));
    hint->SetTime(QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
    hint->AddLine(QStringLiteral("Bitte neue Verordnung mitbringen."), 4);
    hint->AddLine(QStringLiteral("Geburtstag am Freitag"), 2);
    hint->AddLine(QStringLiteral("Parkt gern vor dem Eingang."), 0);
    hint->SortByPriority();
    // The message is moved into the call, so its lines have to be complete and sorted before this
    // point.
    PostInfoPanelMsg(notices, std::move(hint));
    auto error = std::make_unique<TInfoPanelMsg>(3);
    error->SetCaption(QStringLiteral("Fehler"));
    error->SetLines({QStringLiteral("Die Versichertennummer ist mehreren Kunden zugeordnet.")});
    PostInfoPanelMsg(notices, std::move(error));
    // Delivers the two posted messages at once; until then the panel has not taken them in and the
    // count below would fail.
    QCoreApplication::sendPostedEvents(notices);
    ASSERT_EQ(notices->ItemCount(), 2);

    // The grid added last lies on top, so its y is just the margin of 2.
    EXPECT_EQ(newest->y(), 2);
    EXPECT_EQ(newest->GetCell(0, 0)->State(), gcsUnchecked); // a locked member keeps the head clear
    EXPECT_EQ(snap->x(), side->width() - 8);

    KeepScreenshot(window.grab().toImage(), QStringLiteral("gridcollection.png"));
}

} // namespace
