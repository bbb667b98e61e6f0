#pragma once

// TFRAME_Kalender_MA ("Kalender der Mitarbeiter", staff calendars): the appointments screen.

#include <QPointer>
#include <QStringList>
#include <QToolBar>

#include <memory>

#include "components/scheduler/scheduler_data.h"
#include "data/dataset/ado_components.h"
#include "shell/frames/frame_form_ctrl.h"
#include "staff/record/calendar_record.h"

class CalendarTree;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class TMovantaCalData;
class TZorvDevDbGrid;
class TZorvDevDropDownPanel;
class TZorvDevMonthCalendar;
class TZorvDevScheduler;
class TZorvDevSchedulerItem;
namespace Ui {
class TFRAME_Kalender_MA;
}

// One entry of the course-times location list.
class TStandortData : public QAction {
    Q_OBJECT
public:
    using QAction::QAction;
    int StandortID = -1;
    QString Bezeichnung;
};

// "Terminverwaltung": the appointments of the chosen staff calendars in the scheduler and in the
// list below it. The calendars are chosen in the main window's tree "Termine", which the frame
// fills and whose page gets the frame's toolbar. Appointments are created, edited, moved,
// stretched and deleted here under the rights of their calendar and the lock of the appointment.
class TFRAME_Kalender_MA : public TFRAME_DEFAULT_FORM_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_Kalender_MA(QObject* owner = nullptr);
    ~TFRAME_Kalender_MA() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Kalender_MA"); }
    QString ClassName() const override { return StaticClassName(); }
    void AfterConstruction() override;

    // The calendars the user sees, into the tree (remembered choices kept).
    void LoadCalendars();
    // The appointments of the chosen calendars for the shown days.
    void LoadTermine();
    void LoadTerminList(const QStringList& calendarIds, const QStringList& employeeIds);
    // True when the four appointment tables exist; otherwise lists the missing ones.
    bool CheckTables(bool showMessage);
    void UpdateListCaption();
    void SearchTermine();
    bool SetAllCalendarsChecked(bool on);
    // The list row of the item.
    bool LocateListRow(const TZorvDevSchedulerItem* item);
    void SetViewMode(int index);
    void SetShowCourseTimes(bool on);
    bool ShowCourseTimes() const { return m_showCourseTimes; }
    int CourseLocationID() const { return m_courseLocationId; }
    QString LastEmployeeID() const { return m_lastEmployeeId; }
    QString ListCaption() const;

    // The move flow: a move or stretch starts only with the right Bearbeiten on an appointment no
    // one has locked; afterwards the item's new day and times are saved.
    bool MayMoveTermin(TZorvDevSchedulerItem* item);
    void SaveMovedItem(TZorvDevSchedulerItem* item);
    // The delete flow: the scheduler asks before it removes an item and reports after.
    bool BeforeDeleteTermin(TZorvDevSchedulerItem* item);
    void AfterDeleteTermin(const QString& terminId);
    // The new and edit flow: an item is edited under its lock in the appointment dialog; without
    // one a new appointment starts with the defaults, or with the scheduler's chosen slot. Saves
    // what the dialog accepted (asking for a series member what to change) and reloads.
    void EditTermin(TZorvDevSchedulerItem* item, bool fromSelection = false);
    // The defaults of a new appointment: today, the next five minutes, one hour.
    TZorvDevTerminData InitNewTerminData() const;
    // Edits the list's current appointment with the right Bearbeiten, and stands on it again.
    void EditListTermin();
    QString LastSavedTerminID() const { return m_lastSavedTerminId; }
    // Deletes the list's current appointment through the scheduler.
    void DeleteListTermin();
    // 2 plain delete, 6 only this occurrence, 7 end the series.
    int DeleteAnswer() const { return m_deleteAnswer; }

    CalendarTree* Tree() const { return m_tree.get(); }
    TZorvDevScheduler* ZorvDevScheduler_MA() const;
    TZorvDevMonthCalendar* ZorvDevMonthCalendar_MA() const;
    TZorvDevDbGrid* ZorvDevDbGrid_TerminListe() const;
    TZorvDevDropDownPanel* ZorvDevDropDownPanel_TerminListe() const;
    QLineEdit* Edit_TermineSearch() const;
    QCheckBox* CheckBox_Kurse() const;
    QComboBox* ComboBox_Standorte() const;
    QButtonGroup* ButtonGroup_ViewMode() const { return m_viewButtons; }
    QToolBar* ToolBar_Kalender() const { return m_toolBar; }
    QAction* Action_Kalender_Einstellungen() const { return m_settings; }
    QMenu* PopupMenu_TerminListe() const { return m_listMenu; }
    TZorvDevADODataSet& ADOQueryTerminListe() { return m_list; }
    TZorvDevADODataSet& ADOQuery_Termin() { return m_termin; }

protected:
    void ExtRefreshExecute() override;
    // Enter and Delete in the appointment list.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpScheduler();
    void setUpList();
    void setUpToolBar();
    void setUpEditFlows();
    // Edits the item with the right Bearbeiten, else names the missing right.
    void editItem(TZorvDevSchedulerItem* item);
    void LoadLocations();
    void locationChosen();
    void addItems();
    void listScrolled();
    void calendarDateChanged();
    void openSettings();

    std::unique_ptr<Ui::TFRAME_Kalender_MA> m_ui;
    std::unique_ptr<CalendarTree> m_tree;
    TZorvDevADODataSet m_list;
    TZorvDevADODataSet m_termin;
    QButtonGroup* m_viewButtons = nullptr;
    QPointer<QToolBar> m_toolBar;
    QMenu* m_listMenu = nullptr;
    QAction* m_settings = nullptr;
    bool m_showCourseTimes = false;
    int m_courseLocationId = -1;
    bool m_firstRefresh = true;
    bool m_viewChanging = false;
    bool m_locating = false;
    int m_allRows = 0;
    QString m_lastEmployeeId;
    QString m_lastSavedTerminId;
    PendingDelete m_pendingDelete;
    int m_deleteAnswer = 2;
};
