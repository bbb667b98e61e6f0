// The RTF export read back by its structure: which page every frame lands on.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "reports/engine/prepared_report.h"
#include "reports/engine/report_output.h"
#include "support/text.h"

namespace {

// Only the words and the top differ between lines; the top is what the test later finds again as
// the frame's \posy.
ReportPrimitive textLine(const QString& words, double top)
{
    ReportPrimitive p;
    p.text = words;
    p.rect = QRectF(57, top, 600, 18);
    p.font.family = S("Arial");
    p.font.size = 8;
    return p;
}

// One RTF paragraph: whether it is a positioned frame, whether it starts a page, its words.
struct Paragraph {
    bool frame = false;
    bool pageBreak = false;
    int posy = -1;
    QString words;
};

// Cuts the RTF at its paragraph ends and reads each piece with patterns instead of a full parser.
// A piece counts as a frame when it carries \posy, whose number is kept in twips; without one,
// posy stays -1.
std::vector<Paragraph> paragraphs(const QByteArray& rtf)
{
    // The lookahead keeps \pard, which resets paragraph formatting, from counting as a paragraph
    // end.
    static const QRegularExpression end(S("\\\\par(?![a-z])"));
    static const QRegularExpression posy(S("\\\\posy(\\d+)"));
    // Accepts both \page and the paragraph property \pagebb, so either way of starting a page is
    // seen.
    static const QRegularExpression pageBreak(S("\\\\page(bb)?(?![a-z])"));
    // A control word takes its number and one following space with it: "\posy900 Seite" leaves
    // "Seite".
    static const QRegularExpression control(S("\\\\[a-z]+-?\\d* ?|[{}\\n]"));
    std::vector<Paragraph> out;
    // Starting at the bottom margin skips what stands before it in the header, which would
    // otherwise end up in the words of the first paragraph.
    const QString body = QString::fromLatin1(rtf.mid(rtf.indexOf("\\margb0")));
    const QStringList parts = body.split(end);
    // The last piece is what follows the final \par, not a paragraph, so it is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        Paragraph p;
        const QRegularExpressionMatch y = posy.match(parts[i]);
        p.frame = y.hasMatch();
        p.posy = y.hasMatch() ? y.captured(1).toInt() : -1;
        p.pageBreak = parts[i].contains(pageBreak);
        p.words = QString(parts[i]).remove(control).trimmed();
        out.push_back(p);
    }
    return out;
}

} // namespace

TEST(ReportRtf, EveryPageKeepsItsFramesAndItsFooter)
{
    PreparedReport report;
    for (int page = 1; page <= 3; ++page) {
        PreparedPage p;
        p.size = QSizeF(794, 1123);
        p.primitives = {textLine(S("Erster Eintrag auf Seite %1").arg(page), 45),
                        textLine(S("Zweiter Eintrag auf Seite %1").arg(page), 63),
                        textLine(S("Seite %1 von 3").arg(page), 1060)};
        report.pages.push_back(p);
    }
    const std::vector<Paragraph> all = paragraphs(ReportRtf(report));
    int page = 1;
    int frames = 0;
    // The page number is not in the RTF: it starts at 1 and rises with each break, so every
    // frame's words are compared with the page reached so far.
    for (size_t i = 0; i < all.size(); ++i) {
        const Paragraph& p = all[i];
        EXPECT_FALSE(p.frame && p.pageBreak) << "a break inside the frame of " << p.words.toStdString();
        if (p.pageBreak) {
            // Guards all[i - 1] below; a break in the very first paragraph would also mean an
            // empty first page.
            ASSERT_GT(i, 0u);
            EXPECT_FALSE(all[i - 1].frame) << "the frames of page " << page << " close with a paragraph of it";
            ++page;
        }
        if (!p.frame)
            continue;
        ++frames;
        // An entry ends with its page, as in "Zweiter Eintrag auf Seite 2", while the footer reads
        // "Seite 2 von 3" and needs the second comparison.
        EXPECT_TRUE(p.words.endsWith(S("Seite %1").arg(page)) || p.words == S("Seite %1 von 3").arg(page))
            << p.words.toStdString() << " on page " << page;
        if (p.words.startsWith(S("Seite "))) {
            // RTF measures in twips, 1440 to the inch; at 96 units to the inch one unit is 15
            // twips, so 1060 becomes 15900.
            EXPECT_EQ(p.posy, 1060 * 15) << "the footer stays at the bottom";
        }
    }
    EXPECT_EQ(page, 3);
    // Three pages of three lines each; a lost or doubled frame shows here even if the others are
    // on the right page.
    EXPECT_EQ(frames, 9);
    ASSERT_FALSE(all.empty());
    EXPECT_FALSE(all.back().frame) << "the last page closes with a paragraph of it too";
}
