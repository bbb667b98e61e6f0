#pragma once

#include <QStringList>

class QObject;

// On the original platform this switched double buffering, opaque painting and "no parent
// background" on for the controls of a frame to stop flicker while resizing. Qt needs none of
// it: every widget paints into the window's double-buffered backing store, there is no
// background-erase step, and grid layouts need no nudge to lay out again. The component keeps
// its switch and its entry point so that the main window's action and the frame base's resize
// handling keep their calls; Optimize changes nothing.
class TZorvDevVCLOptimizer {
public:
    TZorvDevVCLOptimizer();

    bool Active() const { return m_active; }
    void SetActive(bool on) { m_active = on; }
    // The classes it used to treat (compared without regard to case).
    const QStringList& ClassList() const { return m_classList; }
    bool IsListed(const QString& className) const;

    void Optimize(QObject* component, const QStringList& filter);

private:
    bool m_active = false;
    QStringList m_classList;
};

// The one instance of the program.
TZorvDevVCLOptimizer& ZorvDevVCLOptimizer();
