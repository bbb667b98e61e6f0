// The attendance confirmation of a case billed through an XML channel: the PDF as the standard
// tools read it, the position boxes, the additional information and the QR code.
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <gtest/gtest.h>

#include "billing/cases/case_data.h"
#include "billing/cases/case_data_sql.h"
#include "billing/confirmation/attendance_confirmation.h"
#include "components/qr/qr_encoder.h"
#include "data/domain/receipt_number.h"
#include "edl_fixture.h"
#include "pdf_codes.h"
#include "reports/engine/prepared_report.h"
#include "reports/run/zorv_dev_report.h"
#include "support/qstring_print.h"

namespace {
// The T on the second day comes out as "12.03.2024 T" on the form. Where three visits are signed,
// they are the first three, so 9 April and 7 May stay unsigned.
const QStringList kFiveDays = {S("2024-03-05"), S("2024-03-12T"), S("2024-04-02"), S("2024-04-09"), S("2024-05-07")};

// The names of the ticked check boxes of the prepared pages, each once.
QStringList TickedBoxes(const PreparedReport& prepared)
{
    QStringList ticked;
    for (const PreparedPage& page : prepared.pages)
        for (const ReportPrimitive& p : page.primitives)
            if (p.kind == PrimitiveKind::CheckBox && p.checked && !ticked.contains(p.objectName))
                ticked << p.objectName;
    // Sorting makes the result independent of the order in which the form draws its boxes, so the
    // expected lists are written in sorted order too.
    ticked.sort();
    return ticked;
}

// Each comparison adds 0 or 1. A picture object whose image is null adds 0, so an empty signature
// frame is not counted as a signature.
int Pictures(const PreparedReport& prepared, const QString& objectName)
{
    int count = 0;
    for (const PreparedPage& page : prepared.pages)
        for (const ReportPrimitive& p : page.primitives)
            count += p.kind == PrimitiveKind::Image && p.objectName == objectName && !p.image.isNull();
    return count;
}

// Texts that follow each other are joined by a line break, which lets a test look for a label and
// its value together, as in "Anzahl der Teilnahmen:\n3".
QString AllText(const PreparedReport& prepared)
{
    QStringList texts;
    for (int page = 0; page < prepared.pageCount(); ++page)
        texts << prepared.pageTexts(page);
    return texts.join(u'\n');
}

// The primitive of the object on the page; null when the page has none.
const ReportPrimitive* Primitive(const PreparedPage& page, const char* objectName)
{
    // The pointer leads into the page itself, so the caller has to keep the PreparedReport in a
    // variable for as long as it uses the result. With several objects of one name the first is
    // returned.
    for (const ReportPrimitive& p : page.primitives)
        if (p.objectName == QLatin1String(objectName))
            return &p;
    return nullptr;
}

// Whether the text's box is tall enough for every line it wraps into (2 units of padding around).
bool HoldsItsText(const ReportPrimitive& p)
{
    // The one-pixel image is never drawn on; it gives the font metrics their resolution. 3780 dots
    // per metre times 0.0254 is 96 dots per inch, so the measured sizes compare directly with the
    // rectangles of the report.
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(3780); // 96 dots per inch: report units
    device.setDotsPerMeterY(3780);
    QFont font(p.font.family);
    font.setPointSizeF(p.font.size);
    font.setBold(p.font.bold);
    const QFontMetricsF metrics(font, &device);
    // The height of 1e6 leaves room for as many lines as the text needs, so wrapping depends on
    // the width alone. The width is compared as well because a single long word cannot wrap at a
    // blank and would stick out at the side.
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, p.rect.width() - 4, 1e6),
                                               static_cast<int>(p.alignment) | Qt::TextWordWrap, p.text);
    return needed.width() <= p.rect.width() - 4 && needed.height() <= p.rect.height() - 4;
}

} // namespace

