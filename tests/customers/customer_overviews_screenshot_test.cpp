// The card's lists, the services overview and the staff tasks on the demo database, in the main
// window. With MOVANTA_WRITE_SCREENSHOTS=1 each picture is kept in docs/ (docs/customers.md shows
// them).
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "components/grid/db_grid.h"
#include "components/panels/chevron_panel.h"
#include "customers/card/contracts_overview.h"
#include "customers/card/courses_pages.h"
#include "customers/card/customer_card.h"
#include "customers/card/prescriptions_overview.h"
#include "customers/overview/services_overview_frame.h"
#include "reports/engine/prepared_report.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/lists/filter_tab_set.h"
#include "staff/tasks/staff_tasks_frame.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/shell/desk_window.h"
#include "support/text.h"

namespace {

// The texts of every page of the frame's built-in report, prepared with its datasets.
QStringList BuiltInReportTexts(TFRAME_DEFAULT& frame, const char* name)
{
    // A missing report, or a frame that cannot print, gives an empty list, so the callers'
    // contains() checks fail instead of the test crashing here.
    auto* report = frame.findChild<ZorvDevReport*>(S(name));
    if (!report || !frame.CanPrint())
        return {};
    const PreparedReport prepared = report->Prepare();
    QStringList texts;
    for (int page = 0; page < prepared.pageCount(); ++page)
        texts << prepared.pageTexts(page);
    return texts;
}

// card() and keep() report their failures without ending the test, so a caller has to check the
// returned card for null itself.
class CustomerOverviewScreenshots : public MasterdataScreenshotTest {
protected:
    void keep(const char* name)
    {
        // A dialog shown at any time up to now fails the picture. The message is built only when
        // the check fails, so front() is not called on an empty list.
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().front().toStdString();
        MasterdataScreenshotTest::keep(window(), name);
    }
    // Exists from the construction of the fixture, so dialogs raised while the screens open count
    // in keep() as well.
    PresetDialogs dialogs;
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card(const char* id)
    {
        // Opens the frame under the name that the customer list gives a card, prefix plus customer
        // number, and then loads the customer into it.
        auto* card = desk->open<TFRAME_Kundenstammdaten_ZorvDevCtrl>(S("FRAME_KundenstammdatenEx_") + S(id));
        EXPECT_TRUE(card && card->LoadKunde(S(id)));
        return card;
    }
};

TEST_F(CustomerOverviewScreenshots, CardSheets)
{
    desk->window().resize(1280, 1100);
    auto* anna = card("KN00000001");
    ASSERT_TRUE(anna);
    EXPECT_FALSE(anna->DataChanged()) << "reading a customer with contacts changes nothing";
    auto* sheets = anna->findChild<QTabWidget*>(S("PageControl_Kunde"));
    sheets->setCurrentWidget(anna->Sheet(S("Rezepte")));
    CustomerPrescriptionsOverview* prescriptions = anna->RezeptUebersicht();
    EXPECT_EQ(prescriptions->ClientDataSet_Rezepte_Aktuell().recordCount(), 2);
    EXPECT_EQ(prescriptions->ClientDataSet_Rezepte_Alt().recordCount(), 2);
    keep("customers-card-rezepte.png");

    sheets->setCurrentWidget(anna->Sheet(S("Verträge")));
    CustomerContractsOverview* contracts = anna->VertragUebersicht();
    EXPECT_EQ(contracts->ClientDataSet_Vertraege_Aktuell().recordCount(), 2) << "running and paused";
    EXPECT_EQ(contracts->ClientDataSet_Vertraege_Alt().recordCount(), 1);
    keep("customers-card-vertraege.png");

    sheets->setCurrentWidget(anna->Sheet(S("Stammdaten")));
    EXPECT_GE(anna->Kurse()->ADOQuery_Kurszuordnungen().recordCount(), 5);
    keep("customers-card-kurse.png");

    // The dates of the last fifteen weeks with a visit of every kind.
    anna->findChild<QTabBar*>(S("TabSet_Kurse"))->setCurrentIndex(1);
    // Going back dayOfWeek() - 1 days gives this week's Monday: on a Wednesday (3) that is
    // addDays(-2), on a Sunday (7) addDays(-6).
    const QDate monday = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
    // 105 days are 15 weeks. With the 6 days added below, the range runs from a Monday to this
    // week's Sunday and moves along with the calendar.
    anna->Kurse()->DateTimePicker_Kurstermine_Von()->setDate(monday.addDays(-105));
    anna->Kurse()->DateTimePicker_Kurstermine_Bis()->setDate(monday.addDays(6));
    Dataset& dates = anna->Kurse()->ADOQuery_Kurstermine();
    // The letters of all dates are strung together; their order and number do not matter, only
    // that each kind occurs.
    QString letters;
    for (dates.first(); !dates.eof(); dates.next())
        letters += dates.fieldByName(S("Anwesenheit")).asString();
    for (const char* letter : {"A", "K", "E", "U", "?", "-"})
        EXPECT_TRUE(letters.contains(S(letter))) << letter << " in " << letters.toStdString();
    // The loop left the cursor past the last row; going back gives the picture a current row at
    // the top.
    dates.first();
    keep("customers-card-kurstermine.png");

    // The built-in report of the course dates.
    const QStringList texts = BuiltInReportTexts(*anna, "Report_kurstermine");
    EXPECT_TRUE(texts.contains(S("Müller, Anna (KN00000001)"))) << texts.join(u'|').toStdString();
    // count() on a string list matches whole texts, so the three course names together must be
    // printed as often as there are dates: with 12 dates, 7 + 3 + 2 would do.
    EXPECT_EQ(texts.count(S("Herzsport")) + texts.count(S("Wassergymnastik")) + texts.count(S("Rücken kompakt")),
              dates.recordCount());
}

TEST_F(CustomerOverviewScreenshots, ServicesOverview)
{
    auto* overview = desk->open<TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl>(S("FRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl"));
    ASSERT_TRUE(overview);
    overview->FilterTabSet()->SetTabIndex(26);
    overview->CheckBox_Abgeschlossen()->setChecked(true);
    Dataset& list = overview->ADOQuery_Liste();
    EXPECT_GE(list.recordCount(), 10);
    EXPECT_GE(overview->BandCustomers().size(), 3);
    // The details panel is checked for this one record, so it must be the current row before the
    // panel opens.
    ASSERT_TRUE(list.locate(S("Rezept_ID"), S("FR00000266")));
    overview->ZorvDevChevronPanel_Kundendetails()->SetExpanded(true);
    // Delivers the events still in the queue before the labels are read, so that updates posted by
    // the change of row or panel have taken effect.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(overview->DetailValue(3)->text(), S("4 von 12"));
    EXPECT_EQ(overview->DetailValue(4)->text(), S("31.12.2029"));
    // The picture shows the current row, the focus in the search edit.
    TZorvDevDbGrid* grid = overview->ZorvDevDbGrid_Masterdata();
    // The row chosen by locate() may lie outside the visible part of the grid.
    grid->scrollTo(grid->currentIndex());
    overview->Edit_Suchen()->setFocus();
    keep("customers-leistungsuebersicht.png");

    const QStringList texts = BuiltInReportTexts(*overview, "Report_leistungsuebersicht");
    EXPECT_TRUE(texts.contains(S("Wolf, Gisela"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(S("Leistungen: %1").arg(list.recordCount())));
}

TEST_F(CustomerOverviewScreenshots, StaffTasks)
{
    desk->window().ShowStaffTasks();
    auto* tasks = qobject_cast<TFRAME_MA_Aufgaben*>(desk->manager().CurrentFrame());
    ASSERT_TRUE(tasks);
    QComboBox* period = desk->window().ComboBox_Aufgaben_MA_Zeitraum();
    // The expectations below rest on this preset period, so a different one ends the test here.
    ASSERT_EQ(period->currentText(), S("am heutigen Tag"));
    // Due today and overdue, the administrator's own.
    QStringList remarks;
    Dataset& list = tasks->ADOQuery_Aufgaben();
    for (list.first(); !list.eof(); list.next())
        remarks << list.fieldByName(S("Bemerkung")).asString();
    EXPECT_TRUE(remarks.contains(S("Folgeverordnung beim Arzt anfragen.")));
    EXPECT_TRUE(remarks.contains(S("Rückruf wegen eines Platzes im Herzsport.")));
    EXPECT_FALSE(remarks.contains(S("Nur noch wenige Einheiten: Verordnung erneuern."))) << "a group's task";

    // The checks above are done with the preset; the period and the box for finished tasks are
    // changed only for the picture.
    period->setCurrentIndex(2);
    desk->window().CheckBox_Erledigte_Abrufen()->setChecked(true);
    keep("customers-aufgaben.png");
}

} // namespace
