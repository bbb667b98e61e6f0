#pragma once

#include <QAbstractItemDelegate>
#include <QAction>
#include <QPointer>
#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <vector>

class QTreeWidgetItem;
struct SqlRows;

// One listed calendar: its owner, colour (0x00BBGGRR), whether it is chosen for display and its
// node in the calendar tree. Triggering it loads the appointments (the frame's Action_Lade_Kalender).
class TMovantaCalData : public QAction {
    Q_OBJECT
public:
    using QAction::QAction;

    QString MitarbeiterID;
    QString KalenderID;
    int Tag = 0; // carried, unused
    quint32 Farbe = 0xFFFFFF;
    bool Checked = false;
    QTreeWidgetItem* Node = nullptr;
};

// Tree images: a calendar not chosen, a chosen one, an owner.
enum CalendarTreeImage { kImageCalendar = 11, kImageCalendarChecked = 12, kImageOwner = 13 };

// The calendars in the main window's tree "Termine": an owner node per employee with a node per
// calendar. A click on a calendar chooses it or not (Enter and Space likewise, without key
// repetition), a click on an owner opens or closes it, Ctrl+click sets all of that owner's
// calendars to the opposite of the clicked one. Borrows the tree: on destruction its handlers
// are taken off and its nodes cleared.
class CalendarTree : public QObject {
    Q_OBJECT
public:
    CalendarTree(QTreeWidget* tree, QObject* parent);
    ~CalendarTree() override;

    QTreeWidget* Tree() const { return m_tree; }
    const std::vector<std::unique_ptr<TMovantaCalData>>& CalendarEntries() const { return m_entries; }
    TMovantaCalData* Entry(const QString& kalenderId) const;
    // Rows of SqlCalendarsVisible, sorted by owner; nodes and entries made anew, nothing chosen.
    void Rebuild(const SqlRows& calendars);
    void RememberCheckedCalendars();
    void RestoreCheckedCalendars();
    const QStringList& CheckedCalendarIDs() const { return m_checkedIds; }
    // The chosen calendars and their distinct owners, in tree order.
    QStringList ChosenCalendarIds() const;
    QStringList ChosenOwnerIds() const;
    // The colour of the owner's first calendar; white without one.
    quint32 OwnerColor(const QString& mitarbeiterId) const;

    // Each true when anything changed (and CheckedChanged was emitted).
    bool SetChecked(TMovantaCalData* entry, bool on);
    bool SetAllCalendarsChecked(bool on);
    bool SetOwnerCalendarsChecked(const QString& mitarbeiterId, bool on);
    // What a click or Enter/Space on the node does.
    void NodeActivated(QTreeWidgetItem* node);
    // Ctrl+click on a calendar node; the click that follows is swallowed.
    void NodeCtrlClicked(QTreeWidgetItem* node);
    TMovantaCalData* EntryOf(const QTreeWidgetItem* node) const;

Q_SIGNALS:
    // The choice changed: the appointments are to be loaded again.
    void CheckedChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearNodes();
    void showChecked(TMovantaCalData* entry);
    // Sets the entries the predicate picks; true when any changed (CheckedChanged then fired).
    bool setCheckedWhere(bool on, const std::function<bool(const TMovantaCalData&)>& which);

    QPointer<QTreeWidget> m_tree;
    QPointer<QAbstractItemDelegate> m_oldDelegate;
    QAbstractItemDelegate* m_delegate = nullptr;
    std::vector<std::unique_ptr<TMovantaCalData>> m_entries;
    QStringList m_checkedIds;
    bool m_swallowClick = false;
    std::vector<QMetaObject::Connection> m_connections;
};

// The tree's pictures by index (11, 12, 13), drawn in code.
QIcon CalendarTreeIcon(int index);
