#pragma once

// TFRAME_KURSUEBERSICHT_ZORVDEVCtrl ("Kursübersicht", course overview): the course plan screen.

#include <QDate>
#include <QString>

#include <memory>

#include "components/scheduler/scheduler_data.h"
#include "shell/frames/frame_form_ctrl.h"

class Dataset;
class QAction;
class TZorvDevScheduler;
class TZorvDevSchedulerItem;

namespace Ui {
class Panel_Kursplan;
}

// One course date in the plan's scheduler.
class TZorvDevKursTerminData : public TZorvDevTerminData {
public:
    int Standort_ID = 0;
    QString Kurs_ID;
    QString Kursleiter_ID;

    bool Assign(TZorvDevTerminData* target) const override;
};

// "Kursplanung": the course dates of a location for a day or a week in the scheduler and in a
// list, with the participants of the selected date. Courses are created and edited here and
// participants assigned to a series; the plan itself writes nothing.
class TFRAME_KURSUEBERSICHT_ZORVDEVCtrl : public TFRAME_DEFAULT_FORM_ZorvDevCtrl {
    Q_OBJECT
public:
    static QString StaticClassName() { return QStringLiteral("TFRAME_KURSUEBERSICHT_ZORVDEVCtrl"); }
    QString ClassName() const override { return StaticClassName(); }
    // The name the navigation opens it under.
    static QString FrameName() { return QStringLiteral("FRAME_KURSUEBERSICHT"); }

    explicit TFRAME_KURSUEBERSICHT_ZORVDEVCtrl(QObject* owner = nullptr);
    ~TFRAME_KURSUEBERSICHT_ZORVDEVCtrl() override;

    void AfterConstruction() override;
    bool CanPrint() override;

    // Rebuilds the dates and the appointments; false when the dates did not open or a load was
    // already running (then nothing happens).
    bool LoadPlan();
    // The editor for a new course (no appointment) or for the appointment's course; the plan
    // reloads afterwards.
    void EditCourse(TZorvDevSchedulerItem* appointment);
    // The same from the list's current date.
    void EditCurrentCourse();
    // "Zuordnung der Kursteilnehmer ".
    void AssignParticipants();
    // Opens the customer card (or, on "Bemerkungen", the remarks) of the current participant.
    void OpenParticipant(bool remarks);

    // Filters and period.
    void SetStandort(int standortId);
    void SetKursort(int kursortId);
    void SetKursleiter(const QString& mitarbeiterId);
    void SetDate(const QDate& date);
    void SetPeriod(TZorvDevSchedulerViewMode mode);
    // The first and last day of the period shown.
    QDate PeriodStart() const;
    QDate PeriodEnd() const;
    int Standort() const;
    // Loads the participants of the current date now (the panel does when it is expanded).
    void LoadParticipants();
    void SetParticipantsExpanded(bool expanded);

    TZorvDevScheduler* Scheduler() const;
    Dataset& ADOQuery_Kurstermine() const { return *m_termine; }
    Dataset& ADOQuery_Teilnehmer() const { return *m_teilnehmer; }
    Dataset& ADOQuery_Kursorte() const { return *m_kursorte; }
    Dataset& ADOQuery_Kursleiter() const { return *m_kursleiter; }
    QAction* Action_NeuerKurs() const { return m_newCourse; }
    QAction* Action_Teilnehmerzuordnung() const { return m_assign; }
    QString Title() const { return m_title; }

protected:
    void ExtRefreshExecute() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpDatasets();
    void setUpControls();
    void setUpFilters();
    void setUpScheduler();
    void setUpCourseList();
    void setUpParticipants();
    void setUpActions();
    void loadLocations();
    void loadPlacesAndLeaders();
    void fillScheduler();
    void followScheduler();
    void selectAppointment(TZorvDevSchedulerItem* item);
    void dateMoved();
    void showParticipant();
    void setTitle(bool opened);
    bool courseAtLoginLocation(int standort);
    void openEditor(const QString& kursId, int standort, bool isNew);

    std::unique_ptr<Ui::Panel_Kursplan> m_ui;
    Dataset* m_standorte;
    Dataset* m_kursorte;
    Dataset* m_kursleiter;
    Dataset* m_termine;
    Dataset* m_teilnehmer;
    QAction* m_newCourse;
    QAction* m_assign;
    QAction* m_planerStyle;
    QAction* m_calendarStyle;
    QString m_title;
    bool m_loadingPlan = false;
    int m_syncing = 0;
};
