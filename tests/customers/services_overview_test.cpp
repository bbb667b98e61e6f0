// The services overview: its rules as tables, its statements on the real server.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>
#include <gtest/gtest.h>

#include "components/grid/db_grid.h"
#include "components/panels/chevron_panel.h"
#include "customers/customers_library.h"
#include "customers/interfaces/receipt_number.h"
#include "customers/overview/services_overview_frame.h"
#include "customers/overview/services_overview_rules.h"
#include "shell/frames/frame_manager.h"
#include "shell/lists/filter_tab_set.h"
#include "shell/session/session_context.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/shell/customers_db_test.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

// Relative luminance as the WCAG contrast formula defines it: each sRGB channel is made linear,
// then weighted. Black gives 0 and white gives 1; the alpha value is ignored.
double Luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        // The sRGB curve has a straight part near black and a power curve above it, so channel
        // value 10 (c = 0.039) is divided by 12.92 and 11 already takes the power.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The contrast between the background of the area (its most frequent colour) and the pixel
// that stands out most from it, as the text does.
double TextContrast(const QImage& image, const QRect& area)
{
    // Counting by colour serves both steps below: the highest count names the background, and the
    // luminance is worked out once per distinct colour instead of once per pixel.
    QHash<QRgb, int> counts;
    // QRect's bottom() and right() are the last row and column inside the area, hence <= in both
    // loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    // 1.0 is the smallest ratio possible, that of a colour with itself. An area of one colour, or
    // an empty one, therefore returns 1.0.
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double a = Luminance(background), b = Luminance(it.key());
        // The lighter colour goes on top whichever of the two it is, so light text on dark counts
        // like dark text on light. Black on white gives 1.05 / 0.05 = 21.
        best = std::max(best, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
    }
    return best;
}

// Checks the row looks without a database. The band flips whenever the customer number changes,
// and the texts appear only on the first row of their group.
TEST(ServicesOverviewRows, BandsAndTextsFollowTheCustomers)
{
    const std::vector<OverviewRowKey> rows{
        {S("KN00000001"), S("Arnold, Albert"), S("Schulstraße 4")},
        {S("KN00000001"), S("Arnold, Albert"), S("Schulstraße 4")},
        {S("KN00000001"), S("Arnold, Albert"), S("Schulstraße 4")},
        {S("KN00000007"), S("Becker, Bernd"), S("Kirchplatz 6")},
        // Two customers of one name at one address: each its own band, the provider once.
        {S("KN00000003"), S("Müller, Anna"), S("Chausseestraße 12")},
        {S("KN00000004"), S("Müller, Anna"), S("Chausseestraße 12")},
        {S("KN00000004"), S("Müller, Anna"), S("Chausseestraße 12")},
    };
    // One entry for each row above. The sixth row shows what each flag depends on: KN00000004 is a
    // new number, so the band flips and the customer text appears, but name and address equal the
    // row before, so the provider text stays off.
    const struct {
        bool band, customer, provider;
    } expected[] = {
        {true, true, true}, {true, false, false}, {true, false, false},  {false, true, true},
        {true, true, true}, {false, true, false}, {false, false, false},
    };
    const std::vector<OverviewRowLook> looks = OverviewRowLooks(rows);
    // Has to stop the test on a mismatch, because the loop uses the indexes of rows on looks.
    ASSERT_EQ(looks.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(looks[i].band, expected[i].band);
        EXPECT_EQ(looks[i].customerText, expected[i].customer);
        EXPECT_EQ(looks[i].providerText, expected[i].provider);
    }
    // The set names the customers whose rows have the band. KN00000007 and KN00000004 come second
    // in each pair and are left out.
    EXPECT_EQ(OverviewBandCustomers(rows), (QSet<QString>{S("KN00000001"), S("KN00000003")}));
}

