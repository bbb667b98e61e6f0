// Renders a demo frame with the panels and, when MOVANTA_WRITE_SCREENSHOTS=1, keeps it as
// docs/panels.png for review. The picture is looked at, never compared by pixels.
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "components/panels/chevron_panel.h"
#include "components/panels/olb_control.h"
#include "components/panels/panel_control.h"
#include "components/panels/tabs_control.h"
#include "panel_test_support.h"
#include "support/test_environment.h"

namespace {

// Puts a navigation bar on the left and a paged area on the right into one window. The pointers
// keep the parts that are needed after construction; the window owns them and everything else
// through Qt's parent chain. Each build step needs its parent control to exist, so the order in
// the constructor matters.
struct DemoFrame {
    QWidget window;
    TZorvDevOLBControl* olb = nullptr;
    TZorvDevPanelControl* pages = nullptr;
    TZorvDevTabsControl* tabs = nullptr;
    TZorvDevChevronPanel* details = nullptr;
    TZorvDevChevronPanel* filter = nullptr;

    DemoFrame()
    {
        // Set before the children are made, so they all take the form font from the window.
        window.setFont(FormFont());
        window.setWindowTitle(QStringLiteral("Movanta"));
        window.resize(780, 500);
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(4, 4, 4, 4);
        row->setSpacing(4);

        olb = new TZorvDevOLBControl(&window);
        olb->setFixedWidth(210);
        row->addWidget(olb);
        BuildNavigation();

        pages = new TZorvDevPanelControl(&window);
        pages->HeaderOptions().SetButtons({hbsClose, hbsHelp});
        // The stretch of 1 gives the pages all width the fixed bar leaves: 780 less 2 * 4 margin,
        // 4 spacing and 210 makes 558.
        row->addWidget(pages, 1);
        // A page joins on construction, so the customer list, made first, gets index 0.
        BuildCustomerList(new TZorvDevPCPanel(pages));
        auto* contracts = new TZorvDevPCPanel(pages);
        contracts->SetCaption(QStringLiteral("Verträge"));
        contracts->SetHeaderColor(QColor(0xC8, 0xD8, 0xB0));
        new QVBoxLayout(contracts);
        contracts->layout()->addWidget(new QLabel(QStringLiteral("Keine Verträge vorhanden."), contracts));
        // Pages join without any of them becoming active, so one has to be chosen here or the area
        // would stay empty.
        pages->SetActiveIndex(0);
    }

    void BuildNavigation()
    {
        auto* active = new TZorvDevOlbPanel(olb);
        active->SetCaption(QStringLiteral("--- Aktive Vorgänge ---"));
        auto* tree = new QTreeWidget(active);
        tree->setHeaderHidden(true);
        auto* root = new QTreeWidgetItem(tree, {QStringLiteral("Standort Mitte")});
        for (const char* text : {"Kundenliste", "Kunde - Muster, Anna", "Vertrag VG00000012", "Tagesliste"})
            new QTreeWidgetItem(root, {QString::fromUtf8(text)});
        // Called after the items are added, since it opens the items that are in the tree at that
        // moment.
        tree->expandAll();
        auto* activeLayout = new QVBoxLayout(active);
        activeLayout->setContentsMargins(2, 2, 2, 2);
        activeLayout->addWidget(tree);

        auto* favourites = new TZorvDevOlbPanel(olb);
        favourites->SetCaption(QStringLiteral("Favoriten"));
        auto* list = new QListWidget(favourites);
        list->addItems({QStringLiteral("Kurse heute"), QStringLiteral("Offene Rezepte")});
        (new QVBoxLayout(favourites))->addWidget(list);

        auto* tasks = new TZorvDevOlbPanel(olb);
        tasks->SetCaption(QStringLiteral("Aufgaben"));
        (new QVBoxLayout(tasks))->addWidget(new QLabel(QStringLiteral("Keine Aufgaben"), tasks));
        // Chosen once all three panels have joined; the test checks that this index is still set
        // after the frame is shown.
        olb->SetPanelIndex(0);
    }

