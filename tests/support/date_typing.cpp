/*
 * Drives date boxes as a user would and measures whether their text fits. Typing needs a shown,
 * active window and a box that holds the focus, so these are brought about in that order before
 * the first key is sent.
 */
#include "support/date_typing.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <algorithm>

#include "data/core/typed_dates.h"
#include "support/typing.h"
#include "support/waiting.h"

bool TypeIntoDateBox(QWidget* box, const QString& text)
{
    QWidget* window = box->window();
    // A box in a hidden window cannot take the focus, so the window is shown first.
    if (!window->isVisible() && !ShowSettled(*window))
        return false;
    window->activateWindow();
    QApplication::setActiveWindow(window);
    box->setFocus(Qt::TabFocusReason);
    // Focus may arrive late; keys sent before it could go elsewhere.
    if (!WaitUntil([box] { return box->hasFocus(); }, 2000))
        return false;
    TypeText(box, text);
    return true;
}

const char* AfterTypingName(AfterTyping way)
{
    switch (way) {
    case AfterTyping::Tab:
        return "Tab";
    case AfterTyping::Return:
        return "Return";
    case AfterTyping::ClickElsewhere:
        return "click elsewhere";
    case AfterTyping::Save:
        return "save";
    }
    return "";
}

void ClickInto(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

QStringList CutDateBoxes(QWidget* screen)
{
    QStringList cut;
    for (QDateTimeEdit* box : screen->findChildren<QDateTimeEdit*>()) {
        if (!box->isVisible())
            continue;
        const auto* text = box->findChild<QLineEdit*>();
        // Both the widest value and the present text must fit. With 68 pixels of text, 72 are
        // needed, and a box of 58 is listed.
        const QString widest = WidestDateText(box->displayFormat());
        const QFontMetrics metrics(text->font());
        // The text edit draws its text two pixels in from each side.
        const int needed = std::max(metrics.horizontalAdvance(widest), metrics.horizontalAdvance(text->text())) + 4;
        if (text->width() < needed)
            cut << QStringLiteral("%1 %2 < %3").arg(box->objectName()).arg(text->width()).arg(needed);
    }
    return cut;
}