// One input is changed step by step, so a field not set again keeps its value from the step
// before. The texts are indexed: 0 title, 1 validity, 2 last visit, 3 units left, 4 card.
TEST(ServicesOverviewRows, DetailTextsAndColours)
{
    // The date is handed in, so the colours expected below do not depend on the day the test runs.
    const QDate today = D("2024-12-10");
    ServiceDetailInput ft;
    ft.leistungsartId = 2;
    ft.leistungsart = S("Funktionstraining");
    ft.gueltigAb = D("2024-01-08");
    ft.gueltigBis = D("2025-01-07");
    ft.anzahl = 30;
    ft.besuche = 26;
    ft.hasCard = true;
    // Month and year as four digits: 1124 is read as November 2024 and shown as the last day of
    // that month.
    ft.kvkGueltigkeit = S("1124");
    ft.letzterBesuch = QDateTime(D("2024-12-03"), QTime(10, 5));
    auto texts = ServiceDetailTexts(ft, today);
    EXPECT_EQ(texts[0].text, S("Verordnung für Funktionstraining"));
    EXPECT_EQ(texts[1].text, S("von  08.01.2024  bis  07.01.2025"));
    EXPECT_FALSE(texts[1].color.isValid());
    EXPECT_EQ(texts[2].text, S("03.12.2024"));
    // 30 units less 26 visits leaves 4, which is few enough for red. With 24 visits further down,
    // 6 are left and the colour stays unset.
    EXPECT_EQ(texts[3].text, S("4 von 30"));
    EXPECT_EQ(texts[3].color, QColor(Qt::red));
    // The card ran out at the end of November, before the end of this month.
    EXPECT_EQ(texts[4].text, S("30.11.2024"));
    EXPECT_EQ(texts[4].color, QColor(Qt::red));

    ft.besuche = 24;
    // A card valid to the end of the current month is still good: 31.12.2024 is not before the end
    // of December, so no red.
    ft.kvkGueltigkeit = S("1224");
    ft.gueltigBis = D("2024-12-09");
    // A null date and time stands for no visit so far and is shown as dashes.
    ft.letzterBesuch = {};
    texts = ServiceDetailTexts(ft, today);
    EXPECT_FALSE(texts[3].color.isValid()) << "six left";
    EXPECT_EQ(texts[4].text, S("31.12.2024"));
    EXPECT_FALSE(texts[4].color.isValid());
    EXPECT_EQ(texts[1].color, QColor(Qt::red)) << "ended yesterday";
    EXPECT_EQ(texts[2].text, S("---"));

    // The flag decides alone: kvkGueltigkeit still holds 1224 here, yet the text says there are no
    // card data.
    ft.hasCard = false;
    // Without an agreed number of units there is nothing to count down, so the line is hidden
    // instead of showing a negative remainder.
    ft.anzahl = 0;
    // The end date is still yesterday, which alone gave red above. The finished state takes
    // precedence and turns the line maroon.
    ft.istFertig = 1;
    texts = ServiceDetailTexts(ft, today);
    EXPECT_EQ(texts[4].text, S("(keine KVK-Daten)"));
    EXPECT_EQ(texts[4].color, QColor(Qt::red));
    EXPECT_FALSE(texts[3].visible);
    EXPECT_EQ(texts[1].text, S("von  08.01.2024  bis  09.12.2024  (beendet)"));
    EXPECT_EQ(texts[1].color, kColorMaroon);

    // A fresh input without leistungsartId is worded as a contract. It has no end date, so the
    // validity reads "seit" instead of "von ... bis", and the card line is hidden.
    ServiceDetailInput contract;
    contract.leistungsart = S("Aqua-Fitness 6 Monate");
    contract.dienstleister = S("Aqua Vital");
    contract.gueltigAb = D("2024-06-01");
    // State 2 is paused, state 1 finished; the fixture's helpers below pass the same numbers as
    // fertig.
    contract.istFertig = 2;
    texts = ServiceDetailTexts(contract, today);
    EXPECT_EQ(texts[0].text, S("Vertrag \"Aqua-Fitness 6 Monate\" von Aqua Vital"));
    EXPECT_EQ(texts[1].text, S("seit  01.06.2024  (pausiert)"));
    EXPECT_EQ(texts[1].color, kColorTeal);
    EXPECT_FALSE(texts[4].visible);

    EXPECT_EQ(OpenServiceCaption(S("PR00000001")), S("Rezept öffnen"));
    EXPECT_EQ(OpenServiceCaption(S("FR00000001")), S("Verordnung öffnen"));
    EXPECT_EQ(OpenServiceCaption(S("VG00000001")), S("Vertrag öffnen"));
    // A number with an unfamiliar prefix gets a question mark; the caption depends on the leading
    // letters of the number.
    EXPECT_EQ(OpenServiceCaption(S("XX00000001")), S("?"));
}

