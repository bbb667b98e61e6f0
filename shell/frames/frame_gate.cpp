#include "shell/frames/frame_gate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include "data/core/dialogs.h"
#include "shell/frames/frame_default.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/screen_boundary.h"

namespace {
struct GuardedFrames {
    QStringList classes;
    std::function<bool()> allowed;
};

GuardedFrames& guardedFrames()
{
    static GuardedFrames guarded;
    return guarded;
}

// Nothing, true or false: the right could not be asked, it is held, it is gone.
enum class Answer { Unknown, Held, Gone };

Answer askRight()
{
    bool held = false;
    if (!RunAtScreenBoundary([&] { held = guardedFrames().allowed(); }))
        return Answer::Unknown;
    return held ? Answer::Held : Answer::Gone;
}

// The guarded frame an object belongs to (its dialogs and actions included); nullptr for none.
TFRAME_DEFAULT* guardedFrameOf(QObject* object)
{
    for (QObject* o = object; o; o = o->parent()) {
        auto* frame = qobject_cast<TFRAME_DEFAULT*>(o);
        if (frame && IsGuardedFrameClass(frame->ClassName()))
            return frame;
    }
    return nullptr;
}

// Typing text loads and writes nothing by itself; whatever the user then confirms does.
bool asksTheFrameToAct(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Shortcut:
        return true;
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        return !typing || key->key() == Qt::Key_Space;
    }
    default:
        return false;
    }
}

// Holds back the user's clicks and command keys in a guarded frame whose right has gone.
class InputGate : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_asking || !asksTheFrameToAct(event))
            return false;
        TFRAME_DEFAULT* frame = guardedFrameOf(watched);
        if (!frame)
            return false;
        m_asking = true;
        const bool goOn = GuardedFrameMayAct(*frame);
        m_asking = false;
        return !goOn;
    }

private:
    bool m_asking = false;
};

void installInputGate()
{
    static QPointer<InputGate> gate;
    if (gate || !qApp)
        return;
    gate = new InputGate(qApp);
    qApp->installEventFilter(gate);
}
} // namespace

void SetGuardedFrames(const QStringList& frameClasses, std::function<bool()> allowed)
{
    guardedFrames() = {frameClasses, std::move(allowed)};
    installInputGate();
}

bool IsGuardedFrameClass(const QString& frameClass)
{
    return guardedFrames().allowed && guardedFrames().classes.contains(frameClass);
}

QString GuardedFrameRefusal()
{
    return QStringLiteral("Sie dürfen diese Maske nicht mehr verwenden: Die Rechte Ihrer Benutzergruppe wurden "
                          "geändert. Es wurde nichts geladen oder gespeichert.");
}

bool GuardedFrameMayOpen(const QString& frameClass)
{
    if (!IsGuardedFrameClass(frameClass))
        return true;
    const Answer answer = askRight();
    if (answer == Answer::Gone)
        ShowWarning(GuardedFrameRefusal());
    return answer == Answer::Held;
}

bool GuardedFrameMayAct(TFRAME_DEFAULT& frame)
{
    // A frame on a page of a guarded screen acts for that screen.
    TFRAME_DEFAULT* guarded = guardedFrameOf(&frame);
    if (!guarded)
        return true;
    const Answer answer = askRight();
    if (answer != Answer::Gone)
        return answer == Answer::Held;
    const QPointer<TFRAME_DEFAULT> gone(guarded);
    const QPointer<TZorvDevFrameManager> manager(guarded->FrameManager());
    ShowWarning(GuardedFrameRefusal());
    if (!manager)
        return false;
    // Closed without asking: whatever they still hold may no longer be saved by this user. The
    // others of the right go first, so that none comes to the front and loads.
    for (TFRAME_DEFAULT* other : manager->Frames()) {
        if (other != gone && IsGuardedFrameClass(other->ClassName()))
            manager->CloseFrame(other);
    }
    if (gone && manager)
        manager->CloseFrame(gone);
    return false;
}
