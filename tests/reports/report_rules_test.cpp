// IBANs and the display formats reports print.
#include <QDate>

#include <gtest/gtest.h>

#include "reports/engine/report_definition.h"
#include "reports/engine/report_script.h"
#include "reports/run/report_rules.h"
#include "support/text.h"

TEST(ReportRules, Ibans)
{
    EXPECT_EQ(MakeIban(S("37040044"), S("532013000")), S("DE89370400440532013000"));
    EXPECT_EQ(MakeIban(S("37040044"), S("0532013000")), S("DE89370400440532013000"));
    EXPECT_FALSE(MakeIban(S("3704O044"), S("532013000")).contains(S("DE")));
    EXPECT_TRUE(MakeIban(S("3704O044"), S("532013000")).startsWith(S("00")));
}

TEST(ReportRules, DisplayFormats)
{
    const struct {
        QVariant value;
        const char* format;
        const char* text;
    } cases[] = {
        {QDate(2025, 3, 1), "", "01.03.2025"},
        {QDateTime(QDate(2025, 3, 1), QTime(14, 5)), "", "01.03.2025 14:05"},
        {QDateTime(QDate(2025, 3, 1), QTime(14, 5)), "date:d. MMMM yyyy", "1. March 2025"},
        {1234.5, "number:2", "1.234,50"},
        {1234.5, "currency", "1.234,50 €"},
        {2.5, "", "2,5"},
        {3.0, "", "3"},
        {true, "", "Ja"},
        {QVariant(), "currency", ""},
        {S("Text"), "", "Text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatReportValue(c.value, S(c.format)), S(c.text)) << c.format;
}

TEST(ReportRules, DefinitionsSurviveWritingAndReading)
{
    ReportDefinition def;
    def.name = S("Liste");
    def.variables.push_back({S("Titel"), S("'Kunden'")});
    def.script = S("function f() { return a < b && c > d; } // ]]> im Text");
    ReportPage page;
    page.landscape = true;
    ReportBand band;
    band.type = BandType::DetailData;
    band.name = S("Detail");
    band.masterFields = {S("Kunden_ID"), S("Standort_ID")};
    band.detailFields = {S("Kunden_ID"), S("StandortID")};
    ReportObject text;
    text.name = S("Memo_1");
    text.text = S("Straße <& \"[Kunden.Name]\"\nzweite Zeile");
    text.alignment = Qt::AlignRight | Qt::AlignBottom;
    text.frame.bottom = true;
    band.objects.push_back(text);
    page.bands.push_back(band);
    def.pages.push_back(page);

    QString error;
    auto back = ParseReportDefinition(WriteReportDefinition(def), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->script, def.script);
    EXPECT_EQ(back->pages[0].bands[0].masterFields, band.masterFields);
    EXPECT_TRUE(back->pages[0].landscape);
    const ReportObject* o = back->findObject(S("Memo_1"));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->text, text.text);
    EXPECT_EQ(o->alignment, text.alignment);
    EXPECT_TRUE(o->frame.bottom);

    for (const char* foreign : {"<TfrxReport Version=\"6\"/>", "<MovantaReport version=\"2\"><page/></MovantaReport>",
                                "<MovantaReport version=\"1\"><page><band type=\"Nix\"/></page></MovantaReport>",
                                "<MovantaReport version=\"1\"><page>", "kein XML", ""}) {
        error.clear();
        EXPECT_FALSE(ParseReportDefinition(S(foreign), &error)) << foreign;
        EXPECT_FALSE(error.isEmpty()) << foreign;
    }
}