// Seeds a small set of customers and services on the server and opens the overview on it. The row
// lists, counts and texts expected in the tests follow from the data in SetUp, so a row added
// there can change several of them.
class ServicesOverviewTest : public CustomersDbTest {
protected:
    void SetUp() override
    {
        CustomersDbTest::SetUp();
        // Emptied first, so that rows left in these tables cannot slip into the exact lists the
        // tests compare.
        truncate({S("tab_vertraege"), S("tab_vertragsmodelle"), S("tab_vertrag_dienstleister"), S("tab_iknummern"),
                  S("tab_besuchsverlauf"), S("tab_rezepte_pt")});
        RegisterCustomersLibrary();
        // Frames opened without a parent of their own go into area, which lets a test size and
        // show the window around them.
        manager.SetDefaultParent(&area);
        const Rows rows(db());
        rows.customer("KN00000001", "Albert", "Arnold").address("Schulstraße 4", 1).salutation(1).insert();
        rows.customer("KN00000002", "Anna", "Müller").address("Chausseestraße 12", 2).salutation(2).insert();
        rows.customer("KN00000003", "Emil", "Engel").address("Gartenweg 9", 1).active(false).salutation(1).insert();
        // The same customer number as Arnold, but at location 2. A statement that joins by number
        // alone would mix Weber into Arnold's rows.
        rows.customer("KN00000001", "Maria", "Weber").at(2).address("Am Markt 2", 3).salutation(2).insert();
        // Both entries carry the same institution number and differ in name, so the provider text
        // of a service shows which of the two was picked.
        rows.ik(1, 1, "260000011", "Rehasport Mitte").insert();
        rows.ik(2, 2, "260000011", "Funktionstraining Mitte").insert();
        rows.provider("DL00000001", "Movanta", "Gesundheitsstudio").insert();
        rows.provider("DL00000002", "Aqua", "Vital").insert();
        rows.contractModel("VM00000001", "Studio 12 Monate").set("Dienstleister_ID", "DL00000001").insert();
        rows.contractModel("VM00000002", "Aqua 6 Monate").set("Dienstleister_ID", "DL00000002").insert();
        rows.contractModel("VM00000003", "Aqua Zehnerkarte").set("Dienstleister_ID", "DL00000002").insert();
        // Arnold: two prescriptions and a contract; Müller: a contract of the other provider and a
        // finished prescription; Engel is no longer active; Weber belongs to the other location.
        rezept("RR00000001", "KN00000001", 0, 1);
        rezept("FR00000002", "KN00000001", 0, 2);
        rezept("RR00000003", "KN00000002", 1, 1);
        rezept("RR00000004", "KN00000003", 0, 1);
        // The number of Arnold's first prescription again, this time at location 2. If the
        // location were missing from the conditions, RR00000001 would turn up twice.
        rezept("RR00000001", "KN00000001", 0, 1, 2);
        // Not yet issued: not a service yet.
        rows.prescription("RR00000005", "KN00000001").valid("2024-06-01").insert();
        // The last argument is the state: 0 open, 2 paused, 1 finished. Only the finished one is
        // hidden by default.
        vertrag("VG00000001", "KN00000001", "DL00000001", "VM00000001", 0);
        vertrag("VG00000002", "KN00000002", "DL00000002", "VM00000002", 2);
        vertrag("VG00000003", "KN00000002", "DL00000002", "VM00000003", 1);
        rows.contact("KO00000001", "KN00000001", 1, "030 111")
            .set("Bemerkungen", "abends")
            .set("istPrivat", 1)
            .insert();
        // istPrivat is not set here, and the details then mark the number as "(geschäftl.)".
        rows.contact("KO00000002", "KN00000001", 1, "030 222").insert();
        rows.contact("KO00000003", "KN00000001", 3, "albert@example.org").set("istPrivat", 1).insert();
    }
    // Every prescription gets the same dates and 30 units, so the tests differ only in number,
    // customer, state, ik and location. 07.01.2025 is the end date the validity test relies on.
    void rezept(const char* id, const char* kunde, int fertig, int ik, int standort = 1)
    {
        Rows(db())
            .prescription(id, kunde)
            .at(standort)
            .issued("2024-01-02")
            .valid("2024-01-08", "2025-01-07")
            .units(30)
            .ik(ik)
            .finished(fertig)
            .insert();
    }
    // Contracts get a start but no end, which is why their details read "seit  01.03.2024".
    void vertrag(const char* id, const char* kunde, const char* dl, const char* vm, int fertig)
    {
        Rows(db()).contract(id, kunde).model(vm).provider(dl).valid("2024-03-01").finished(fertig).insert();
    }
    TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl* open()
    {
        TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl* frame = nullptr;
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function
        // returning void. The result may be null after a failure, so a caller has to check it
        // before use.
        EXPECT_TRUE(manager.OpenFrame(frame, S("FRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl"), nullptr, true));
        return frame;
    }
    // Leaves the starting letter "A" and loads at once, so a caller can read the full list as soon
    // as this returns.
    static void allLetters(TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl* frame)
    {
        frame->FilterTabSet()->SetTabIndex(26);
        frame->LoadList();
    }
    static void choose(QComboBox* box, const char* key)
    {
        const int index = box->findData(S(key));
        // findData gives -1 for a missing key. The assertion ends only this helper; the calling
        // test goes on.
        ASSERT_GE(index, 0) << key;
        box->setCurrentIndex(index);
        // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the
        // signal is sent by hand to act like a real choice.
        Q_EMIT box->activated(index);
    }
    // Reads the list as "customer service" strings in the order of the dataset. This moves the
    // cursor to the end, so a test that needs a current row has to locate it again afterwards.
    static QStringList rows(TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl* frame)
    {
        QStringList list;
        Dataset& d = frame->ADOQuery_Liste();
        for (d.first(); !d.eof(); d.next())
            list << d.fieldByName(S("Kunden_ID")).asString() + u' ' + d.fieldByName(S("Rezept_ID")).asString();
        return list;
    }