    // Stacks tabs, grid, filter and details from top to bottom. The grid alone has a stretch
    // factor, so the spare height goes to it and the panels below stay at the bottom.
    void BuildCustomerList(TZorvDevPCPanel* page)
    {
        page->SetCaption(QStringLiteral("Kundenliste"));
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);

        tabs = new TZorvDevTabsControl(page);
        QStringList letters;
        // 26 letters and the entry added below make 27 tabs, more than the strip can show at this
        // width. The test relies on that when it expects the right arrow.
        for (char c = 'A'; c <= 'Z'; ++c)
            letters << QString(QChar(c));
        letters << QStringLiteral(" Alle ");
        tabs->SetTabItems(letters);
        tabs->SetTabIndex(0);
        column->addWidget(tabs);

        auto* grid = new QTableWidget(4, 3, page);
        grid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Vorname"), QStringLiteral("Ort")});
        // Some of these names hold bytes beyond ASCII, so they are decoded with fromUtf8 when the
        // cells are filled.
        const char* rows[][3] = {{"Albers", "Jana", "Köln"},
                                 {"Arndt", "Peter", "Bonn"},
                                 {"Aydin", "Selin", "Köln"},
                                 {"Auer", "Martin", "Hürth"}};
        // setItem hands each new item over to the table, which deletes it later.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                grid->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(rows[r][c])));
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->verticalHeader()->hide();
        column->addWidget(grid, 1);

        filter = new TZorvDevChevronPanel(page);
        filter->SetCaption(QStringLiteral("Filter"));
        (new QHBoxLayout(filter))->addWidget(new QLineEdit(filter));
        // Collapsed, while the details panel below stays open, so the picture shows both states.
        // The test checks both.
        filter->SetExpanded(false);
        column->addWidget(filter);

        details = new TZorvDevChevronPanel(page);
        details->SetCaption(QStringLiteral("Kundendetails"));
        details->SetChevronStyle(cstIcon);
        details->SetClientFrame(bvLowered);
        // Replaces the 180 a new panel starts with; without it the details would take more height
        // from the grid.
        details->SetExpandHeight(110);
        auto* form = new QFormLayout(details);
        form->addRow(QStringLiteral("Kundennummer:"), new QLabel(QStringLiteral("K000000123"), details));
        form->addRow(QStringLiteral("Krankenkasse:"), new QLabel(QStringLiteral("AOK Rheinland"), details));
        form->addRow(QStringLiteral("Telefon:"), new QLabel(QStringLiteral("0221 123456"), details));
        column->addWidget(details);
    }
};

TEST(PanelScreenshot, DemoFrameRenders)
{
    DemoFrame frame;
    frame.window.show();
    // The order matters: showing, activating the layout and handling the waiting events give the
    // tab strip its final width. ScrollTimer is then called directly, which saves the wait and
    // decides about the arrows for that width.
    frame.window.layout()->activate();
    QApplication::processEvents();
    frame.tabs->ScrollTimer(); // as the strip's timer does after 300 ms: the arrows that are needed

    // The pieces sit where a frame puts them.
    EXPECT_EQ(frame.olb->PanelIndex(), 0);
    // Showing and laying out the frame must not change the states set during construction.
    EXPECT_TRUE(frame.details->Expanded());
    EXPECT_FALSE(frame.filter->Expanded());
    EXPECT_EQ(frame.pages->ActiveIndex(), 0);
    EXPECT_FALSE(frame.tabs->RightButton()->isHidden()); // 27 letters do not fit

    const QImage image = frame.window.grab().toImage();
    // The grabbed image is measured in device pixels: at a ratio of 2, the 780 x 500 window gives
    // 1560 x 1000.
    EXPECT_EQ(image.size(), frame.window.size() * frame.window.devicePixelRatio());
    KeepScreenshot(image, QStringLiteral("panels.png"));
}

} // namespace
