// A reader that allows long texts (a report's script) reads them whole within its own time bound
// (read again from the start with every piece, a text ran into it), while its tags stay bounded as
// tightly as without them: the reader compares every attribute of a tag with every other one.
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "data/core/bounded_reader.h"
#include "support/text.h"

TEST(BoundedXmlText, LongTextsAreReadInTheirLengthsTimeAndTagsStayBounded)
{
    ReadBounds longTexts;
    longTexts.bytes = 32 * 1024 * 1024;
    longTexts.textLength = 16 * 1024 * 1024;
    ReadBounds plain = longTexts;
    plain.textLength = 0;
    QString attributes;
    for (int i = 0; i < 100'000; ++i)
        attributes += S(" a%1=\"\"").arg(i);
    const QString cdata = S("<r><s><![CDATA[") + QString(12'000'000, u'x') + S("]]></s></r>");
    const QString text = S("<r>") + QString(12'000'000, u'y') + S("</r>");
    const QString tag = S("<r") + attributes + S("/>");
    const struct {
        const char* what;
        const QString& document;
        const ReadBounds& bounds;
        qsizetype read; // characters of text handed over; -1: refused
    } cases[] = {
        {"12 million characters of CDATA", cdata, longTexts, 12'000'000},
        {"12 million characters of text", text, longTexts, 12'000'000},
        {"the CDATA without the text bound", cdata, plain, -1},
        {"a tag of 100,000 attributes", tag, longTexts, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qsizetype read = 0;
        QString refusal;
        try {
            ReadBoundedXml(c.document, S("Das Dokument"), c.bounds, [&read](const QXmlStreamReader& xml) {
                if (xml.isCharacters())
                    read += xml.text().size();
            });
        } catch (const InputRefused& refused) {
            refusal = refused.reason();
            read = -1;
        }
        // Read again from its start with every piece, the text ran into the reader's own time bound
        // (refused, so `read` differs).
        EXPECT_EQ(read, c.read);
        if (c.read < 0)
            EXPECT_EQ(refusal, S("Eintrag zu lang"));
    }
}