    PresetDialogs dialogs;
    QWidget area;
    TZorvDevFrameManager manager;
};

TEST_F(ServicesOverviewTest, OneRowPerServiceOfTheActiveCustomers)
{
    auto* frame = open();
    ASSERT_TRUE(frame);
    // The start shows the letter "A".
    EXPECT_EQ(frame->FilterTabSet()->SelectedCaption(), S("A"));
    // The order counts here: RR00000001 comes before FR00000002. RR00000005 is missing because it
    // has no issue date.
    EXPECT_EQ(rows(frame),
              (QStringList{S("KN00000001 RR00000001"), S("KN00000001 FR00000002"), S("KN00000001 VG00000001")}));
    // Three services of one customer: one band, name and address on the first row only.
    EXPECT_EQ(frame->BandCustomers(), QSet<QString>{S("KN00000001")});
    ASSERT_EQ(frame->RowLooks().size(), 3u);
    EXPECT_TRUE(frame->RowLooks()[0].customerText);
    EXPECT_FALSE(frame->RowLooks()[1].customerText || frame->RowLooks()[2].customerText);

    Dataset& list = frame->ADOQuery_Liste();
    ASSERT_TRUE(list.locate(S("Rezept_ID"), S("VG00000001")));
    EXPECT_EQ(list.fieldByName(S("Kunde")).asString(), S("Arnold, Albert"));
    EXPECT_EQ(list.fieldByName(S("Nachname")).asString(), S("Arnold"));
    EXPECT_EQ(list.fieldByName(S("AnredeBrief")).asString(), S("Sehr geehrter Herr"));
    EXPECT_EQ(list.fieldByName(S("Leistungsart")).asString(), S("Studio 12 Monate"));
    EXPECT_EQ(list.fieldByName(S("Dienstleister")).asString(), S("Movanta Gesundheitsstudio"));
    EXPECT_EQ(list.fieldByName(S("Telefon")).asString(), S("030 111, 030 222"));
    EXPECT_EQ(list.fieldByName(S("EMail")).asString(), S("albert@example.org"));
    ASSERT_TRUE(list.locate(S("Rezept_ID"), S("FR00000002")));
    // FR00000002 was saved with ik 2, so the name of the second entry appears although both share
    // one number.
    EXPECT_EQ(list.fieldByName(S("Dienstleister")).asString(), S("Funktionstraining Mitte"));

    // Every letter: Müller's paused contract joins; the finished ones only on request; Engel never.
    allLetters(frame);
    EXPECT_EQ(rows(frame).filter(S("KN00000002")), QStringList{S("KN00000002 VG00000002")});
    frame->CheckBox_Abgeschlossen()->setChecked(true);
    // Sorted because only the set of services matters here, not their order within the customer.
    QStringList mueller = rows(frame).filter(S("KN00000002"));
    mueller.sort();
    EXPECT_EQ(mueller,
              (QStringList{S("KN00000002 RR00000003"), S("KN00000002 VG00000002"), S("KN00000002 VG00000003")}));
    EXPECT_TRUE(rows(frame).filter(S("KN00000003")).isEmpty());
    // Müller is the second customer in the list and so gets no band, however many rows are shown.
    EXPECT_EQ(frame->BandCustomers(), QSet<QString>{S("KN00000001")});

    // A finished service is not opened.
    ASSERT_TRUE(list.locate(S("Rezept_ID"), S("RR00000003")));
    frame->Action_LeistungOeffnen()->trigger();
    EXPECT_TRUE(dialogs.wasShown(S("Diese Leistung ist abgeschlossen und kann nicht mehr geöffnet werden!")));

    // A search looks in names, numbers and places, whatever letter was chosen.
    frame->Edit_Suchen()->setText(S("bergdorf"));
    frame->Action_Search()->trigger();
    EXPECT_EQ(frame->FilterTabSet()->SelectedCaption(), S(" Alle "));
    EXPECT_EQ(rows(frame).filter(S("KN00000001")), QStringList());
    EXPECT_FALSE(rows(frame).isEmpty());
    // A backslash is searched as it was typed.
    db().execute(S("UPDATE tab_kunden SET Name_2 = 'Arnold\\\\' WHERE Kunden_ID = 'KN00000001' AND StandortID = 1"));
    frame->Edit_Suchen()->setText(S("nold\\"));
    frame->Action_Search()->trigger();
    // All three services of Arnold match, since the search hits the customer's name and not a
    // single service.
    EXPECT_EQ(rows(frame).filter(S("KN00000001")).size(), 3);
}

