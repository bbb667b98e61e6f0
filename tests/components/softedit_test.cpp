/*
 * Tests a line edit whose text alignment can be changed at runtime. One test types digits and
 * watches where the cursor is painted; the other switches the alignment and checks that text and
 * signal connections survive.
 */
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "components/softedit/soft_edit.h"

namespace {

// Opens the cursor's place to the test.
struct ProbedEdit : TZorvSoftEdit {
    using QLineEdit::cursorRect;
    using TZorvSoftEdit::TZorvSoftEdit;
};

TEST(SoftEdit, RightAlignedDigitsStayAtTheRightEdge)
{
    QWidget window;
    ProbedEdit edit(&window);
    edit.setGeometry(10, 10, 60, 22);
    // Three characters fit, so the fourth digit is refused and the cursor has to stay where it
    // was.
    edit.setMaxLength(3);
    edit.SetAlignment(TZorvSoftEdit::taRightJustify);
    window.show();
    edit.setFocus();

    // A negative value means no digit has been measured yet, so the first round has nothing to
    // compare with.
    int lastRight = -1;
    for (const char* digit : {"1", "2", "3", "4"}) {
        QTest::keyClicks(&edit, QString::fromLatin1(digit));
        (void)edit.grab(); // the line edit places its text when it paints
        // The cursor follows the last digit at the right edge.
        const int right = edit.cursorRect().center().x();
        // In a left-aligned field 60 wide, a single digit would leave the cursor in the left half.
        EXPECT_GT(right, edit.width() / 2) << digit;
        if (lastRight >= 0) {
            EXPECT_NEAR(right, lastRight, 1) << digit;
        }
        lastRight = right;
    }
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
}

TEST(SoftEdit, ChangingTheAlignmentKeepsTextAndConnections)
{
    TZorvSoftEdit edit;
    EXPECT_EQ(edit.Alignment(), TZorvSoftEdit::taLeftJustify);
    EXPECT_TRUE(edit.alignment() & Qt::AlignLeft);
    QSignalSpy changed(&edit, &QLineEdit::textChanged);
    edit.setText(QStringLiteral("15"));
    edit.SetAlignment(TZorvSoftEdit::taCenter);
    EXPECT_TRUE(edit.alignment() & Qt::AlignHCenter);
    EXPECT_EQ(edit.text(), QStringLiteral("15"));
    edit.setText(QStringLiteral("20"));
    // One signal for each setText; changing the alignment in between neither emits one nor cuts
    // the connection.
    EXPECT_EQ(changed.count(), 2);
    edit.SetAlignment(TZorvSoftEdit::taRightJustify);
    EXPECT_TRUE(edit.alignment() & Qt::AlignRight);
}

} // namespace
