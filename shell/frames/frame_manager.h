#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TFRAME_DEFAULT;
class TZorvDevNavNode;

// How the manager places a frame in its parent.
enum class FrameAlign { None, Client };

// The frames of one opened location: creates each named frame once, keeps them in opening
// order, shows one at a time, moves between them cyclically and closes them. A frame closed
// here loses its node at once and is freed once the event that asked for the closing has been
// handled (and not before the manager's own calls that were under way have returned: showing a
// frame turns the event loop, where a waiting click may close a frame they still hold), nor
// while a call of the frame itself is under way (TFRAME_DEFAULT::Call).
//
// While work lets events run (EventWork), nothing opens, comes to the front or is navigated to,
// and a closing waits until the work has finished: the work may still use the frame in front.
// Only while a call of the manager itself is under way (a frame being shown) a closing happens at
// once, as the user asked, and the freeing waits for that call.
class TZorvDevFrameManager : public QObject {
    Q_OBJECT
public:
    explicit TZorvDevFrameManager(QObject* owner = nullptr);
    ~TZorvDevFrameManager() override;

    // Finds the named frame or creates it (class from the frame registry). A name in use by a
    // frame of another class raises DataError, as does a name that is no component name.
    // Re-entrant calls do nothing. True when `frame` holds a frame afterwards; a frame closed
    // while it was being shown is none. Refused (false) while work lets events run.
    bool OpenFrame(TFRAME_DEFAULT*& frame, const QString& name, const QString& frameClass, QWidget* parent, bool show);
    template <class T> bool OpenFrame(T*& frame, const QString& name, QWidget* parent, bool show)
    {
        TFRAME_DEFAULT* opened = frame;
        const bool ok = OpenFrame(opened, name, T::StaticClassName(), parent, show);
        frame = qobject_cast<T*>(opened);
        return ok && frame;
    }

    // OpenFrame plus, for a frame without one, its node in the tree: below parentNode (top level
    // without), position 0 the first child, otherwise appended; exactly two image indexes
    // (image, selected image) are needed for a node. False for a re-entrant call.
    bool ShowFrame(TFRAME_DEFAULT*& frame, const QString& name, const QString& frameClass, const QString& nodeCaption,
                   const QList<int>& imageIndexes, QTreeWidget* tree, QTreeWidgetItem* parentNode, int position,
                   QWidget* parent, bool show);

    // Removes the frame and its node, shows its neighbour and frees it after the current event.
    // While work lets events run, this happens once the work has finished; false until then.
    bool CloseFrame(TFRAME_DEFAULT* frame);
    // A closing asked for now waits for work that lets events run.
    bool ClosingWaits() const;
    // Only an open frame of this manager comes to the front, and none while work lets events run.
    void BringFrameToFront(TFRAME_DEFAULT* frame);
    // Hides and disables every frame but the current one (every frame with `all`).
    void HideOtherFrames(bool all);
    // 0 previous, 1 next; both wrap around. Nothing while work lets events run.
    void NavigateFrame(int direction);
    void SelectCurrentNavNode();
    // Caption when not empty; image and selected image when exactly two indexes (not -1) are given.
    void SetNavNodeCaption(TFRAME_DEFAULT* frame, const QString& caption, const QList<int>& imageIndexes);

    QWidget* DefaultParent() const { return m_defaultParent; }
    void SetDefaultParent(QWidget* parent) { m_defaultParent = parent; }
    FrameAlign DefaultAlign() const { return m_defaultAlign; }
    void SetDefaultAlign(FrameAlign align) { m_defaultAlign = align; }

    // The frames in opening order.
    QList<TFRAME_DEFAULT*> Frames() const;
    int FrameCount() const { return static_cast<int>(m_frames.size()); }
    TFRAME_DEFAULT* CurrentFrame() const;
    // A frame of this manager by name (closed frames have lost theirs); nullptr for none.
    TFRAME_DEFAULT* FindFrame(const QString& name) const;
    bool Opening() const { return m_opening; }
    bool Closing() const { return m_closing; }

    // Runs before a frame of this manager comes to the front by itself (a frame that asks the
    // user something); the main window makes the manager's location current first.
    std::function<void(TZorvDevFrameManager& manager)> BeforeBringToFront;

Q_SIGNALS:
    // Another frame (or none) is in front now.
    void CurrentFrameChanged();

private:
    class Busy;
    friend class TFRAME_DEFAULT;

    bool isOpen(const TFRAME_DEFAULT* frame) const;
    void place(TFRAME_DEFAULT* frame, QWidget* parent);
    void setCurrent(TFRAME_DEFAULT* frame);
    bool activate(TFRAME_DEFAULT* frame);
    void pruneDestroyed();
    // Frees the closed frames that no call of the manager or of their own holds any more.
    void freeClosed();

    QList<QPointer<TFRAME_DEFAULT>> m_frames;
    // Every frame this manager created and has not freed yet, closed ones included.
    QList<QPointer<TFRAME_DEFAULT>> m_owned;
    // Closed, and freed once no call of the manager is under way any more.
    QList<QPointer<TFRAME_DEFAULT>> m_closed;
    int m_busy = 0;
    QPointer<TFRAME_DEFAULT> m_current;
    QPointer<QWidget> m_defaultParent;
    FrameAlign m_defaultAlign = FrameAlign::Client;
    bool m_opening = false;
    bool m_closing = false;
    bool m_destroying = false;
};

// The manager's frame's node in the active-operations tree; found on the frame as "NavNode"
// while the frame is open.
TZorvDevNavNode* NavNodeOf(const TFRAME_DEFAULT* frame);
