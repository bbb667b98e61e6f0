#pragma once

#include <QStringList>

class QObject;

// The flicker switch of frames: while a frame resizes, its listed controls would paint
// double-buffered and opaque, without their parent's background. Every widget here already
// paints into the window's double-buffered backing store, nothing erases the background first
// and layouts settle by themselves, so Optimize has nothing to change. The switch and its entry
// point stay for the main window's action and the frame base's resize handling.
class TZorvDevVCLOptimizer {
public:
    TZorvDevVCLOptimizer();

    bool Active() const { return m_active; }
    void SetActive(bool on) { m_active = on; }
    // The classes it treats (compared without regard to case).
    const QStringList& ClassList() const { return m_classList; }
    bool IsListed(const QString& className) const;

    void Optimize(QObject* component, const QStringList& filter);

private:
    bool m_active = false;
    QStringList m_classList;
};

// The one instance of the program.
TZorvDevVCLOptimizer& ZorvDevVCLOptimizer();
