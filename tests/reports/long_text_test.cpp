// Texts longer than their boxes: a band that stretches grows with them, a box that keeps its
// height shows the words that fit with an ellipsis; no line is ever cut through at a box's edge.
#include <QFile>

#include <gtest/gtest.h>

#include "reports/engine/report_data.h"
#include "reports/engine/report_output.h"
#include "reports/run/zorv_dev_report.h"
#include "support/test_environment.h"
#include "support/text.h"

namespace {

constexpr double Zoom = 2;

// Dark dots on the first or last row inside a text's padding: a line cut through there.
bool cutAtAnEdge(const QImage& page, const ReportPrimitive& p)
{
    const QRectF inside = p.rect.adjusted(2, 2, -2, -2);
    for (const double y : {inside.top(), inside.bottom() - 1 / Zoom}) {
        for (int x = qRound(inside.left() * Zoom); x < qRound(inside.right() * Zoom); ++x) {
            if (qGray(page.pixel(x, static_cast<int>(y * Zoom))) < 110)
                return true;
        }
    }
    return false;
}

} // namespace

TEST(ReportTexts, LongNamesGrowWithTheirBandOrEndInAnEllipsisAndNoLineIsCut)
{
    QFile file(SourceDir() + S("/customers/reports/kundenliste.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString growing = QString::fromUtf8(file.readAll());
    // The longest a customer's names (50 + 50 + 15 characters) and street (50) may be.
    const QString name = S("Hohenzollern-Sigmaringen-Lüdenscheid-Wittgenstein, Maximiliane-Theresia Wilhelmine "
                           "Friederike Luise, Freifrau von und");
    const QString street = S("Oberbürgermeister-Dr.-Karl-Heinrich-Schmidt-Allee 1");
    const struct {
        const char* what;
        QString definition;
        bool grows;
    } cases[] = {
        {"the customer list", growing, true},
        {"boxes of one height", QString(growing).remove(S(" stretch=\"1\"")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZorvDevReport report;
        ASSERT_TRUE(report.LoadDefinition(c.definition));
        auto rows =
            std::make_unique<TableReportSource>(S("Kundenliste"), QStringList{S("Anrede"), S("Kunde"), S("Strasse"),
                                                                              S("PLZ"), S("Ort"), S("Geburtsdatum")});
        rows->addRow({S("Frau"), name, street, S("12345"), S("Altstadt"), QDate(1960, 4, 5)});
        rows->addRow({S("Herr"), S("Muster, Max"), S("Hauptstraße 5"), S("12345"), S("Altstadt"), QDate(1970, 1, 2)});
        report.AddDataSource(std::move(rows));
        const PreparedReport prepared = report.Prepare();
        ASSERT_EQ(prepared.pageCount(), 1);

        const auto& primitives = prepared.pages[0].primitives;
        auto first = [&primitives](const char* object) {
            return *std::find_if(primitives.begin(), primitives.end(),
                                 [object](const ReportPrimitive& p) { return p.objectName == S(object); });
        };
        const ReportPrimitive kunde = first("Memo_Kunde");
        const ReportPrimitive strasse = first("Memo_Strasse");
        const ReportPrimitive next =
            *std::find_if(primitives.rbegin(), primitives.rend(),
                          [](const ReportPrimitive& p) { return p.objectName == S("Memo_Kunde"); });
        if (c.grows) {
            EXPECT_EQ(kunde.text, name);
            EXPECT_EQ(strasse.text, street);
            EXPECT_GT(kunde.rect.height(), 30) << "three lines";
            EXPECT_GE(next.rect.top(), kunde.rect.bottom()) << "the next customer below the long one";
        } else {
            for (const auto& [shown, whole] : {std::pair{kunde.text, name}, std::pair{strasse.text, street}}) {
                EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
                EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
            }
        }
        EXPECT_EQ(next.text, S("Muster, Max"));

        const QImage page = RenderReportPage(prepared.pages[0], Zoom);
        for (const ReportPrimitive& p : primitives) {
            if (p.kind == PrimitiveKind::Text) {
                EXPECT_FALSE(cutAtAnEdge(page, p)) << p.objectName.toStdString() << ": " << p.text.toStdString();
            }
        }
    }
}
