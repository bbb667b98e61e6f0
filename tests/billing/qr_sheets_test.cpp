// The QR sheets of a billing run: every code read back from the PDF by an independent decoder,
// pages of six, the document's values per prescription, and the ways a print stops.
#include <QAction>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "billing/qr/qr_code_print_dialog.h"
#include "components/qr/qr_encoder.h"
#include "data/dataset/ado_components.h"
#include "reports/engine/report_output.h"
#include "reports/run/zorv_dev_report.h"
#include "runs_list_fixture.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"

namespace {

// Resolution the sheets are read back at.
constexpr int kSheetDpi = 300;

// Seven prescriptions billed in the run of 14.06.2024, by customer: Albers, Berger (no BSNR),
// Fuchs, Graf, Hahn, Müller (two visits in the billed period besides others) and Zander
// (functional training, one visit).
class QrSheets : public BillingRunDb {
protected:
    // The base fixture goes first, because the rows added here need its database and Müller's
    // prescription RR00000001, which is not among the people listed below. The preview handler and
    // the preset dialogs come last, once the data is complete.
    void SetUp() override
    {
        BillingRunDb::SetUp();
        db().execute(S("DELETE FROM tab_rezepte_ar"));
        const Rows rows(db());
        // The fees make the amounts checked later: Müller's two visits at 12.50 give 25.00, and
        // Zander's single visit gives 15.40.
        rows.rehaFee(1, 604503, "2023-01-01", "Rehasport").worth("12.50", 1250).insert();
        rows.rehaFee(1, 704505, "2023-01-01", "Funktionstraining").worth("15.40", 1540).insert();
        const struct {
            const char* id;
            const char* vorname;
            const char* familienname;
        } people[] = {{"2", "Bernd", "Albers"}, {"3", "Clara", "Zander"}, {"4", "Dora", "Berger"},
                      {"5", "Emil", "Fuchs"},   {"6", "Frieda", "Graf"},  {"7", "Gustav", "Hahn"}};
        // One digit ties a person's rows together: "3" gives KN00000003, KV00000003 and
        // RR00000003, all for Zander. The prescription ids therefore do not follow the order by
        // customer name.
        for (const auto& p : people) {
            const QString kunde = S("KN0000000") + S(p.id);
            const QString kvk = S("KV0000000") + S(p.id);
            person(qPrintable(kunde), qPrintable(kvk), p.vorname, p.familienname);
            prescription(qPrintable(S("RR0000000") + S(p.id)), qPrintable(kunde), qPrintable(kvk)).insert();
        }
        db().execute(S("UPDATE tab_kunden SET Geburtsdatum='1958-03-07'"));
        // Without a WHERE this sets all prescriptions at once: RR00000003 becomes functional
        // training, the others rehabilitation sport, and RR00000004 loses its BSNR while the rest
        // keep theirs.
        db().execute(S("UPDATE tab_rezepte SET RehaPosNr=IF(Rezept_ID='RR00000003','704505','604503'),"
                       "BSNR=IF(Rezept_ID='RR00000004','',BSNR)"));
        // Müller: billed up to February before; of her visits only two lie in this run's period.
        billed("RR00000001", "2024-02-29", "2024-03-01 09:00:00", "05000000");
        // Of Müller's visits, the one of 20 February falls under the earlier billing up to 29
        // February, and the one of 3 June lies after 31 May. The April visit carries an extra 1
        // and is not expected in the code either. That leaves 5 March and 10 May.
        rows.visits({{"BV00000001", "RR00000001", "2024-02-20 10:00:00"},
                     {"BV00000002", "RR00000001", "2024-03-05 10:00:00"},
                     {"BV00000003", "RR00000001", "2024-04-09 18:15:00", 1},
                     {"BV00000004", "RR00000001", "2024-05-10 10:30:00"},
                     {"BV00000005", "RR00000001", "2024-06-03 10:00:00"},
                     {"BV00000006", "RR00000003", "2024-05-20 10:00:00"}});
        // All seven share the period end and the run time to the second, and that time is what
        // openRun passes to the dialog. The last digit keeps the numbers apart, from 05000011 to
        // 05000017.
        for (int id = 1; id <= 7; ++id)
            billed(qPrintable(S("RR0000000%1").arg(id)), "2024-05-31", "2024-06-14 09:30:15",
                   qPrintable(S("0500001%1").arg(id)));
        // Takes the place of the preview, so a print needs no user: it counts the call and leaves
        // the sheets as a PDF for the decoder.
        ZorvDevReport::SetPreviewHandler([this](ZorvDevReport&, const PreparedReport& prepared) {
            ++previews;
            WriteReportPdf(prepared, pdf());
        });
        dialogs = std::make_unique<PresetDialogs>();
    }
    // Undoes what outlives a single test. The preview handler holds this fixture's pointer and
    // must be gone before the fixture is, and the encoder may have been left unusable by the last
    // case of the stopping test.
    void TearDown() override
    {
        dialogs.reset();
        ZorvDevReport::SetPreviewHandler({});
        QRCodeEncoder().SetUsable(true);
        BillingRunDb::TearDown();
    }
    // Shared by the preview handler, which writes the file, and the helpers that read it back. A
    // further print in the same test goes to the same path.
    QString pdf() const { return folder.filePath(S("codes.pdf")); }
    // The time has to match the run time given to billed() in SetUp, or the list would not show
    // the seven prescriptions. The IK and the description turn up again in the printed text.
    static std::unique_ptr<TForm_DLG_QRCodePrint> openRun()
    {
        auto dialog = std::make_unique<TForm_DLG_QRCodePrint>();
        dialog->SetBillingRun(S("2024-06-14 09:30:15"), S("260000011"), S("Reha-Sport Köln"));
        return dialog;
    }
    // Row numbers start at 1, and ToggleRow works on the current record, so the cursor has to be
    // moved first.
    static void untick(TForm_DLG_QRCodePrint& dialog, int row)
    {
        dialog.ADOQuery_QRCode_Print().setRecNo(row);
        dialog.ToggleRow();
    }
    // What the decoder reads at each of the six places of every page; empty for an empty place.
    std::vector<std::vector<QByteArray>> readSheets() const
    {
        // pdftoppm writes one PNG per page, with names beginning with "page". Sorting by name
        // gives page order, and the cut-outs named "place" do not match the filter.
        QProcess render;
        render.start(S("pdftoppm"),
                     {S("-r"), QString::number(kSheetDpi), S("-gray"), S("-png"), pdf(), folder.filePath(S("page"))});
        // This is also false when the program could not be started, so a missing tool shows up
        // here and not just as an empty list of pages.
        EXPECT_TRUE(render.waitForFinished(120000));
        std::vector<std::vector<QByteArray>> pages;
        QStringList files = QDir(folder.path()).entryList({S("page*.png")}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            const QImage page(folder.filePath(file));
            pages.emplace_back();
            // Six entries are added for a page even where places are empty, so pages[page][place]
            // can be indexed without a further check.
            for (int place = 0; place < 6; ++place)
                pages.back().push_back(decodePlace(page, place));
        }
        return pages;
    }
    QByteArray decodePlace(const QImage& page, int place) const
    {
        // The picture of place n: 10 mm margin, 92 units of page header, then its cell.
        const double unit = kSheetDpi / 96.0;
        // The layout counts 96 units to the inch, so 10 mm are about 37.8 units, and one unit is
        // 3.125 pixels at 300 dpi.
        const double margin = 10 / 25.4 * 96;
        // Places run left to right in two columns, then down three rows. Place 3 is column 1, row
        // 1: left is 37.8 + 364 + 4 - 12 = 393.8 units or pixel 1231, top is 37.8 + 92 + 24 + 308
        // - 12 = 449.8 units or pixel 1406. Subtracting 12 starts the cut-out a little outside the
        // picture.
        const double left = margin + (place % 2) * 364 + 4 - 12;
        const double top = margin + 92 + 24 + (place / 2) * 308 - 12;
        const QRect cell(qRound(left * unit), qRound(top * unit), qRound(250 * unit), qRound(250 * unit));
        // The next page reuses these names. That does no harm, because zbarimg has finished with
        // the file before the following cut-out is saved.
        const QString path = folder.filePath(S("place%1.png").arg(place));
        EXPECT_TRUE(page.copy(cell).save(path));
        QProcess zbar;
        zbar.start(S("zbarimg"), {S("--raw"), S("-q"), path});
        EXPECT_TRUE(zbar.waitForFinished(60000));
        // With no symbol in the cut-out there is no output, so the empty result stands for an
        // empty place. For this reason the exit code is not consulted.
        QByteArray bytes = zbar.readAllStandardOutput();
        // One character at most is removed: the document ends with a line end of its own, which
        // has to stay for the comparison byte for byte.
        if (bytes.endsWith('\n'))
            bytes.chop(1); // zbarimg's own line end after the symbol
        return bytes;
    }
    // The final "-" sends the text to standard output. If the tool fails the text is empty, and
    // the callers' contains() checks fail on it.
    static QString pdfText(const QString& file)
    {
        QProcess tool;
        tool.start(S("pdftotext"), {S("-layout"), file, S("-")});
        tool.waitForFinished(30000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
    // Finds the first element of that name which holds plain text, since the pattern stops at the
    // next "<". FullName would thus give the customer and not the doctor. A missing element gives
    // an empty string.
    static QString element(const QByteArray& code, const char* name)
    {
        const QRegularExpression pattern(S("<%1>([^<]*)</%1>").arg(S(name)));
        return pattern.match(QString::fromUtf8(code)).captured(1);
    }

    QTemporaryDir folder;
    // Stays 0 when a print stops before its preview, which is how the stopping test tells the two
    // outcomes apart.
    int previews = 0;
    // Held by pointer so that SetUp can create it after the data and TearDown can release it
    // before the base fixture closes down.
    std::unique_ptr<PresetDialogs> dialogs;
};

// Checks one print in three ways: the readable text of the sheets, one code in full, and selected
// elements of all seven codes.
TEST_F(QrSheets, EveryCodeOfTheSheetsCarriesTheIndentedDocumentByteForByte)
{
    const auto dialog = openRun();
    ASSERT_EQ(dialog->ADOQuery_QRCode_Print().recordCount(), 7);
    dialog->PrintCodes();
    ASSERT_EQ(previews, 1);
    const QString text = pdfText(pdf());
    EXPECT_TRUE(text.contains(S("Seite 1 von 2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("Seite 2 von 2")));
    EXPECT_TRUE(text.contains(S("Reha-Sport Köln")));
    EXPECT_TRUE(text.contains(S("260000011")));
    EXPECT_TRUE(text.contains(S("2024-06-14 09:30:15")));
    // The sheet shows Müller's amount in German notation with two decimals, while the code carries
    // the same sum as a bare 25.
    EXPECT_TRUE(text.contains(S("25,00 EUR"))) << text.toStdString();

    const auto pages = readSheets();
    // Seven codes at six to a page need two pages. The assertion stops the test here, as the lines
    // below index into both.
    ASSERT_EQ(pages.size(), 2U);
    // Müller's code, sixth by customer: written out here as the consumer reads it.
    const QByteArray mueller = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                 "<Act>\n"
                                                 "  <ActType>13</ActType>\n"
                                                 "  <Options>\n"
                                                 "    <Freed>false</Freed>\n"
                                                 "    <Bvg>false</Bvg>\n"
                                                 "    <Accident>false</Accident>\n"
                                                 "    <FollowUp>false</FollowUp>\n"
                                                 "    <Unusual>false</Unusual>\n"
                                                 "    <GroupTherapy>true</GroupTherapy>\n"
                                                 "    <HomeVisit>false</HomeVisit>\n"
                                                 "    <TherapyReport>false</TherapyReport>\n"
                                                 "    <Continuation>false</Continuation>\n"
                                                 "    <PreCheck>false</PreCheck>\n"
                                                 "    <Splint>false</Splint>\n"
                                                 "    <Consulting>false</Consulting>\n"
                                                 "    <MedicalExam>false</MedicalExam>\n"
                                                 "  </Options>\n"
                                                 "  <SubscribedAt>2024-01-10</SubscribedAt>\n"
                                                 "  <ValidFrom>2024-01-15</ValidFrom>\n"
                                                 "  <ValidTo>2025-12-31</ValidTo>\n"
                                                 "  <HealthInsurance>101234567</HealthInsurance>\n"
                                                 "  <Customer>\n"
                                                 "    <Code>A123456789</Code>\n"
                                                 "    <FullName>Müller, Anna</FullName>\n"
                                                 "    <BirthDate>1958-03-07</BirthDate>\n"
                                                 "    <Status>1</Status>\n"
                                                 "    <RegionalStatus>8</RegionalStatus>\n"
                                                 "  </Customer>\n"
                                                 "  <Doctor>\n"
                                                 "    <Code>123456701</Code>\n"
                                                 "    <WorkingPlaceNumber>011234500</WorkingPlaceNumber>\n"
                                                 "    <FullName>-</FullName>\n"
                                                 "  </Doctor>\n"
                                                 "  <PrescriptionItems>\n"
                                                 "    <PrescriptionItem>\n"
                                                 "      <PrescriptionItemType>201</PrescriptionItemType>\n"
                                                 "      <RemedyType>RS</RemedyType>\n"
                                                 "      <RemedyPosition>604503</RemedyPosition>\n"
                                                 "      <NumberOfTherapies>2</NumberOfTherapies>\n"
                                                 "      <NumberOfTherapiesPerWeek>1</NumberOfTherapiesPerWeek>\n"
                                                 "      <Therapies>\n"
                                                 "        <Therapy>\n"
                                                 "          <Start>2024-03-05T10:00:00</Start>\n"
                                                 "        </Therapy>\n"
                                                 "        <Therapy>\n"
                                                 "          <Start>2024-05-10T10:30:00</Start>\n"
                                                 "        </Therapy>\n"
                                                 "      </Therapies>\n"
                                                 "    </PrescriptionItem>\n"
                                                 "  </PrescriptionItems>\n"
                                                 "  <Price>25</Price>\n"
                                                 "  <Application>Movanta®</Application>\n"
                                                 "  <Reference>RR0000000120240614093015</Reference>\n"
                                                 "  <Praxis>\n"
                                                 "    <IK>260000011</IK>\n"
                                                 "    <Profession>61</Profession>\n"
                                                 "    <Region>12</Region>\n"
                                                 "    <Address>\n"
                                                 "      <Street>-</Street>\n"
                                                 "      <City>-</City>\n"
                                                 "      <PostalCode>-</PostalCode>\n"
                                                 "    </Address>\n"
                                                 "  </Praxis>\n"
                                                 "</Act>\n");
    // Compares bytes, so indentation, line ends and the UTF-8 form of "ü" and "®" count as well.
    // The two start times are the visits left over from SetUp, the price is 2 x 12.50, and the
    // reference is the prescription id followed by the digits of the run time.
    EXPECT_EQ(pages[0][5], mueller);
    // By customer: Albers, Berger, Fuchs, Graf, Hahn, Müller | Zander.
    const struct {
        int page;
        int place;
        const char* reference;
        // Type and profession follow the position: 604503 gives 13 and 61, Zander's 704505 gives
        // 14 and 62.
        const char* actType;
        const char* profession;
        // Berger's prescription has an empty BSNR, for which the code is expected to carry
        // 999999999.
        const char* workingPlace;
        // Trailing zeros are dropped, so 15.40 reads 15.4. Prescriptions without a visit in the
        // period are still coded, with a price of 0.
        const char* price;
    } codes[] = {
        {0, 0, "RR00000002", "13", "61", "011234500", "0"},    {0, 1, "RR00000004", "13", "61", "999999999", "0"},
        {0, 2, "RR00000005", "13", "61", "011234500", "0"},    {0, 3, "RR00000006", "13", "61", "011234500", "0"},
        {0, 4, "RR00000007", "13", "61", "011234500", "0"},    {0, 5, "RR00000001", "13", "61", "011234500", "25"},
        {1, 0, "RR00000003", "14", "62", "011234500", "15.4"},
    };
    for (const auto& c : codes) {
        SCOPED_TRACE(c.reference);
        const QByteArray code = pages[c.page][c.place];
        // Each code is the indented document as it stands: indenting it again changes nothing.
        EXPECT_EQ(QrEncoder::CodeBytes(QString::fromUtf8(code)), code);
        EXPECT_EQ(element(code, "Reference"), S(c.reference) + S("20240614093015"));
        EXPECT_EQ(element(code, "ActType"), S(c.actType));
        EXPECT_EQ(element(code, "Profession"), S(c.profession));
        EXPECT_EQ(element(code, "WorkingPlaceNumber"), S(c.workingPlace));
        EXPECT_EQ(element(code, "Price"), S(c.price));
    }
    // Zander is alone on the second page, so its other five places must decode to nothing.
    for (int place = 1; place < 6; ++place)
        EXPECT_TRUE(pages[1][place].isEmpty()) << place;
    EXPECT_EQ(element(pages[1][0], "RemedyType"), S("FT"));
}

// Codes of every size read back at 300 dots per inch: from the smallest (one visit) to the largest
// one symbol holds (fifteen).
TEST_F(QrSheets, CodesOfOneToFifteenVisitsReadBack)
{
    // By customer: Albers, Berger, Fuchs, Graf, Hahn, Müller (her two visits) | Zander (her one).
    const struct {
        int page;
        int place;
        const char* reference;
        int added; // weekly visits in the period
        // What the code should hold in the end. Müller and Zander get no added visits and keep the
        // two and the one from SetUp.
        int therapies;
    } codes[] = {{0, 0, "RR00000002", 1, 1},   {0, 1, "RR00000004", 11, 11}, {0, 2, "RR00000005", 15, 15},
                 {0, 3, "RR00000006", 12, 12}, {0, 4, "RR00000007", 14, 14}, {0, 5, "RR00000001", 0, 2},
                 {1, 0, "RR00000003", 0, 1}};
    // Counts on across the prescriptions, so the ids from BV20000001 upwards stay unique and clear
    // of the BV0 ids of SetUp.
    int visit = 0;
    for (const auto& c : codes) {
        // Weekly steps from 6 February put the fifteenth visit on 14 May, still before the period
        // ends on 31 May. February counts here because SetUp gives these prescriptions no earlier
        // billing, unlike Müller's.
        for (int i = 0; i < c.added; ++i)
            Rows(db())
                .visit(S("BV2%1").arg(++visit, 7, 10, QLatin1Char('0')), S(c.reference),
                       QDateTime(QDate(2024, 2, 6).addDays(7 * i), QTime(9, 0)))
                .leistung(2)
                .insert();
    }
    const auto dialog = openRun();
    dialog->PrintCodes();
    ASSERT_EQ(previews, 1);
    const auto pages = readSheets();
    ASSERT_EQ(pages.size(), 2U);
    for (const auto& c : codes) {
        SCOPED_TRACE(c.reference);
        const QByteArray code = pages[c.page][c.place];
        EXPECT_EQ(element(code, "Reference"), S(c.reference) + S("20240614093015"));
        // The angle brackets matter: without them GroupTherapy and TherapyReport would be counted
        // too.
        EXPECT_EQ(QString::fromUtf8(code).count(S("<Therapy>")), c.therapies);
    }
}

// Looks at the dataset behind the sheets instead of the PDF. One record stands for one page, and
// the fields of its six places end in _1 to _6.
TEST_F(QrSheets, UntickedRowsKeepTheirNumbersAndSixCodesFillOnePage)
{
    const auto dialog = openRun();
    // Row 2 is Berger, second by customer name. Leaving her out brings the seven codes down to one
    // full page.
    untick(*dialog, 2);
    Dataset& print = dialog->ClientDataSet_QRCode_Print();
    dialog->PrintCodes();
    ASSERT_EQ(print.recordCount(), 1);
    print.first();
    EXPECT_EQ(print.fieldByName(S("CurrentPage")).asString(), S("Seite 1 von 1"));
    QStringList numbers;
    QStringList customers;
    for (int place = 1; place <= 6; ++place) {
        numbers << print.fieldByName(S("Lfd_Nr_%1").arg(place)).asString();
        customers << print.fieldByName(S("Kunde_%1").arg(place)).asString();
    }
    // The number 2 is missing because the numbers belong to the rows of the list, while the places
    // close up: Zander keeps number 7 but moves to place 6 of the first page.
    EXPECT_EQ(numbers, (QStringList{S("1"), S("3"), S("4"), S("5"), S("6"), S("7")}));
    EXPECT_EQ(customers.first(), S("Albers, Bernd"));
    EXPECT_EQ(customers.last(), S("Zander, Clara"));
    print.setRecNo(1);
    // With Berger gone Müller stands at place 5, so her sum is in AB_5, and Zander's position is
    // in HM_6.
    EXPECT_EQ(print.fieldByName(S("AB_5")).asMoney(), Money::fromCents(2500));
    EXPECT_EQ(print.fieldByName(S("HM_6")).asInteger(), 704505);
    EXPECT_EQ(print.fieldByName(S("AD_1")).asDate(), QDate(2024, 1, 10));
    // One stage alone: Müller's two visits of the period and their fees.
    const TForm_DLG_QRCodePrint::BilledVisits mueller =
        TForm_DLG_QRCodePrint::OpenBilledVisits(S("RR00000001"), 1, QDate(2024, 5, 31), kRunTime);
    // The visits of 20 February, 9 April and 3 June must all be missing, and the remaining two
    // come in order of time.
    EXPECT_EQ(mueller.dates, (QList<QDateTime>{QDateTime(QDate(2024, 3, 5), QTime(10, 0)),
                                               QDateTime(QDate(2024, 5, 10), QTime(10, 30))}));
    EXPECT_EQ(mueller.sum, Money::fromCents(2500));
}

// Fuchs is third in the list, and what is wrong with his prescription stops the whole print: the
// others could be coded, but no preview appears.
TEST_F(QrSheets, APrintStopsWithTheMessageOfWhatCannotBeCoded)
{
    // Forty visits in the period make a text beyond one symbol.
    for (int i = 0; i < 40; ++i)
        Rows(db())
            .visit(S("BV1%1").arg(i, 7, 10, QLatin1Char('0')), S("RR00000005"),
                   QDateTime(QDate(2024, 3, 1).addDays(i), QTime(9, 0)))
            .leistung(2)
            .insert();
    // The forty visits remain for all three cases. The second still reports the position and not
    // the size, so the position is judged first. The third expects no message at all when the
    // encoder is not usable.
    const struct {
        const char* position; // of Fuchs's prescription
        bool usable;
        const char* message; // null: none
    } cases[] = {
        {"604503", true, "QR-Code zu groß: Fuchs, Emil"},
        {"604505", true, "Keine gültige Rehasport-Position: 604505"},
        {"604503", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // Set again for each case, because the third needs the valid position back after the
        // second changed it.
        db().execute(S("UPDATE tab_rezepte SET RehaPosNr='%1' WHERE Rezept_ID='RR00000005'").arg(S(c.position)));
        QRCodeEncoder().SetUsable(c.usable);
        // Drops the messages of the case before, so the count below belongs to this one.
        dialogs->clear();
        const auto dialog = openRun();
        // The dialog has to be visible first, or the later check that the print closed it would
        // pass without proving anything.
        dialog->show();
        // The button runs the print at the screen boundary, which shows what stopped it.
        dialog->findChild<QPushButton*>(S("Button_PrintPreview"))->click();
        EXPECT_EQ(previews, 0);
        EXPECT_FALSE(dialog->isVisible());
        // An assertion, because front() below needs an entry to exist.
        ASSERT_EQ(dialogs->shown().size(), c.message ? 1U : 0U);
        if (c.message) {
            EXPECT_EQ(dialogs->shown().front().text, S(c.message));
        }
    }
}

// Clicking the same title turns the direction each time, and a click on another title starts that
// column ascending.
TEST_F(QrSheets, TitleClicksTurnTheOrder)
{
    const auto dialog = openRun();
    Dataset& list = dialog->ADOQuery_QRCode_Print();
    // Moves to the first record on each call, so the answer reflects the order after the latest
    // click and not where the cursor was left.
    const auto first = [&list] {
        list.first();
        return list.fieldByName(S("Kunde")).asString();
    };
    EXPECT_EQ(first(), S("Albers, Bernd"));
    // The list opens ascending by customer, so the first click already turns it to descending.
    const char* expected[] = {"Zander, Clara", "Albers, Bernd", "Zander, Clara"};
    for (const char* kunde : expected) {
        dialog->ZorvDevDbGrid_QRCode_PrintTitleClick(S("Kunde"));
        EXPECT_EQ(first(), S(kunde));
    }
    // The customer column was left descending by the third click. The new column must not take
    // that over.
    dialog->ZorvDevDbGrid_QRCode_PrintTitleClick(S("Kostentraeger"));
    EXPECT_EQ(list.sortKeys().first().field, S("Kostentraeger"));
    EXPECT_FALSE(list.sortKeys().first().descending);
}

} // namespace

// The runs list's menu entry hands over the shown run: its time, IK and description.
TEST_F(RunsList, TheQrSheetsOfTheShownRunOpenFromTheMenu)
{
    const auto frame = openList();
    QAction* action = frame->findChild<QAction*>(S("Action_QRCodeBegleitzettel"));
    // Stops the test if the action is not found, since the lines below use the pointer.
    ASSERT_TRUE(action);
    EXPECT_TRUE(action->isEnabled());
    QStringList customers;
    // Registered before the trigger, as the dialog runs modally inside it and can be read just
    // while it is open. The customers come first, then the ticks, in one list.
    PresetModal<TForm_DLG_QRCodePrint>([&customers](TForm_DLG_QRCodePrint& dialog) {
        customers = column(dialog.ADOQuery_QRCode_Print(), "Kunde");
        customers << column(dialog.ADOQuery_QRCode_Print(), "SEL");
        return 0;
    });
    action->trigger();
    // The run of this fixture holds three prescriptions, and the three "1" entries show that the
    // rows start out ticked. Had the dialog not opened, the list would be empty and the comparison
    // would fail.
    EXPECT_EQ(customers,
              (QStringList{S("Albers, Bernd"), S("Müller, Anna"), S("Zander, Clara"), S("1"), S("1"), S("1")}));
}
