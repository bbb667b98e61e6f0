#pragma once

// TFRAME_Kursstatistik ("Kursstatistik", course statistics): the attendance table of a course
// series.

#include <QDate>
#include <QString>

#include "shell/lists/frame_list_ctrl.h"

class CourseStatisticsModel;
class Dataset;
class FrozenColumnsView;
class QCheckBox;
class QComboBox;
class QDateEdit;

// "Kursstatistik": for one course series of the location and a period, one row per participant
// and one column per course date with the participant's letter (A attended, S attended as a
// stand-in, E excused, K ill, "-" missed), the number of attendances (ATN) and a count row on top.
// The planned dates come from the assignments, so a date nobody came to shows as well. The
// statistics write nothing.
class TFRAME_Kursstatistik : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    static QString StaticClassName() { return QStringLiteral("TFRAME_Kursstatistik"); }
    QString ClassName() const override { return StaticClassName(); }
    static QString FrameName() { return QStringLiteral("FRAME_Kursstatistik"); }

    // The queries of the list, the first one choosing none.
    enum Query { NoQuery = 0, AttendanceInPeriod = 1 };

    explicit TFRAME_Kursstatistik(QObject* owner = nullptr);
    ~TFRAME_Kursstatistik() override;

    void AfterConstruction() override;

    // Each runs the statistics as the user's choice does.
    void SetQuery(Query query);
    void SetOnlyCurrent(bool on);
    void SetPeriod(const QDate& from, const QDate& to);
    void SetSeries(const QString& serienId);

    // Rebuilds the series list ("--- Kurs auswählen ---" chosen).
    void LoadSeriesList();
    // Runs the chosen query and rebuilds the table; a run asked for while one runs is ignored.
    void RunStatistics();
    // The customer card of a participant row (not the count row).
    void OpenCustomer(int row);

    QString SerienId() const;
    CourseStatisticsModel& Model() const { return *m_model; }
    FrozenColumnsView* Table() const { return m_table; }
    Dataset& ADOQuery_Serien() const { return *m_series; }
    QComboBox* ComboBox_Abfrage() const { return m_query; }
    QComboBox* ComboBox_Kurs() const { return m_seriesBox; }
    QCheckBox* CheckBox_NurAktuelle() const { return m_onlyCurrent; }

protected:
    void ExtRefreshExecute() override;
    void Action_MasterData_FirstExecute() override;
    void Action_MasterData_PriorExecute() override;
    void Action_MasterData_NextExecute() override;
    void Action_MasterData_LastExecute() override;

private:
    void setUpControls();
    void moveTo(int row);
    void showCount();

    CourseStatisticsModel* m_model;
    FrozenColumnsView* m_table;
    Dataset* m_series;
    QComboBox* m_query = nullptr;
    QComboBox* m_seriesBox = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QCheckBox* m_onlyCurrent = nullptr;
    bool m_running = false;
    int m_syncing = 0;
};
