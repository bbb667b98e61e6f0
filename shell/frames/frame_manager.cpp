#include "shell/frames/frame_manager.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QRegularExpression>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <utility>

#include "data/core/db_error.h"
#include "data/core/widget_helpers.h"
#include "shell/frames/frame_default.h"
#include "shell/frames/frame_gate.h"
#include "shell/frames/frame_registry.h"
#include "shell/frames/live_pointers.h"
#include "shell/frames/nav_node.h"

namespace {
const QString kNavNodeName = QStringLiteral("NavNode");

// Sets a flag for the scope and clears it however the scope ends.
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};

bool IsComponentName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

// Client alignment: the frame fills the parent. Hidden frames take no room in the grid, so all
// frames of all locations can share the one cell.
void fillParent(QWidget* frame, QWidget* parent)
{
    auto* grid = qobject_cast<QGridLayout*>(parent->layout());
    if (!grid && !parent->layout()) {
        grid = new QGridLayout(parent);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
    }
    if (grid && grid->indexOf(frame) < 0)
        grid->addWidget(frame, 0, 0);
}

void focusIfPossible(QWidget* frame)
{
    if (!frame->isEnabled() || !frame->isVisible() || frame->isAncestorOf(QApplication::focusWidget()))
        return;
    // The frame itself, or else its first control that takes the focus.
    if (frame->focusPolicy() != Qt::NoFocus) {
        frame->setFocus();
        return;
    }
    for (QWidget* child : frame->findChildren<QWidget*>()) {
        if (child->isVisibleTo(frame) && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus)) {
            child->setFocus();
            return;
        }
    }
}
} // namespace

TZorvDevNavNode* NavNodeOf(const TFRAME_DEFAULT* frame)
{
    return frame ? frame->findChild<TZorvDevNavNode*>(kNavNodeName, Qt::FindDirectChildrenOnly) : nullptr;
}

// Showing a frame runs its handlers, which turn the event loop (the status bar is refreshed), and
// a click waiting there may close a frame that a call further up still holds. Frames closed while
// a call of the manager is under way are freed once the outermost one has returned.
class TZorvDevFrameManager::Busy {
public:
    explicit Busy(TZorvDevFrameManager& manager) : m_manager(manager) { ++m_manager.m_busy; }
    ~Busy()
    {
        if (--m_manager.m_busy == 0)
            m_manager.freeClosed();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TZorvDevFrameManager& m_manager;
};

TZorvDevFrameManager::TZorvDevFrameManager(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("ZorvDevFrameManager"));
}

TZorvDevFrameManager::~TZorvDevFrameManager()
{
    // A deleted frame takes its tree node along, and the tree then brings the next node's frame
    // forward: not while all of them go.
    m_destroying = true;
    m_frames.clear();
    m_current = nullptr;
    // Frames waiting for their deferred deletion go with the manager as well.
    const QList<QPointer<TFRAME_DEFAULT>> owned = m_owned;
    m_owned.clear();
    for (const QPointer<TFRAME_DEFAULT>& frame : owned)
        delete frame.data();
}

void TZorvDevFrameManager::freeClosed()
{
    if (m_busy > 0)
        return;
    QList<QPointer<TFRAME_DEFAULT>> held;
    for (const QPointer<TFRAME_DEFAULT>& frame : std::exchange(m_closed, {})) {
        if (!frame)
            continue;
        // Its own outermost call frees it when it returns.
        if (frame->CallRunning())
            held.append(frame);
        else
            frame->deleteLater();
    }
    m_closed = held;
}

bool TZorvDevFrameManager::isOpen(const TFRAME_DEFAULT* frame) const
{
    return frame && m_frames.contains(frame);
}

void TZorvDevFrameManager::pruneDestroyed()
{
    m_frames.removeAll(nullptr);
    m_owned.removeAll(nullptr);
}

QList<TFRAME_DEFAULT*> TZorvDevFrameManager::Frames() const
{
    return LivePointers(m_frames);
}

TFRAME_DEFAULT* TZorvDevFrameManager::CurrentFrame() const
{
    return m_current;
}

TFRAME_DEFAULT* TZorvDevFrameManager::FindFrame(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (const QPointer<TFRAME_DEFAULT>& frame : m_owned) {
        if (frame && frame->objectName() == name)
            return frame;
    }
    return nullptr;
}

