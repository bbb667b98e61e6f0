#pragma once

#include <QChar>
#include <QEventLoop>
#include <QList>
#include <QString>
#include <Qt>

#include <functional>

class QAction;
class QDateTimeEdit;
class QLineEdit;
class QObject;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Control chores shared by the screens: status texts, trees, keys.

// Panels are the labels placed in the bar, in the order they were added; a bar without
// labels has its message area as panel 0.
void ShowStatusText(QStatusBar* bar, int panel, const QString& text, int milliseconds);

// Work that lets events run before it has finished (a progress, a card poll, an upload): while any
// runs, the shell opens, closes, replaces and frees no frame, since the work may still need the
// frame it was started from. ProcessMessages counts as such work while it runs.
class EventWork {
public:
    EventWork();
    ~EventWork();
    EventWork(const EventWork&) = delete;
    EventWork& operator=(const EventWork&) = delete;

    // True while work of this thread lets events run.
    static bool Running();
    // Posts `call` as an event of its own once no work runs any more (at once when none runs);
    // nothing happens when the context is gone by then.
    static void WhenFinished(QObject* context, std::function<void()> call);
};

// Lets waiting events run (paints, timers, clicks) as work that holds the frames (EventWork). The
// one way the program lets events run from inside its work: while a transaction is open in this
// thread none run (DbConnection::transactionOpenInThread), they wait for the next call.
void ProcessMessages(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
// The same without holding the frames, for the frame manager's own calls (which hold them).
void LetEventsRun(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
void ShowWeekInDatePicker(QDateTimeEdit* picker);
void SetControlsDisabled(bool disabled, const QList<QWidget*>& controls);
bool RevealAndFocus(QWidget* control, QWidget* container);

constexpr int kMoveItemUp = 2;
constexpr int kMoveItemDown = 3;
void MoveListViewItem(QTreeWidget* list, int direction);

// The action of a tree node is a QPointer<QAction> in column 0 under this role.
constexpr int kTreeNodeActionRole = Qt::UserRole + 100;
void SetTreeNodeAction(QTreeWidgetItem* item, QAction* action);
QAction* TreeNodeAction(const QTreeWidgetItem* item);
constexpr int kTreeNodeUnderMouse = 1;
constexpr int kTreeNodeSelected = 2;
void ExecuteTreeNodeAction(QTreeWidget* tree, int mode);

// While the edit is empty a typed a-z, ä, ö, ü becomes upper case.
void DBEditUpperFirstKey(const QLineEdit* edit, QChar& key);
// Applies DBEditUpperFirstKey to every key typed into the edit.
void InstallUpperFirstKey(QLineEdit* edit);
// The edit takes the digits 0 to 9 only, at most `digits` of them (typed or pasted).
void AcceptDigitsOnly(QLineEdit* edit, int digits);

// Key state as seen by the application since the tracker was installed (on first use).
void InstallKeyStateTracker();
bool IsKeyDown(int key);
bool IsCtrlDown();