// The three filters form a chain: the kind "contract" unlocks the providers, and a chosen provider
// unlocks that provider's models. Going back to another kind resets both.
TEST_F(ServicesOverviewTest, TheContractFiltersListProvidersAndTheirModels)
{
    auto* frame = open();
    allLetters(frame);
    QComboBox* kinds = frame->DBLookupComboBox_Leistungsart();
    QComboBox* providers = frame->DBLookupComboBox_Dienstleister();
    QComboBox* models = frame->DBLookupComboBox_Vertragsmodell();
    EXPECT_FALSE(providers->isEnabled());
    EXPECT_FALSE(models->isEnabled());

    choose(kinds, "6");
    // Key 6 is the kind for contracts. VG00000003 is missing because finished services are still
    // hidden.
    EXPECT_EQ(rows(frame), (QStringList{S("KN00000001 VG00000001"), S("KN00000002 VG00000002")}));
    ASSERT_TRUE(providers->isEnabled());
    // Two providers plus the first entry, which stands for no choice. For the same reason the
    // models start at index 1 below.
    EXPECT_EQ(providers->count(), 3);
    EXPECT_FALSE(models->isEnabled());

    choose(providers, "DL00000002");
    EXPECT_EQ(rows(frame), QStringList{S("KN00000002 VG00000002")});
    ASSERT_TRUE(models->isEnabled());
    EXPECT_EQ(models->itemText(1), S("Aqua 6 Monate"));
    EXPECT_EQ(models->itemText(2), S("Aqua Zehnerkarte"));
    choose(models, "VM00000003");
    // VG00000003 is the only contract of this model and it is finished, so nothing is left to list
    // or to show in the details.
    EXPECT_TRUE(rows(frame).isEmpty());
    // isVisibleTo asks whether the panel would show if the frame did. The window is never shown in
    // this test, so isVisible would be false in any case.
    EXPECT_FALSE(frame->ZorvDevChevronPanel_Kundendetails()->isVisibleTo(frame));

    // Back to every kind: the provider list has nothing but its first entry, and its choice falls back.
    choose(kinds, "0");
    // The stored filter values must fall back too, not just the boxes; otherwise the provider
    // chosen before would go on narrowing the list.
    EXPECT_EQ(frame->ClientDataSet_Filter().fieldByName(S("DLID")).asString(), S("DLNULLITEM"));
    EXPECT_EQ(frame->ClientDataSet_Filter().fieldByName(S("VMID")).asString(), S("VMNULLITEM"));
    EXPECT_FALSE(providers->isEnabled());
    // Physiotherapy and occupational therapy are not in this list.
    choose(kinds, "3");
    EXPECT_TRUE(rows(frame).isEmpty());
}

