#pragma once

// TFRAME_Kursanwesenheit ("Kursanwesenheit", course attendance): the screen that records who came
// to a course date.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>

#include "attendance/courses/course_attendance_rules.h"
#include "shell/frames/frame_form_ctrl.h"

class Dataset;
class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QToolButton;
class TZorvDevColumn;
class TZorvDevDbGrid;
struct SqlRows;

namespace Ui {
class Panel_Kursanwesenheit;
}

// "Kursanwesenheit": per course date who attended, was ill, excused or stayed away, recorded
// after the fact for the whole group. The week's dates of a course are listed; a date's
// participants are those with a visit in the series that day and those assigned without one.
// Rows are marked, given a state and saved: visits are inserted, updated, attached to the series
// or deleted through the visit writers. Visits of billed periods and of corrected prescriptions
// provided for billing cannot be changed. While changes wait, the course navigation is locked.
class TFRAME_Kursanwesenheit : public TFRAME_DEFAULT_FORM_ZorvDevCtrl {
    Q_OBJECT
public:
    static QString StaticClassName() { return QStringLiteral("TFRAME_Kursanwesenheit"); }
    QString ClassName() const override { return StaticClassName(); }

    explicit TFRAME_Kursanwesenheit(QObject* owner = nullptr);
    ~TFRAME_Kursanwesenheit() override;

    void AfterConstruction() override;
    bool CanPrint() override;
    bool GetReportParams(ZorvDevReport& report) override;
    void FrameShown() override;
    bool CanCloseFrame() override;

    // ---- navigation
    // The courses of the location and week; chooses the former course again when it is still
    // there, else "--- Kurs auswählen ---".
    void LoadCourseList();
    // The client-side course filter (Enter in the filter edit, or the edit becoming empty).
    void ApplyCourseFilter();
    // Chooses a course ("0000000000" all, "##########" none) and loads its dates.
    void ChooseCourse(const QString& kursId);
    void LoadCourseDates();
    // The participants of the current course date.
    void LoadParticipants();
    void SetStandort(int standort);
    void SetWeek(const QDate& date);
    // The chosen location, course and week.
    int Standort() const;
    QString KursId() const { return m_kursId; }
    QDate Week() const;
    bool Locked() const { return m_locked; }

    // ---- participants
    // A click on the "X" of the current row: marks or unmarks it unless its period is locked.
    void ToggleMark();
    int MarkedCount() const;
    // States for the marked rows: 2 A, 1 K, 128 E (asks the reason), 129 U; a reset gives a
    // recorded visit 512 (after the warning) and an assigned participant 256.
    void SetAttendance(int leistung);
    void ResetAttendance();
    // Writes the changed rows and reads the date again; refused while rows are marked.
    void Save();
    // Drops every unsaved change.
    void Discard();
    // The customer card of the current participant; with Ctrl at the prescription or contract.
    void OpenCustomer(bool withCtrl);
    // The diabetes values of the current course date.
    void ShowDiabetesValues();

    Dataset& ADOQuery_Kurse_KW() const { return *m_kurse; }
    Dataset& ADOQuery_Kurstermine_KW() const { return *m_termine; }
    Dataset& ClientDataSet_Kursanwesenheit() const { return *m_rows; }
    TZorvDevDbGrid* ZorvDevDbGrid_Kurstermine() const;
    TZorvDevDbGrid* ZorvDevDbGrid_Kursteilnehmer() const;
    QComboBox* DBLookupComboBox_Standort() const;
    QComboBox* DBLookupComboBox_Kurs() const;
    QDateEdit* DateTimePicker_Kurs_KW() const;
    QLineEdit* Edit_Kursfilter() const;
    QAction* Action(const QString& name) const;
    QMenu* StateMenu() const { return m_stateMenu; }
    QString Title() const { return m_title; }

protected:
    void ExtRefreshExecute() override;
    void ExtSelectAllExecute() override;
    void ExtSaveExecute() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // course_attendance_frame.cpp
    void setUpRows();
    void setUpGrids();
    void setUpControls();
    void setUpActions();
    void fillLocations();
    void selectCourse(const QString& kursId);
    void updateTitle();
    void setLocked(bool locked);
    void updateToolButtons();
    void drawParticipantCell(const QRect& rect, int dataCol, TZorvDevColumn* column);
    void copyRows(const SqlRows& rows);
    // course_attendance_actions.cpp
    void updateStateActions();
    AttendanceLock lockOf(int viewRow) const;
    QString rowText(int viewRow, const char* field) const;

    std::unique_ptr<Ui::Panel_Kursanwesenheit> m_ui;
    Dataset* m_kurse;
    Dataset* m_termine;
    Dataset* m_rows;
    QMenu* m_stateMenu = nullptr;
    QString m_kursId = QStringLiteral("##########");
    QString m_title;
    QDate m_today;
    bool m_firstLoad = true;
    bool m_loading = false;
    bool m_locked = false;
    int m_syncing = 0;
};
