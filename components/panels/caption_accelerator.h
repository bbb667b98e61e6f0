#pragma once

#include <QString>

#include <functional>

class QShortcut;
class QWidget;

// The accelerator character of a caption ("&Details" -> Alt+D) as a shortcut of the window
// that holds the control; it fires only while the control is visible.
class CaptionAccelerator {
public:
    CaptionAccelerator(QWidget* owner, std::function<void()> onActivated);
    void SetCaption(const QString& caption);

private:
    QShortcut* m_shortcut; // owned by the owner widget
};
