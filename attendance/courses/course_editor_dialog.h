#pragma once

// TFORM_DLG_KURSTERMIN_EDIT ("Kurstermin bearbeiten", edit a course date): the dialog of a course
// with its series.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class Dataset;
class DatasetModel;

namespace Ui {
class TFORM_DLG_KURSTERMIN_EDIT;
}

// "Kurs und Kursintervalle bearbeiten": creates a course or edits one course with all its
// series. The only writer of courses and series; a series is changed in place, never deleted.
// The course and its series are written in one transaction.
class TFORM_DLG_KURSTERMIN_EDIT : public QDialog {
    Q_OBJECT
public:
    static QString StaticClassName() { return QStringLiteral("TFORM_DLG_KURSTERMIN_EDIT"); }

    explicit TFORM_DLG_KURSTERMIN_EDIT(QWidget* parent = nullptr);
    ~TFORM_DLG_KURSTERMIN_EDIT() override;

    // Opens the course (a new one with one new series row) with its lookups and series; the
    // caller shows the dialog only when it answers true.
    bool LoadKurs(const QString& kursId, const QString& standortId, bool isNew);
    // With the question "Änderungen Speichern?" when something is pending. True when saved or
    // when there was nothing (or nothing wanted) to save.
    bool SaveKurs(bool ask);
    // "Neuer Kursintervall".
    bool NewSeries();

    Dataset& ADOQuery_Kurs() const { return *m_kurs; }
    Dataset& ClientDataSet_Serien() const { return *m_serien; }
    Dataset& ADOQuery_Aerzte() const { return *m_aerzte; }
    // Series ids reserved and not yet released (new rows not yet written).
    QStringList ReservedSeriesIds() const { return m_reservedSeries; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Dataset* lookup(const QString& name, const QString& sql);
    void setUpControls();
    bool saveWithCourse();
    bool saveSeries();
    bool postSeries();
    bool validate();
    void takeSeriesIntoCourse();
    void writeCourse(bool isNew);
    bool writeSeries(Dataset& serien, int kind);
    void releaseSeriesIds(bool all);
    void newSeriesRow(Dataset& serien);
    void seriesBeforePost(Dataset& serien);
    void updateControls();

    std::unique_ptr<Ui::TFORM_DLG_KURSTERMIN_EDIT> m_ui;
    Dataset* m_kurs;
    Dataset* m_serien;
    Dataset* m_intervalle = nullptr;
    Dataset* m_kursorte = nullptr;
    Dataset* m_kursleiter = nullptr;
    Dataset* m_aerzte = nullptr;
    int m_standort = 0;
    bool m_loading = false;
    bool m_done = false;
    QStringList m_reservedSeries;
    QStringList m_writtenSeries;
};