TEST_F(ServicesOverviewTest, TheDetailsFollowTheSelectedService)
{
    const Rows rows(db());
    // One visit a week: the first on 15.01.2024, the 26th on 08.01.2024 plus 182 days, which is
    // 08.07.2024.
    for (int i = 1; i <= 26; ++i) {
        rows.visit(RecordId("BV", i), "FR00000002", QDateTime(D("2024-01-08").addDays(7 * i), QTime(10, 0)))
            .leistung(2)
            .insert();
    }
    // A later visit on the same prescription but for another kind of service. It must count
    // neither as a used unit (4 left, not 3) nor as the last visit (08.07.2024, not 01.12.2024).
    rows.visit("BV00000099", "FR00000002", "2024-12-01 10:00:00").leistung(1).insert();
    auto* frame = open();
    ASSERT_TRUE(frame->ADOQuery_Liste().locate(S("Rezept_ID"), S("FR00000002")));
    // The details are queried only while the panel is open, so moving through a collapsed list
    // costs no extra statement.
    EXPECT_FALSE(frame->ADOQuery_Details().active()) << "collapsed at the start";
    frame->ZorvDevChevronPanel_Kundendetails()->SetExpanded(true);
    // No event loop runs in the test, so events posted by the expansion are delivered here before
    // the results are read.
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(frame->ADOQuery_Details().active());
    EXPECT_EQ(frame->DetailValue(3)->text(), S("4 von 30"));
    EXPECT_EQ(frame->DetailValue(2)->text(), S("08.07.2024"));
    EXPECT_EQ(frame->DetailValue(4)->text(), S("(keine KVK-Daten)"));
    // The address, a blank line, then one line per contact with tabs between kind, value, private
    // or business, and remark. A contact without a remark ends after the third part.
    EXPECT_EQ(frame->Memo_Kontakt()->toPlainText(),
              S("Schulstraße 4\n12345 Altstadt\n\nTelefon \t030 111 \t(privat) \tabends\nTelefon \t030 222 \t"
                "(geschäftl.)\nE-Mail / Internet \talbert@example.org \t(privat)"));
    EXPECT_EQ(frame->ZorvDevChevronPanel_Kundendetails()->Caption(),
              S("Arnold, Albert -  Funktionstraining vom 08.01.2024 "));

    // Another row, other details; collapsing closes them.
    ASSERT_TRUE(frame->ADOQuery_Liste().locate(S("Rezept_ID"), S("VG00000001")));
    EXPECT_EQ(frame->DetailValue(0)->text(), S("Vertrag \"Studio 12 Monate\" von Movanta Gesundheitsstudio"));
    EXPECT_EQ(frame->DetailValue(1)->text(), S("seit  01.03.2024"));
    // Contracts have no units, so this line is hidden, as in the rules test.
    EXPECT_FALSE(frame->DetailValue(3)->isVisibleTo(frame));
    // A customer without contacts: the address alone.
    allLetters(frame);
    ASSERT_TRUE(frame->ADOQuery_Liste().locate(S("Rezept_ID"), S("VG00000002")));
    EXPECT_EQ(frame->Memo_Kontakt()->toPlainText(), S("Chausseestraße 12\n12399 Bergdorf\n\n"));
    EXPECT_EQ(frame->DetailValue(1)->text(), S("seit  01.03.2024  (pausiert)"));
    frame->ZorvDevChevronPanel_Kundendetails()->SetExpanded(false);
    EXPECT_FALSE(frame->ADOQuery_Details().active());
}

// An open prescription's validity turns red by the workstation's date, whatever the server says.
TEST_F(ServicesOverviewTest, TheValidityTurnsRedByTheWorkstationsDate)
{
    auto* frame = open();
    frame->ZorvDevChevronPanel_Kundendetails()->SetExpanded(true);
    // RR00000001 is valid up to 07.01.2025.
    const struct {
        const char* server;
        const char* workstation;
        bool red;
    } cases[] = {{"2024-06-15", "2025-02-01", true}, {"2025-02-01", "2024-06-15", false}};
    for (const auto& c : cases) {
        setClock(QDateTime(D(c.server), QTime(10, 0)));
        // The function holds a reference to c, which lives only as long as this pass of the loop.
        // The next pass replaces it, and the reset after the loop removes the last one.
        SetWorkstationClock([&c] { return QDateTime(D(c.workstation), QTime(10, 0)); });
        // Stepping to another row first makes the next locate a real change of row, so the details
        // are worked out again under the new clocks.
        ASSERT_TRUE(frame->ADOQuery_Liste().locate(S("Rezept_ID"), S("VG00000001")));
        ASSERT_TRUE(frame->ADOQuery_Liste().locate(S("Rezept_ID"), S("RR00000001")));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(frame->DetailValue(1)->styleSheet().contains(QColor(Qt::red).name()), c.red) << c.workstation;
    }
    // The workstation clock is set outside the fixture object; an empty function takes the test's
    // own clock away again.
    SetWorkstationClock({});
}

