/*
 * Feeds text to a widget as synchronous key events, so the widget has handled each press and
 * release before the next character is sent.
 */
#include "support/typing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

void RetypeText(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    // With a selection, del() removes it whole.
    edit->del();
    TypeText(edit, text);
}
