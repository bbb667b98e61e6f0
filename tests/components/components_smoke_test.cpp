/*
 * Checks that a plain resized widget counts as visible once shown.
 */
#include <gtest/gtest.h>

#include <QWidget>

TEST(ComponentsHarness, OffscreenWidgetsWork)
{
    QWidget w;
    w.resize(100, 50);
    w.show();
    EXPECT_TRUE(w.isVisible());
}
