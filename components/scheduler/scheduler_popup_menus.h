#pragma once

#include <QMenu>
#include <QPointer>

class TZorvDevSchedulerItem;

// The page's menu: "Neuer Termin...", "Kalender", "Planer", "Tagesansicht", "Arbeitswoche",
// "Ganze Woche", "Monatsansicht" (separators between the groups).
class TSchedulerPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit TSchedulerPopupMenu(QWidget* parent = nullptr);

    QAction* NewAction() const { return m_new; }
    QAction* CalendarAction() const { return m_calendar; }
    QAction* PlanerAction() const { return m_planer; }
    QAction* DayAction() const { return m_day; }
    QAction* WorkWeekAction() const { return m_workWeek; }
    QAction* CompleteWeekAction() const { return m_completeWeek; }
    QAction* MonthAction() const { return m_month; }

private:
    QAction* m_new;
    QAction* m_calendar;
    QAction* m_planer;
    QAction* m_day;
    QAction* m_workWeek;
    QAction* m_completeWeek;
    QAction* m_month;
};

// The menu of every appointment box: "Neuer Termin...", "Termin bearbeiten...", "Termin löschen".
// It remembers the box it was opened on.
class TTerminPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit TTerminPopupMenu(QWidget* parent = nullptr);

    TZorvDevSchedulerItem* PopupComponent() const { return m_popupComponent; }
    void SetPopupComponent(TZorvDevSchedulerItem* item) { m_popupComponent = item; }

    QAction* NewAction() const { return m_new; }
    QAction* EditAction() const { return m_edit; }
    QAction* DeleteAction() const { return m_delete; }

private:
    QPointer<TZorvDevSchedulerItem> m_popupComponent;
    QAction* m_new;
    QAction* m_edit;
    QAction* m_delete;
};
