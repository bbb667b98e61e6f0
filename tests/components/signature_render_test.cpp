/*
 * Renders recorded strokes to an image, to PNG bytes and to a file, and checks size, colours,
 * padding and failures. No reference pictures are used: a helper counts the pixels that differ
 * from the background and collects their bounds, and the tests set limits on both.
 */
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "components/signature/signature_data.h"
#include "components/signature/signature_renderer.h"

namespace {

// One stroke of 21 points, with x from 100 to 300 and y switching between 300 and 340. At 200 by
// 40 it is five times as wide as high.
SignatureData zigzag()
{
    SignatureData sig;
    SignatureStroke s;
    for (int i = 0; i <= 20; ++i)
        s.push_back({100.0 + i * 10, 300.0 + (i % 2) * 40, 0.6, i * 10});
    sig.addStroke(s);
    return sig;
}

struct InkStats {
    int inkPixels = 0;
    QRect bounds;
};

// The comparison is exact, so a pixel that is only partly covered by ink counts as well. Without
// ink the bounds stay null.
InkStats inkOf(const QImage& image, QColor background)
{
    InkStats st;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background) {
                ++st.inkPixels;
                // Uniting with the null rectangle gives the pixel itself, so the first hit needs
                // no special case.
                st.bounds |= QRect(x, y, 1, 1);
            }
    return st;
}

} // namespace

TEST(SignatureRender, BillingSizesGivePngsOfThatSizeWithInk)
{
    // The attendance confirmation uses 440 x 110 and 400 x 100, ink 0 on 0xFFFFFF.
    for (const QSize size : {QSize(440, 110), QSize(400, 100)}) {
        SignatureRenderOptions o;
        o.width = size.width();
        o.height = size.height();
        o.inkColor = ColorFromWindowsValue(0);
        o.background = ColorFromWindowsValue(0xFFFFFF);
        const QByteArray png = SignaturePng(zigzag(), o);
        ASSERT_FALSE(png.isEmpty());
        QImage image;
        // Decoding the bytes again proves that they are a readable PNG and not just non-empty.
        ASSERT_TRUE(image.loadFromData(png, "PNG"));
        EXPECT_EQ(image.size(), size);
        const InkStats st = inkOf(image.convertToFormat(QImage::Format_ARGB32), Qt::white);
        // Low on purpose, as the count depends on line width and smoothing; the width check below
        // asks for more than 352 of 440 or 320 of 400 pixels.
        EXPECT_GT(st.inkPixels, 50);
        // Scaled to fill the picture: the zigzag is wide, so it spans most of the width.
        EXPECT_GT(st.bounds.width(), size.width() * 8 / 10);
    }
}

// With this padding the ink has to stay within 30 to 170 across and 20 to 80 down.
TEST(SignatureRender, PaddingInkColourAndBackgroundAreHonoured)
{
    SignatureRenderOptions o;
    o.width = 200;
    o.height = 100;
    o.paddingX = 30;
    o.paddingY = 20;
    o.inkColor = ColorFromWindowsValue(0x0000FF); // red: blue is the highest byte
    o.background = QColor(0, 255, 0);
    const QImage image = RenderSignature(zigzag(), o).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(200, 100));
    const InkStats st = inkOf(image, QColor(0, 255, 0));
    ASSERT_GT(st.inkPixels, 0);
    EXPECT_GE(st.bounds.left(), 30);
    EXPECT_LE(st.bounds.right(), 200 - 30);
    EXPECT_GE(st.bounds.top(), 20);
    EXPECT_LE(st.bounds.bottom(), 100 - 20);
    // Edge pixels may be blended with the green background, so the search asks for one pixel of
    // pure red and then stops.
    bool sawRed = false;
    for (int x = st.bounds.left(); x <= st.bounds.right() && !sawRed; ++x)
        for (int y = st.bounds.top(); y <= st.bounds.bottom() && !sawRed; ++y)
            sawRed = image.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(sawRed);
}

// The options object is changed step by step, so each later case keeps the settings of the earlier
// ones.
TEST(SignatureRender, EdgeCasesStaySafe)
{
    SignatureRenderOptions o;
    // No ink: the background alone.
    const QImage blank = RenderSignature(SignatureData(), o).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(blank.size(), QSize(400, 100));
    EXPECT_EQ(inkOf(blank, Qt::white).inkPixels, 0);
    // A single dot and a straight line still draw.
    SignatureData dot;
    // One point has neither width nor height, so its extent gives no usable scale, and yet
    // something has to be drawn.
    dot.addStroke({{5, 5, 1.0, 0}});
    o.inkWidth = 4;
    EXPECT_GT(inkOf(RenderSignature(dot, o).convertToFormat(QImage::Format_ARGB32), Qt::white).inkPixels, 0);
    // Transparent background.
    o.background = Qt::transparent;
    // Not converted, because the alpha value of the rendered image itself is tested.
    const QImage clear = RenderSignature(zigzag(), o);
    EXPECT_EQ(clear.pixelColor(0, 0).alpha(), 0);
    // Padding larger than the picture and impossible sizes.
    o.paddingX = 1000;
    o.paddingY = 1000;
    EXPECT_EQ(RenderSignature(zigzag(), o).size(), QSize(400, 100));
    // A width of 0 gives a null image, and the PNG function answers with empty bytes instead of an
    // error.
    o.width = 0;
    EXPECT_TRUE(RenderSignature(zigzag(), o).isNull());
    EXPECT_TRUE(SignaturePng(zigzag(), o).isEmpty());
}

TEST(SignatureRender, WritesThePngFile)
{
    // Removes the directory and the written file when the test ends.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("SigData_1234 5_K.png"));
    SignatureRenderOptions o;
    o.width = 440;
    o.height = 110;
    ASSERT_TRUE(WriteSignaturePng(zigzag(), file, o));
    EXPECT_EQ(QImage(file).size(), QSize(440, 110));
    // The folder is not created on the way: a missing one makes the call return false.
    EXPECT_FALSE(WriteSignaturePng(zigzag(), dir.filePath(QStringLiteral("missing/x.png")), o));
}
