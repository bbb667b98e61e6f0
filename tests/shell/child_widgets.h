#pragma once

#include <QLatin1String>
#include <QWidget>

#include <gtest/gtest.h>

// The named child of a dialog or window; a missing one fails the test where it is asked for.
template <typename T> T* child(const QWidget& parent, const char* name)
{
    T* widget = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}
