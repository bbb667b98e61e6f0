#pragma once

#include <QObject>

#include <functional>

#include "support/preset_dialogs.h"
#include "support/shell/desk_window.h"

class QDialog;
class QEvent;
class QWidget;
class TFORM_HF;
class TFRAME_DEFAULT;

// Asks a screen to go as the user does while its work lets events run: the click or key waits in
// the event loop, queued as the window system queues it, and is taken by the first event processing
// of the work. Records whether each was taken while work let events run, so that a test knows it
// asked in the middle of the work and not after it.
class QueuedLeaving : public QObject {
public:
    QueuedLeaving();
    ~QueuedLeaving() override;

    // The frame's ✕ in the main window.
    void clickFrameClose(TFORM_HF& window, TFRAME_DEFAULT& frame);
    // The node of another open frame under "Aktive Vorgänge".
    void clickOtherFrameNode(TFORM_HF& window, TFRAME_DEFAULT& frame);
    // The close button in the title bar of a window (a dialog's ✕).
    void closeWindow(QWidget& window);
    void pressKey(QWidget& window, int key);

    int queued() const { return m_queued; }
    int taken() const { return m_taken; }
    int takenDuringWork() const { return m_takenDuringWork; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_queued = 0;
    int m_taken = 0;
    int m_takenDuringWork = 0;
};

// Runs `then` once, just before the next queued call (a signal from another thread, a posted call)
// reaches the receiver: what `then` queues waits behind that call, for the work it starts.
class BeforeQueuedCall : public QObject {
public:
    BeforeQueuedCall(QObject& receiver, std::function<void()> then);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_then;
};

// Lets events run one pass at a time until the condition holds: what a pass posts waits for the next
// one, so that a closing that the work left behind still waits when this returns.
bool RunEventsUntil(const std::function<bool()>& condition, int timeoutMs);

// Message boxes as the user meets them: a box is application-modal and runs an event loop of its own
// while it is up, then answers as preset.
class EventLoopDialogs : public PresetDialogs {
public:
    DlgButton message(DlgType type, const QString& caption, const QString& text, DlgButtons buttons,
                      const DlgButtonLabels& labels = {}, DlgButton defaultButton = DlgButton::None) override;
    // Runs once the next box has gone (a click the user makes right after answering).
    void afterNextBox(std::function<void()> then) { m_afterNextBox = std::move(then); }

private:
    std::function<void()> m_afterNextBox;
};

// One frame whose work lets events run: how the user opens it and starts the work, and what shows
// that the work went through to its end.
struct FrameWork {
    const char* screen;
    std::function<TFRAME_DEFAULT*()> open;
    // Starts the work and returns once it has returned; `ask` queues the request, for most work just
    // before the user's click that starts it.
    std::function<void(TFRAME_DEFAULT& frame, const std::function<void()>& ask)> start;
    // Expectations on the frame and the database once the work has returned.
    std::function<void(TFRAME_DEFAULT& frame)> expectDone;
    // False where the ✕ clicked meanwhile goes nowhere (the progress window takes it, or the work
    // disables it): the frame then stays open.
    bool closedByCrossAfterwards = true;
};

// For the frame's ✕, the node of another frame (one opened by `otherEntry` first) and the end of the
// program, each asked while the work lets events run: no frame is closed or brought forward while
// the work lets events run, the frame is not freed before the work has returned, and the work is
// complete; then the ✕ has closed the frame, while the other requests were refused.
void ExpectLeavingWaitsForTheWork(MasterdataDesk& desk, const char* otherEntry, const FrameWork& work);

// A suite on the desk (Desk: MasterdataWindowTest or one built on it) with the main window shown at
// 1280 x 800 and message boxes as the user meets them.
template <class Desk> class DeskAtWork : public Desk {
protected:
    void SetUp() override
    {
        Desk::SetUp();
        this->desk->window().resize(1280, 800);
        this->desk->window().show();
    }
    // The frame a navigation entry (an action of the main window) brings to the front; nullptr
    // without the entry.
    TFRAME_DEFAULT* open(const char* entry) { return OpenByEntry(this->desk->window(), entry); }

    EventLoopDialogs dialogs;
};

// What the navigation entry (an action of the main window) brings to the front; nullptr without it.
TFRAME_DEFAULT* OpenByEntry(TFORM_HF& window, const char* entry);

// Runs the dialog modally, as RunModal does, with `work` run once it is up (the user's requests and
// clicks, the work, and the end of the dialog). Answers the dialog's result.
int ExecWithWork(QDialog& dialog, const std::function<void()>& work);
