/*
 * Works on widgets handed in by the caller and keeps a per-thread count of work that lets events
 * run. ProcessMessages raises that count through an EventWork and calls LetEventsRun, which
 * returns without running events while a transaction is open; when the count is back at zero, the
 * calls kept by WhenFinished are posted. Key handling rests on event filters: one on a line edit
 * for upper-casing, one on the application that records pressed keys for IsKeyDown. ShowStatusText
 * can run other events before it returns, so its callers must be ready for re-entry.
 */
#include "data/core/widget_helpers.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDateTimeEdit>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <utility>
#include <vector>

#include "data/core/db_connection.h"
#include "data/core/waiting_calls.h"

namespace {
const QString kUpperFirstKeyName = QStringLiteral("movantaUpperFirstKey");

class UpperFirstKeyFilter : public QObject {
public:
    // The edit owns the filter, and the object name lets InstallUpperFirstKey find it and not add
    // a second one.
    explicit UpperFirstKeyFilter(QLineEdit* edit) : QObject(edit) { setObjectName(kUpperFirstKeyName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (!edit || key->text().size() != 1)
            return false;
        const QChar typed = key->text().at(0);
        QChar changed = typed;
        DBEditUpperFirstKey(edit, changed);
        if (changed == typed)
            return false;
        // Replay as the upper-case key, so the edit and its field link see an ordinary edit.
        QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), QString(changed), key->isAutoRepeat(),
                        key->count());
        // The replayed key passes through this filter again: "a" comes back as "A", which
        // DBEditUpperFirstKey leaves alone, so it goes on to the edit. Returning true then
        // swallows the original "a".
        QCoreApplication::sendEvent(edit, &upper);
        return true;
    }
};

// Qt cannot poll arbitrary keys: remember what the application saw pressed.
class KeyStateTracker : public QObject {
public:
    using QObject::QObject;
    bool isDown(int key) const { return m_down.contains(key); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            m_down.insert(static_cast<QKeyEvent*>(event)->key());
            break;
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Auto-repeat can send releases while the key is still held; counting them would make
            // a held key look released.
            if (!key->isAutoRepeat())
                m_down.remove(key->key());
            break;
        }
        case QEvent::ApplicationDeactivate:
            // Releases outside the program never arrive.
            m_down.clear();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QSet<int> m_down;
};

QPointer<KeyStateTracker>& keyTracker()
{
    // The tracker is a child of the application object; the guarded pointer turns null when that
    // goes, so nothing dangling is read.
    static QPointer<KeyStateTracker> tracker;
    return tracker;
}

// QAbstractItemView::state() is protected; a member pointer reaches it without a cast.
struct ItemViewState : QAbstractItemView {
    using QAbstractItemView::state;
    static constexpr State kEditing = EditingState;
};

bool isEditingItem(QTreeWidget* list, QTreeWidgetItem* item)
{
    constexpr auto stateOf = &ItemViewState::state;
    if ((list->*stateOf)() == ItemViewState::kEditing)
        return true;
    // A persistent editor can be open without the view being in its editing state, so the item is
    // asked column by column.
    for (int column = 0; column < list->columnCount(); ++column) {
        if (list->isPersistentEditorOpen(item, column))
            return true;
    }
    return false;
}
} // namespace

