// IBANs and the display formats reports print.
#include <QDate>

#include <array>
#include <gtest/gtest.h>
#include <iterator>

#include "data/domain/iban.h"
#include "reports/engine/report_definition.h"
#include "reports/engine/report_value_format.h"
#include "reports/run/report_rules.h"
#include "support/text.h"

TEST(ReportRules, Ibans)
{
    // The nine-digit account number is filled up to ten digits with a leading zero, so this call
    // and the next give the same IBAN. The 89 is the check number over bank code, account and
    // country.
    EXPECT_EQ(MakeIban(S("37040044"), S("532013000")), S("DE89370400440532013000"));
    EXPECT_EQ(MakeIban(S("37040044"), S("0532013000")), S("DE89370400440532013000"));
    // The bank code has a letter O among its digits. The result then carries 00 in front instead
    // of a country code and check number.
    EXPECT_FALSE(MakeIban(S("3704O044"), S("532013000")).contains(S("DE")));
    EXPECT_TRUE(MakeIban(S("3704O044"), S("532013000")).startsWith(S("00")));
}

TEST(ReportRules, DisplayFormats)
{
    // With an empty format the type of the value decides: a date-time prints without seconds, 2.5
    // gets a decimal comma, 3.0 loses its decimals and true becomes "Ja". A null value prints
    // nothing even as currency, not a zero amount. Numbers use German separators, while the month
    // name of a custom date pattern is expected in English.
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

// Dates, times and date-times, typed and as the texts a statement or script may hand over, through
// every format: each prints what it has, never a time it lacks or the midnight of a missing date.
TEST(ReportRules, DatesAndTimesPrintWhatTheyAre)
{
    // The order matters: texts[f] of each case below belongs to formats[f]. A new format needs a
    // text at the same place in every case; one missing at the end would compile and leave a null
    // pointer.
    static const char* const formats[] = {
        "",     "date",          "date:d.M.yy", "datetime", "datetime:dd.MM. hh:mm 'Uhr'",
        "time", "time:hh:mm:ss", "number:2",    "currency"};
    // A pattern loses the parts the value lacks, together with their literals: "datetime:dd.MM.
    // hh:mm 'Uhr'" gives "01.03." for a date, "07:40" for a time and "01.03. 07:40 Uhr" for both.
    // A plain date format prints nothing for a time, and the reverse. Texts in ISO form are
    // converted only by the date and time formats and stay as written under "", "number:2" and
    // "currency"; a text that is no date, such as "nach Absprache", passes through all of them
    // unchanged.
    const struct {
        QVariant value;
        std::array<const char*, std::size(formats)> texts;
    } cases[] = {
        {QDate(2025, 3, 1),
         {"01.03.2025", "01.03.2025", "1.3.25", "01.03.2025", "01.03.", "", "", "01.03.2025", "01.03.2025"}},
        {S("2025-03-01"),
         {"2025-03-01", "01.03.2025", "1.3.25", "01.03.2025", "01.03.", "", "", "2025-03-01", "2025-03-01"}},
        {QTime(7, 40), {"07:40", "", "", "07:40", "07:40", "07:40", "07:40:00", "07:40", "07:40"}},
        {S("07:40:00"), {"07:40:00", "", "", "07:40", "07:40", "07:40", "07:40:00", "07:40:00", "07:40:00"}},
        {S("07:40"), {"07:40", "", "", "07:40", "07:40", "07:40", "07:40:00", "07:40", "07:40"}},
        {QDateTime(QDate(2025, 3, 1), QTime(7, 40)),
         {"01.03.2025 07:40", "01.03.2025", "1.3.25", "01.03.2025 07:40", "01.03. 07:40 Uhr", "07:40", "07:40:00",
          "01.03.2025 07:40", "01.03.2025 07:40"}},
        {S("2025-03-01T07:40:00"),
         {"2025-03-01T07:40:00", "01.03.2025", "1.3.25", "01.03.2025 07:40", "01.03. 07:40 Uhr", "07:40", "07:40:00",
          "2025-03-01T07:40:00", "2025-03-01T07:40:00"}},
        {S("2025-03-01 07:40:00"),
         {"2025-03-01 07:40:00", "01.03.2025", "1.3.25", "01.03.2025 07:40", "01.03. 07:40 Uhr", "07:40", "07:40:00",
          "2025-03-01 07:40:00", "2025-03-01 07:40:00"}},
        {S("nach Absprache"),
         {"nach Absprache", "nach Absprache", "nach Absprache", "nach Absprache", "nach Absprache", "nach Absprache",
          "nach Absprache", "nach Absprache", "nach Absprache"}},
    };
    for (const auto& c : cases) {
        for (size_t f = 0; f < std::size(formats); ++f)
            EXPECT_EQ(FormatReportValue(c.value, S(formats[f])), S(c.texts[f]))
                << c.value.toString().toStdString() << " as " << formats[f];
    }
}

// Writes a definition filled with characters and values that are easily lost in XML, reads it back
// and compares, then checks that foreign or broken input is refused with a message.
TEST(ReportRules, DefinitionsSurviveWritingAndReading)
{
    ReportDefinition def;
    def.name = S("Liste");
    def.variables.push_back({S("Titel"), S("'Kunden'")});
    // Bare < and && are not allowed in XML text, and "]]>" would end a CDATA section early, so the
    // script only comes back equal if the writer handles both.
    def.script = S("function f() { return a < b && c > d; } // ]]> im Text");
    ReportPage page;
    page.landscape = true;
    ReportBand band;
    band.type = BandType::DetailData;
    band.name = S("Detail");
    // The second names differ between the two lists, so a mix-up of master and detail fields would
    // fail the comparison below.
    band.masterFields = {S("Kunden_ID"), S("Standort_ID")};
    band.detailFields = {S("Kunden_ID"), S("StandortID")};
    ReportObject text;
    text.name = S("Memo_1");
    // Besides markup characters and quotes this has a line break, which an XML parser turns into a
    // space when it stands raw in an attribute.
    text.text = S("Straße <& \"[Kunden.Name]\"\nzweite Zeile");
    text.alignment = Qt::AlignRight | Qt::AlignBottom;
    text.frame.bottom = true;
    // push_back copies, so each part must be complete before it is added to its parent; band
    // itself stays usable for the comparison below.
    band.objects.push_back(text);
    page.bands.push_back(band);
    def.pages.push_back(page);

    QString error;
    auto back = ParseReportDefinition(WriteReportDefinition(def), &error);
    // Fatal, because the lines below dereference the result.
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->script, def.script);
    EXPECT_EQ(back->pages[0].bands[0].masterFields, band.masterFields);
    EXPECT_TRUE(back->pages[0].landscape);
    const ReportObject* o = back->findObject(S("Memo_1"));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->text, text.text);
    EXPECT_EQ(o->alignment, text.alignment);
    EXPECT_TRUE(o->frame.bottom);

    // In turn: another root element, another version, an unknown band type, XML that breaks off,
    // plain text and empty input.
    for (const char* foreign : {"<TfrxReport Version=\"6\"/>", "<MovantaReport version=\"2\"><page/></MovantaReport>",
                                "<MovantaReport version=\"1\"><page><band type=\"Nix\"/></page></MovantaReport>",
                                "<MovantaReport version=\"1\"><page>", "kein XML", ""}) {
        // Cleared each time so that the message of the previous input cannot satisfy the check for
        // this one.
        error.clear();
        EXPECT_FALSE(ParseReportDefinition(S(foreign), &error)) << foreign;
        EXPECT_FALSE(error.isEmpty()) << foreign;
    }
}