// Both fill and make read the case with the same two queries and pass on pointers to the rows. The
// rows are members, so they outlive the call, and a test can look at them afterwards. After that
// the two part: fill returns the report to be inspected in memory, while make writes the PDF into
// the fixture's folder.
class Confirmation : public EdlRunDb {
protected:
    // The case read as the channel reads it, and its confirmation.
    std::unique_ptr<ZorvDevReport> fill(const char* rezeptId, const ConfirmationQr* qr = nullptr,
                                        QString* qrFailure = nullptr)
    {
        insured = db().select(InsuredDataSql(S(rezeptId), 1));
        visits = ARTeilnahmenQuery(db(), S(rezeptId), 1, true);
        const AttendanceConfirmation confirmation(db(), qr);
        // The result is null for a case without a signed visit. Tests that call Prepare() on it
        // directly therefore use cases with at least one signature.
        return confirmation.Fill({S("260000011"), S(rezeptId), 1, kRunTime, &insured, &visits}, qrFailure);
    }
    bool make(const char* rezeptId, const ConfirmationQr* qr = nullptr)
    {
        insured = db().select(InsuredDataSql(S(rezeptId), 1));
        visits = ARTeilnahmenQuery(db(), S(rezeptId), 1, true);
        const AttendanceConfirmation confirmation(db(), qr);
        return confirmation.Make({S("260000011"), S(rezeptId), 1, kRunTime, &insured, &visits}, folder.path(), nullptr);
    }
    // Builds the name from the same three values that make passes on, so it finds the file make
    // has written for this prescription.
    QString pdfOf(const char* rezeptId) const
    {
        return QDir(folder.path()).filePath(ConfirmationFileName(BuildBelegnummer(S("260000011"), S(rezeptId), 1)));
    }
    // The IDs start at ZI00000000 on each call while the texts count from one, "Hinweis 1 an die
    // Kasse". A second call would insert the same IDs again, so the table has to be emptied
    // between calls. The entries belong to RR00000011.
    void additionalInfos(int count)
    {
        for (int i = 0; i < count; ++i)
            Rows(db())
                .row(S("tab_rezepte_ar_zusatzinfos"), S("Standort_ID"))
                .set({{"Info_ID", QStringLiteral("ZI%1").arg(i, 8, 10, QChar(u'0'))},
                      {"Zusatzinfo", QStringLiteral("Hinweis %1 an die Kasse").arg(i + 1)},
                      {"RK_ID", S("RR00000011")},
                      {"GueltigAb", "2024-01-01"}})
                .insert();
    }

    SqlRows insured;
    CaseVisits visits;
};