// The current row stays readable while the focus is elsewhere, in a band row as in a plain one.
TEST_F(ServicesOverviewTest, TheCurrentRowStaysReadableWithoutTheFocus)
{
    auto* frame = open();
    area.resize(1400, 700);
    // Focus and painting need a window that is really on screen, so nothing further is checked
    // before it has settled.
    ASSERT_TRUE(ShowSettled(area));
    TZorvDevDbGrid* grid = frame->ZorvDevDbGrid_Masterdata();
    allLetters(frame);
    // The first service belongs to Arnold, whose rows have the band, the second to Müller, whose
    // rows are plain.
    for (const char* id : {"FR00000002", "VG00000002"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(frame->ADOQuery_Liste().locate(S("Rezept_ID"), S(id)));
        // The search box takes the focus from the grid, so the current row is painted in its
        // unfocused colours. The next line makes sure that this really happened.
        frame->Edit_Suchen()->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), frame->Edit_Suchen());
        const int column = grid->Columns().FindByField(S("Leistungsart"))->Index();
        // The column is looked up by field, as its position in the grid may change. Leistungsart
        // has text in both rows; an empty cell would have no contrast to measure.
        const QModelIndex cell = grid->model()->index(grid->currentIndex().row(), column);
        // The viewport is grabbed, not the whole grid, because visualRect gives its coordinates
        // relative to the viewport.
        const QImage picture = grid->viewport()->grab().toImage();
        // Cuts off the edge of the cell, so that a grid line or focus frame is not taken for the
        // text that stands out most.
        const QRect rect = grid->visualRect(cell).adjusted(1, 1, -2, -2);
        ASSERT_FALSE(rect.isEmpty());
        EXPECT_GE(TextContrast(picture, rect), 3.0);
    }
}

// The receipt number of a prescription is printed by the dialog the prescriptions area installs.
TEST_F(ServicesOverviewTest, TheReceiptNumberGoesToTheInstalledPrintDialog)
{
    // Stands in for the real dialog and notes each call as "number location" instead of printing.
    struct Recording : ReceiptNumberPrintDialog {
        void ShowBelegnummerDruck(QWidget*, const QString& rezeptId, int standort) override
        {
            shown << rezeptId + u' ' + QString::number(standort);
        }
        QStringList shown;
    } recording;
    // The installed dialog is shared by the whole program. It is remembered here and put back at
    // the end, because recording lives only as long as this test.
    ReceiptNumberPrintDialog* const installed = ReceiptNumberPrintDialog::Installed();
    ReceiptNumberPrintDialog::Install(nullptr);
    auto* frame = open();
    Dataset& list = frame->ADOQuery_Liste();
    ASSERT_TRUE(list.locate(S("Rezept_ID"), S("FR00000002")));
    EXPECT_FALSE(frame->Action_Belegnummer()->isEnabled()) << "no dialog installed";

    ReceiptNumberPrintDialog::Install(&recording);
    // Installing a dialog is followed by a move to another row, and the action's state is read
    // after that move.
    ASSERT_TRUE(list.locate(S("Rezept_ID"), S("RR00000001")));
    ASSERT_TRUE(frame->Action_Belegnummer()->isEnabled());
    frame->Action_Belegnummer()->trigger();
    ASSERT_TRUE(list.locate(S("Rezept_ID"), S("VG00000001")));
    EXPECT_FALSE(frame->Action_Belegnummer()->isEnabled()) << "contracts have no receipt number";
    // A disabled QAction ignores trigger(), so this adds nothing to the record and the list below
    // still has a single entry.
    frame->Action_Belegnummer()->trigger();
    ReceiptNumberPrintDialog::Install(installed);
    EXPECT_EQ(recording.shown, QStringList{S("RR00000001 1")});
}

} // namespace