void TZorvDevFrameManager::place(TFRAME_DEFAULT* frame, QWidget* parent)
{
    if (!parent)
        return;
    frame->resize(parent->contentsRect().size());
    if (frame->parentWidget() != parent) {
        // Reparenting shows nothing by itself; the frame keeps its hidden state.
        const bool hidden = frame->isHidden();
        frame->setParent(parent);
        frame->setVisible(!hidden);
    }
    if (m_defaultAlign == FrameAlign::Client)
        fillParent(frame, parent);
}

void TZorvDevFrameManager::setCurrent(TFRAME_DEFAULT* frame)
{
    if (m_current == frame)
        return;
    m_current = frame;
    Q_EMIT CurrentFrameChanged();
}

bool TZorvDevFrameManager::activate(TFRAME_DEFAULT* frame)
{
    if (!isOpen(frame))
        return false;
    frame->setEnabled(true);
    frame->show();
    // A click that waited in the event loop may have closed it meanwhile.
    if (!isOpen(frame))
        return false;
    frame->raise();
    setCurrent(frame);
    return true;
}

bool TZorvDevFrameManager::OpenFrame(TFRAME_DEFAULT*& frame, const QString& name, const QString& frameClass,
                                     QWidget* parent, bool show)
{
    if (m_opening)
        return frame != nullptr;
    if (EventWork::Running())
        return false;
    const Busy busy(*this);
    if (!GuardedFrameMayOpen(frameClass)) {
        // What is still open of it goes as well.
        if (TFRAME_DEFAULT* open = FindFrame(name); open && isOpen(open))
            CloseFrame(open);
        frame = nullptr;
        return false;
    }
    const FlagGuard opening(m_opening);
    pruneDestroyed();

    TFRAME_DEFAULT* found = FindFrame(name);
    if (found) {
        if (found->ClassName() != frameClass)
            throw DataError(
                QStringLiteral("Ungültige Typumwandlung: %1 ist keine Maske der Klasse %2.").arg(name, frameClass));
        frame = found;
    } else {
        if (!IsComponentName(name))
            throw DataError(QStringLiteral("\"%1\" ist kein gültiger Komponentenname.").arg(name));
        std::unique_ptr<TFRAME_DEFAULT> created = FrameRegistry::instance().create(frameClass, this);
        created->setObjectName(name);
        created->hide();
        created->setEnabled(false);
        frame = created.release();
        m_owned.append(frame);
        m_frames.append(frame);
    }

    place(frame, parent ? parent : m_defaultParent.data());
    if (show || m_frames.size() == 1) {
        if (!activate(frame)) {
            frame = nullptr;
            return false;
        }
        HideOtherFrames(false);
    }
    return frame != nullptr;
}

bool TZorvDevFrameManager::ShowFrame(TFRAME_DEFAULT*& frame, const QString& name, const QString& frameClass,
                                     const QString& nodeCaption, const QList<int>& imageIndexes, QTreeWidget* tree,
                                     QTreeWidgetItem* parentNode, int position, QWidget* parent, bool show)
{
    if (m_opening || EventWork::Running())
        return false;
    const Busy busy(*this);
    struct SelectAtEnd {
        TZorvDevFrameManager* manager;
        ~SelectAtEnd() { manager->SelectCurrentNavNode(); }
    } selectAtEnd{this};

    const bool opened = OpenFrame(frame, name, frameClass, parent, show);
    if (opened && imageIndexes.size() == 2 && tree && !NavNodeOf(frame)) {
        auto* navNode = new TZorvDevNavNode(frame, this);
        auto* node = parentNode ? new QTreeWidgetItem(parentNode) : new QTreeWidgetItem(tree);
        node->setText(0, nodeCaption);
        SetTreeNodeAction(node, navNode->Action_ShowMe());
        if (position == 0 && parentNode)
            parentNode->insertChild(0, parentNode->takeChild(parentNode->indexOfChild(node)));
        SetTreeNodeImages(node, imageIndexes[0], imageIndexes[1]);
        navNode->SetTreeNode(node);
    }
    return opened;
}

bool TZorvDevFrameManager::ClosingWaits() const
{
    return EventWork::Running() && m_busy == 0;
}