void ShowStatusText(QStatusBar* bar, int panel, const QString& text, int milliseconds)
{
    if (!bar || panel < 0)
        return;
    // Direct children only, so a label nested in another widget of the bar does not shift the
    // panel numbers.
    const QList<QLabel*> panels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    bool changed = true;
    if (panel < panels.size()) {
        changed = panels[panel]->text() != text;
        panels[panel]->setText(text);
    } else if (panels.isEmpty() && panel == 0) {
        changed = bar->currentMessage() != text;
        bar->showMessage(text);
    } else {
        // A panel number past the labels ends the call here, so the wait below is skipped too.
        return;
    }
    // The new text is painted at once; a text that stays needs no paint, and painting then would
    // draw whatever the caller has half built (a frame being shown draws twice). The caller's frame
    // stays meanwhile: this is work that lets events run.
    if (changed)
        ProcessMessages();
    if (milliseconds > 0) {
        // Keep painting while waiting, but take no clicks or keys in the meantime.
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

namespace {
struct EventWorkState {
    int depth = 0;
    WaitingCalls whenFinished;
};

// Each thread lets its own events run.
EventWorkState& eventWork()
{
    thread_local EventWorkState state;
    return state;
}
} // namespace

EventWork::EventWork()
{
    ++eventWork().depth;
}

EventWork::~EventWork()
{
    EventWorkState& state = eventWork();
    // Only the outermost work posts: with two nested, 2 to 1 keeps the calls waiting and 1 to 0
    // releases them. The count is per thread, so an EventWork must end in the thread that created
    // it.
    if (--state.depth == 0)
        state.whenFinished.postAll();
}

bool EventWork::Running()
{
    return eventWork().depth > 0;
}

void EventWork::WhenFinished(QObject* context, std::function<void()> call)
{
    eventWork().whenFinished.addOrPost(Running(), context, std::move(call));
}

void ProcessMessages(QEventLoop::ProcessEventsFlags flags)
{
    // Must exist before events run, so that handlers called from inside see Running() as true.
    const EventWork work;
    LetEventsRun(flags);
}

void LetEventsRun(QEventLoop::ProcessEventsFlags flags)
{
    // A handler run here could send statements into the caller's open transaction. The events stay
    // queued.
    if (DbConnection::transactionOpenInThread())
        return;
    QCoreApplication::processEvents(flags);
}

// The week number goes into the format as fixed text, so this has to be called again whenever the
// date changes.
void ShowWeekInDatePicker(QDateTimeEdit* picker)
{
    if (!picker)
        return;
    const QDate date = picker->date();
    if (!date.isValid())
        return;
    int weekYear = 0;
    // The ISO week can belong to a neighbouring year: 30.12.2024 lies in week 1 of 2025 and is
    // shown as "KW:1 2025 (30.12.)".
    const int week = date.weekNumber(&weekYear);
    // A display format needs at least one date section; the year section serves while the
    // week belongs to the date's own year, otherwise the day is shown beside the literal year.
    if (weekYear == date.year())
        picker->setDisplayFormat(QStringLiteral("'KW:%1 'yyyy").arg(week));
    else
        picker->setDisplayFormat(QStringLiteral("'KW:%1 %2 ('dd.MM.')'").arg(week).arg(weekYear));
}

void SetControlsDisabled(bool disabled, const QList<QWidget*>& controls)
{
    for (QWidget* control : controls) {
        if (!control)
            continue;
        control->setEnabled(!disabled);
        control->update();
    }
}

// Walks from the control up to the container, which is itself left as it is, or to the window when
// no container is met. If the container is hidden, the control stays invisible and is not given
// the focus.
bool RevealAndFocus(QWidget* control, QWidget* container)
{
    if (!control)
        return false;
    for (QWidget* w = control; w && w != container && !w->isWindow(); w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        // A page of a stack or a tab widget is revealed by making it the current page.
        if (auto* stack = qobject_cast<QStackedWidget*>(parent)) {
            // The pages of a tab widget sit in its inner stack; switching through the tab widget
            // keeps the tab bar in step with the page.
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()); tabs && tabs->indexOf(w) >= 0)
                tabs->setCurrentWidget(w);
            else
                stack->setCurrentWidget(w);
        } else if (w->isHidden()) {
            w->show();
        }
    }
    control->raise();
    if (control->isEnabled() && control->isVisible() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus(Qt::OtherFocusReason);
    return control->hasFocus();
}

void MoveListViewItem(QTreeWidget* list, int direction)
{
    if (!list || (direction != kMoveItemUp && direction != kMoveItemDown))
        return;
    QTreeWidgetItem* item = list->currentItem();
    if (!item || isEditingItem(list, item))
        return;
    QTreeWidgetItem* parent = item->parent();
    const int index = parent ? parent->indexOfChild(item) : list->indexOfTopLevelItem(item);
    const int count = parent ? parent->childCount() : list->topLevelItemCount();
    // Items move among their siblings only. With three siblings, index 2 moved down gives target
    // 3, which is out of range, so nothing happens.
    const int target = direction == kMoveItemUp ? index - 1 : index + 1;
    if (index < 0 || target < 0 || target >= count)
        return;
    // Taking an item out of the tree loses its expanded state, so it is read first and set again
    // after the insert. The target index holds in both directions: moving 1 down removes it, the
    // old 2 becomes 1, and inserting at 2 lands behind it.
    const bool expanded = item->isExpanded();
    if (parent) {
        parent->takeChild(index);
        parent->insertChild(target, item);
    } else {
        list->takeTopLevelItem(index);
        list->insertTopLevelItem(target, item);
    }
    item->setExpanded(expanded);
    list->setCurrentItem(item);
    item->setSelected(true);
    list->scrollToItem(item);
}

// The guarded pointer does not own the action; once the action is deleted, the node simply has
// none.
void SetTreeNodeAction(QTreeWidgetItem* item, QAction* action)
{
    if (item)
        item->setData(0, kTreeNodeActionRole, QVariant::fromValue(QPointer<QAction>(action)));
}

QAction* TreeNodeAction(const QTreeWidgetItem* item)
{
    if (!item)
        return nullptr;
    const QVariant v = item->data(0, kTreeNodeActionRole);
    if (v.metaType() == QMetaType::fromType<QPointer<QAction>>())
        return v.value<QPointer<QAction>>().data();
    // A plain object pointer under the role is accepted too, but it is not guarded, so that action
    // must outlive its use here. An empty value gives null.
    return qobject_cast<QAction*>(v.value<QObject*>());
}

void ExecuteTreeNodeAction(QTreeWidget* tree, int mode)
{
    if (!tree)
        return;
    QTreeWidgetItem* item = nullptr;
    // itemAt expects viewport coordinates, and gives null over an empty area.
    if (mode == kTreeNodeUnderMouse)
        item = tree->itemAt(tree->viewport()->mapFromGlobal(QCursor::pos()));
    else if (mode == kTreeNodeSelected)
        item = tree->currentItem() ? tree->currentItem() : tree->selectedItems().value(0);
    // The item may be null here, also for an unknown mode; TreeNodeAction then returns null and
    // nothing is triggered.
    if (QAction* action = TreeNodeAction(item))
        action->trigger();
}

void DBEditUpperFirstKey(const QLineEdit* edit, QChar& key)
{
    // Judged before the key lands in the edit: typing "anna" gives "Anna". Text that is selected
    // and about to be overwritten still counts as not empty.
    if (!edit || !edit->text().isEmpty())
        return;
    if ((key >= u'a' && key <= u'z') || key == u'ä' || key == u'ö' || key == u'ü')
        key = key.toUpper();
}

void InstallUpperFirstKey(QLineEdit* edit)
{
    if (!edit || edit->findChild<QObject*>(kUpperFirstKeyName, Qt::FindDirectChildrenOnly))
        return;
    edit->installEventFilter(new UpperFirstKeyFilter(edit));
}

void AcceptDigitsOnly(QLineEdit* edit, int digits)
{
    // The validator matches the whole text: with 4 digits, "12" and the empty text pass and a
    // fifth digit is refused.
    const QRegularExpression pattern(QStringLiteral("[0-9]{0,%1}").arg(digits));
    edit->setValidator(new QRegularExpressionValidator(pattern, edit));
}

void InstallKeyStateTracker()
{
    if (keyTracker() || !QCoreApplication::instance())
        return;
    keyTracker() = new KeyStateTracker(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(keyTracker());
}

bool IsKeyDown(int key)
{
    // Modifiers are queried at the moment of the call, so they are right even if no key event
    // reached the program.
    switch (key) {
    case Qt::Key_Control:
        return IsCtrlDown();
    case Qt::Key_Shift:
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    case Qt::Key_Alt:
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    case Qt::Key_Meta:
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::MetaModifier);
    default:
        break;
    }
    // A key already held when the tracker is first installed reads as up until its next press
    // event arrives.
    InstallKeyStateTracker();
    return keyTracker() && keyTracker()->isDown(key);
}

bool IsCtrlDown()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}