TEST_F(Confirmation, PdfAsTheStandardToolsReadIt)
{
    // Five visits, of which the first three are signed.
    signedCase("RR00000011", "KN00000011", 604503, kFiveDays, 3);
    ASSERT_TRUE(make("RR00000011"));
    const QString receipt = BuildBelegnummer(S("260000011"), S("RR00000011"), 1);
    // The receipt number contains a blank, so the file name expected below contains one too.
    EXPECT_TRUE(receipt.contains(u' '));
    const QString pdf = QDir(folder.path()).filePath(S("ZRW_") + receipt + S(".PDF"));
    EXPECT_EQ(files(), QStringList{S("ZRW_") + receipt + S(".PDF")}) << "no picture file of health data";
    ToolOutput(S("qpdf"), {S("--check"), pdf});
    // The line break in the pattern keeps 20 or more pages from passing as 2.
    EXPECT_TRUE(ToolOutput(S("pdfinfo"), {pdf}).contains(QRegularExpression(S("Pages:\\s+2\\n"))));
    const QString text = ToolOutput(S("pdftotext"), {S("-layout"), pdf, S("-")});
    for (const QString& part :
         {S("Müller, Anna"), S("A123456789"), S("05.03.2024"), S("12.03.2024 T"), S("02.04.2024"), receipt,
          S("Teilnahmebestätigung Rehabilitationssport"), S("Reha-Sport Köln"), S("260000011"), S("12.06.2024"),
          S("13.06.2024"), S("Ergänzungsblatt zur Teilnahmebestätigung")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString();
    // 9 April is the fourth of the five days, the first one without a signature.
    EXPECT_FALSE(text.contains(S("09.04.2024"))) << "an unsigned visit gets no row";
    // Three visit signatures, the course leader's and the provider's, each a 400 x 100 PNG.
    const QTemporaryDir images;
    ToolOutput(S("pdfimages"), {S("-png"), pdf, QDir(images.path()).filePath(S("img"))});
    const QStringList extracted = QDir(images.path()).entryList(QDir::Files);
    // Three visits, one course leader and one provider make five pictures.
    EXPECT_EQ(extracted.size(), 5) << extracted.join(u' ').toStdString();
    for (const QString& file : extracted)
        EXPECT_EQ(QImage(QDir(images.path()).filePath(file)).size(), QSize(400, 100)) << file.toStdString();
}

TEST_F(Confirmation, OnlySignedVisitsAndOnlyCasesWithOne)
{
    signedCase("RR00000011", "KN00000011", 604503, kFiveDays, 3);
    // This case has five visits as well, but none of them is signed.
    signedCase("RR00000012", "KN00000012", 604503, kFiveDays, 0, "Meier");
    const std::unique_ptr<ZorvDevReport> report = fill("RR00000011");
    ASSERT_TRUE(report);
    // The query returns the unsigned visits too. They are left out later, when the form is filled:
    // it shows three signatures and prints 3 as the number of attendances.
    EXPECT_EQ(visits.count, 5);
    const PreparedReport prepared = report->Prepare();
    EXPECT_EQ(Pictures(prepared, S("Picture_DS")), 3);
    EXPECT_EQ(Pictures(prepared, S("Picture_DS_UEL")), 1);
    EXPECT_EQ(Pictures(prepared, S("Picture_DS_LEB")), 1);
    EXPECT_TRUE(AllText(prepared).contains(S("Anzahl der Teilnahmen:\n3")));

    EXPECT_FALSE(fill("RR00000012"));
    EXPECT_FALSE(make("RR00000012"));
    // The first case was filled but not made, so a file here could come from the refused second
    // case alone.
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(Confirmation, PositionBoxesAndFunctionalTraining)
{
    // The ticked boxes do not follow from the number by a fixed step. 704505 ticks the two boxes
    // of 604503, but 704506 ticks the first box of 604509 and the second box of 604511, so each
    // position needs its own row.
    const struct {
        int position;
        QStringList ticked;
        const char* title;
    } cases[] = {
        {604503, {S("CheckBox_604503"), S("CheckBox_604503_1")}, "Teilnahmebestätigung Rehabilitationssport"},
        {604509, {S("CheckBox_604509"), S("CheckBox_604509_1")}, "Teilnahmebestätigung Rehabilitationssport"},
        {704505, {S("CheckBox_604503"), S("CheckBox_604503_1")}, "Teilnahmebestätigung Funktionstraining"},
        {704506, {S("CheckBox_604509"), S("CheckBox_604511_1")}, "Teilnahmebestätigung Funktionstraining"},
    };
    int n = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // The counter goes up here and is used again for the customer, so the first case is
        // RR00000021 with KN00000021. The byte array is kept in a variable because its pointer is
        // used by both signedCase and fill.
        const QByteArray id = QStringLiteral("RR000000%1").arg(++n).toUtf8();
        signedCase(id.constData(), QStringLiteral("KN000000%1").arg(n).toUtf8().constData(), c.position,
                   {S("2024-03-05")}, 1);
        const std::unique_ptr<ZorvDevReport> report = fill(id.constData());
        ASSERT_TRUE(report);
        const PreparedReport prepared = report->Prepare();
        EXPECT_EQ(TickedBoxes(prepared), c.ticked);
        const QString text = AllText(prepared);
        EXPECT_TRUE(text.contains(S(c.title)));
        // The numbers beginning with 7 are functional training: 704505 lies above the limit,
        // 604509 below it.
        const bool training = c.position > 700000;
        EXPECT_EQ(text.contains(S("Trockengymnastik")), training);
        EXPECT_EQ(text.contains(S("704506 (Pos.Nr.)")), training);
        EXPECT_EQ(text.contains(S("604514 (Pos.-Nr.)")), !training) << "other positions hidden for training";
    }
}

TEST_F(Confirmation, AdditionalInformationOnItsOwnPageFromTwoEntries)
{
    signedCase("RR00000011", "KN00000011", 604503, kFiveDays, 3);
    // One entry still fits on the first page, so the count stays at two pages. Two entries move
    // together to a page of their own, which makes three. Without entries the heading is missing
    // as well.
    for (const auto& [count, pages] : {std::pair{0, 2}, std::pair{1, 2}, std::pair{2, 3}}) {
        SCOPED_TRACE(count);
        // Removes the entries of the pass before, whose IDs additionalInfos would otherwise insert
        // again.
        db().execute(S("DELETE FROM tab_rezepte_ar_zusatzinfos"));
        additionalInfos(count);
        const PreparedReport prepared = fill("RR00000011")->Prepare();
        EXPECT_EQ(prepared.pageCount(), pages);
        const QString firstPage = prepared.pageTexts(0).join(u'\n');
        EXPECT_EQ(AllText(prepared).contains(S("Zusatzinformationen an den Kostenträger")), count > 0);
        EXPECT_EQ(firstPage.contains(S("Hinweis 1 an die Kasse")), count == 1);
        // The provider's name and IK stay on the first page, whatever follows them.
        for (const auto& [name, text] :
             {std::pair{"LEB_Name", "Reha-Sport Köln"}, std::pair{"Memo_IK_LEB", "260000011"}}) {
            const ReportPrimitive* provider = Primitive(prepared.pages.front(), name);
            ASSERT_TRUE(provider) << name;
            EXPECT_EQ(provider->text, S(text));
        }
    }
}

TEST_F(Confirmation, LongNamesPrintWholeOnBothPages)
{
    // 28 characters each.
    signedCase("RR00000011", "KN00000011", 604503, kFiveDays, 3, "Lüdenscheidt-Schnarrenberger");
    // The statement has no WHERE and renames each insured person in the table, which does no harm
    // here because the test looks at one case.
    db().execute(S("UPDATE tab_kundendaten_kvk SET Vorname='Anna-Katharina Maria-Theresa'"));
    const PreparedReport prepared = fill("RR00000011")->Prepare();
    const ReportPrimitive* name = Primitive(prepared.pages.front(), "Memo_Versicherter");
    ASSERT_TRUE(name);
    // 28 characters, comma and blank, and another 28 make 58 characters in one box, so the text
    // may have to wrap.
    EXPECT_EQ(name->text, S("Lüdenscheidt-Schnarrenberger, Anna-Katharina Maria-Theresa"));
    EXPECT_TRUE(HoldsItsText(*name)) << "the box cuts the name";
    // The supplement is the last page and has its own copy of the name in its own box, which can
    // be too small even when the first one is not.
    const ReportPrimitive* copy = Primitive(prepared.pages.back(), "Memo_Versicherter_2");
    ASSERT_TRUE(copy);
    EXPECT_TRUE(HoldsItsText(*copy)) << "the supplement cuts the name";
}

// The program's encoder through the PDF as a printer sees it: every code read back at 300 dots per
// inch, from the smallest (one visit) to the largest one symbol holds (fifteen), drawn with modules of
// at least 0.25 mm.
TEST_F(Confirmation, QrCodesReadBackAt300Dpi)
{
    for (const int count : {1, 15}) {
        SCOPED_TRACE(count);
        const QByteArray id = QStringLiteral("RR000000%1").arg(30 + count).toUtf8();
        QStringList days;
        // One visit a week from 6 February 2024. The fifteenth is 14 weeks later, on 14 May. All
        // of them are signed, because the count is also passed as the number of signatures.
        for (int i = 0; i < count; ++i)
            days << QDate(2024, 2, 6).addDays(7 * i).toString(Qt::ISODate);
        signedCase(id.constData(), QStringLiteral("KN000000%1").arg(30 + count).toUtf8().constData(), 604503, days,
                   count);
        ASSERT_TRUE(make(id.constData(), InstalledConfirmationQr()));
        const QList<QByteArray> codes = QrCodesOfPdf(pdfOf(id.constData()));
        ASSERT_EQ(codes.size(), 1);
        const QString code = QString::fromUtf8(codes.front());
        // The bytes read from the symbol are turned into text and encoded again. Equal bytes show
        // that nothing was cut off or changed on the way through the PDF.
        EXPECT_EQ(QrEncoder::CodeBytes(code), codes.front()) << "the whole document";
        // The reference is the prescription ID followed directly by the time of the run, 14 June
        // 2024 at 09:30:15.
        EXPECT_TRUE(code.contains(S("<Reference>") + S(id) + S("20240614093015</Reference>")));
        EXPECT_TRUE(code.contains(S("<FullName>Müller, Anna</FullName>")));
        // The closing tags begin with "</" and do not match, so each visit counts once.
        EXPECT_EQ(code.count(S("<Therapy>")), count);

        // The case is filled a second time because make leaves just the file, while the size of a
        // module is measured on the prepared page.
        const PreparedReport prepared = fill(id.constData(), InstalledConfirmationQr())->Prepare();
        const ReportPrimitive* picture = Primitive(prepared.pages.front(), "ADHQRCode");
        ASSERT_TRUE(picture) << "the code on the first page";
        // The shorter side limits a square symbol. Divided by the image width, at one pixel a
        // module, it gives the module size: a picture 100 pixels wide needs at least 25 mm.
        const double side = std::min(picture->rect.width(), picture->rect.height()) / UnitsPerMm;
        EXPECT_GE(side / picture->image.width(), 0.25) << "mm a module";
    }
}

TEST_F(Confirmation, QrCodeOfTheCaseOrNoneAtAll)
{
    signedCase("RR00000011", "KN00000011", 604503, kFiveDays, 3);
    signedCase("RR00000012", "KN00000012", 604514, {S("2024-03-05")}, 1, "Meier");
    // With the BSNR emptied, the input must carry 999999999 instead, as checked below.
    db().execute(S("UPDATE tab_rezepte SET BSNR='' WHERE Rezept_ID='RR00000011'"));
    SquareQr qr;
    // This encoder refuses the position of the second case and keeps the inputs it has accepted,
    // so the test can look at what the confirmation handed over.
    qr.refused = {S("604514")};
    QString failure;
    const PreparedReport first = fill("RR00000011", &qr, &failure)->Prepare();
    EXPECT_EQ(Pictures(first, S("ADHQRCode")), 1);
    EXPECT_TRUE(failure.isEmpty());
    // The assertion stops the test before made[0] would be read from an empty list.
    ASSERT_EQ(qr.made.size(), 1u);
    const ConfirmationQrInput& input = qr.made[0];
    EXPECT_EQ(input.bsnr, S("999999999"));
    EXPECT_EQ(input.therapyDates, (std::vector<QDate>{QDate(2024, 3, 5), QDate(2024, 3, 12), QDate(2024, 4, 2)}));
    EXPECT_EQ(input.actId, S("RR0000001120240614093015"));
    EXPECT_EQ(input.positionNumber, S("604503"));
    // The total covers the five visits, 5 times 12.50 or 62.50, although the therapy dates above
    // hold just the three signed ones.
    EXPECT_EQ(input.grossTotal, Money::fromCents(5 * 1250));

    // A code that cannot be made leaves the confirmation without one, never with the one before.
    const PreparedReport second = fill("RR00000012", &qr, &failure)->Prepare();
    EXPECT_EQ(Pictures(second, S("ADHQRCode")), 0);
    EXPECT_TRUE(failure.startsWith(kConfirmationQrFailedText)) << failure.toStdString();
    EXPECT_TRUE(failure.contains(S("Meier, Anna"))) << "the message names the case";

    // The same with the program's encoder: 604514 is on the form but no rehabilitation-sport act.
    failure.clear();
    EXPECT_EQ(Pictures(fill("RR00000011", InstalledConfirmationQr(), &failure)->Prepare(), S("ADHQRCode")), 1);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // The refusal now comes from the real encoder. The case before it succeeded, so the failure
    // belongs to position 604514 and not to the setup.
    EXPECT_EQ(Pictures(fill("RR00000012", InstalledConfirmationQr(), &failure)->Prepare(), S("ADHQRCode")), 0);
    EXPECT_TRUE(failure.startsWith(kConfirmationQrFailedText)) << failure.toStdString();
}

TEST_F(Confirmation, MemoValuesArePrintedAsTheyStand)
{
    // The brackets and the sum look like an expression. If the report evaluated the name as one,
    // the text would no longer contain "[1+1]".
    signedCase("RR00000011", "KN00000011", 604503, {S("2024-03-05")}, 1, "[1+1] Müller");
    const QString text = AllText(fill("RR00000011")->Prepare());
    EXPECT_TRUE(text.contains(S("[1+1] Müller, Anna"))) << text.toStdString();
}