bool TZorvDevFrameManager::CloseFrame(TFRAME_DEFAULT* frame)
{
    if (frame && ClosingWaits()) {
        const QPointer<TZorvDevFrameManager> manager(this);
        EventWork::WhenFinished(frame, [manager, frame] {
            if (manager)
                manager->CloseFrame(frame);
        });
        return false;
    }
    const Busy busy(*this);
    // Lets waiting events run first. This is no work that holds the frames: the manager's own
    // calls hold them (Busy).
    LetEventsRun();
    if (m_closing)
        return false;
    const FlagGuard closing(m_closing);
    pruneDestroyed();
    const qsizetype index = m_frames.indexOf(frame);
    if (!frame || index < 0)
        return false;

    m_frames.removeAt(index);
    // The name is free at once for a new frame of the same name.
    frame->setObjectName(QString());
    frame->hide();
    frame->setEnabled(false);
    // Its node leaves the tree with the nav node: nothing can bring the closed frame back.
    delete NavNodeOf(frame);
    // Freed once the handler that asked for the closing has returned.
    m_closed.append(frame);

    if (m_frames.isEmpty()) {
        setCurrent(nullptr);
    } else if (TFRAME_DEFAULT* neighbour = m_frames.at(std::min<qsizetype>(index, m_frames.size() - 1));
               activate(neighbour)) {
        // One frame in front, also when the closed one was not the current one.
        HideOtherFrames(false);
        focusIfPossible(neighbour);
        if (TZorvDevNavNode* navNode = NavNodeOf(neighbour))
            navNode->SelectTreeNode();
    }
    return true;
}

void TZorvDevFrameManager::BringFrameToFront(TFRAME_DEFAULT* frame)
{
    // A closed frame stays closed, whoever still asks for it.
    if (m_destroying || !isOpen(frame) || EventWork::Running())
        return;
    const Busy busy(*this);
    if (BeforeBringToFront)
        BeforeBringToFront(*this);
    if (!activate(frame))
        return;
    HideOtherFrames(false);
    focusIfPossible(frame);
    if (TZorvDevNavNode* navNode = NavNodeOf(frame))
        navNode->SelectTreeNode();
}

void TZorvDevFrameManager::HideOtherFrames(bool all)
{
    pruneDestroyed();
    for (qsizetype i = m_frames.size() - 1; i >= 0; --i) {
        TFRAME_DEFAULT* frame = m_frames.at(i);
        if (!all && frame == m_current)
            continue;
        frame->setEnabled(false);
        frame->hide();
    }
}

void TZorvDevFrameManager::NavigateFrame(int direction)
{
    if (EventWork::Running())
        return;
    const Busy busy(*this);
    pruneDestroyed();
    if (m_frames.isEmpty())
        return;
    const qsizetype n = m_frames.size();
    qsizetype i = m_current ? m_frames.indexOf(m_current.data()) : -1;
    const qsizetype old = i;
    if (direction == 0)
        i = i < 1 ? n - 1 : i - 1;
    else if (direction == 1)
        i = i >= n - 1 ? 0 : i + 1;
    if (i < 0 || i >= n)
        return;
    TFRAME_DEFAULT* before = m_current;
    TFRAME_DEFAULT* next = m_frames.at(i);
    setCurrent(next);
    if (i != old && before)
        before->hide();
    if (!activate(next))
        return;
    if (TZorvDevNavNode* navNode = NavNodeOf(next))
        navNode->SelectTreeNode();
}

void TZorvDevFrameManager::SelectCurrentNavNode()
{
    if (TZorvDevNavNode* navNode = NavNodeOf(m_current))
        navNode->SelectTreeNode();
}

void TZorvDevFrameManager::SetNavNodeCaption(TFRAME_DEFAULT* frame, const QString& caption,
                                             const QList<int>& imageIndexes)
{
    TZorvDevNavNode* navNode = NavNodeOf(frame);
    QTreeWidgetItem* node = navNode ? navNode->TreeNode() : nullptr;
    if (!node)
        return;
    if (!caption.isEmpty())
        node->setText(0, caption);
    // -1 keeps the node's pictures.
    if (imageIndexes.size() == 2 && imageIndexes[0] >= 0 && imageIndexes[1] >= 0)
        SetTreeNodeImages(node, imageIndexes[0], imageIndexes[1]);
}
