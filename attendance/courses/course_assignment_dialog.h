#pragma once

// TFORM_DLG_KURSZUWEISUNG ("Kurszuweisung", course assignment): the dialog that assigns one service
// of a customer to courses.

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

class Dataset;
class FieldLink;

namespace Ui {
class TFORM_DLG_KURSZUWEISUNG;
}

// Course assignment of one service of a customer (a prescription or contract), seen from the
// customer: the course dates of a calendar week at the service's location, every course
// assignment of the customer with the day it really ends, a new assignment for the chosen date
// after an overlap check, the period of an assignment, and Ctrl+Del to delete one period.
class TFORM_DLG_KURSZUWEISUNG : public QDialog {
    Q_OBJECT
public:
    static QString StaticClassName() { return QStringLiteral("TFORM_DLG_KURSZUWEISUNG"); }

    explicit TFORM_DLG_KURSZUWEISUNG(QWidget* parent = nullptr);
    ~TFORM_DLG_KURSZUWEISUNG() override;

    // Loads the service head, the dates of the server's week and the customer's assignments;
    // true when all three opened (the caller then shows the dialog).
    bool LoadRKV(const QString& rkvId, const QString& kundenId, const QString& standortId, const QString& rezeptArtId);

    // "Neue Kurszuordnung": a new period for the selected date after the overlap check.
    bool NewAssignment();
    // True when the customer already sits in the series on the day (the lines were shown).
    bool CheckOverlap(const QDate& day, const QString& serienId);
    // "Übernehmen": writes the period being edited; true when nothing is being edited afterwards.
    bool SaveAssignment();
    // Ctrl+Del: deletes the selected period after the question (with the right to delete).
    bool DeleteAssignment();

    // The week of the date; reloads the dates.
    void SetWeek(const QDate& date);
    QDate Week() const;
    // "auch Zuordnungen aus der Vergangenheit anzeigen".
    void SetShowPast(bool on);
    void SetSearchText(const QString& text);

    Dataset& ADOQuery_RKV() const { return *m_head; }
    Dataset& ADOQuery_Kurstermine() const { return *m_dates; }
    Dataset& ADOQuery_Kurszuordnungen() const { return *m_assignments; }
    Dataset& ClientDataSet_Kurszuordnung() const { return *m_edit; }
    const QString& RKV_ID() const { return m_rkvId; }
    // The "bis:" picker is red: another end comes before the assignment's own.
    bool EndMarked() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpDatasets();
    void setUpGrids();
    void setUpEditors();
    void connectControls();
    void loadDates();
    void loadAssignments();
    void fillEditCopy();
    void followAssignment();
    // The chosen date into the new assignment (appended first); false after a message when it
    // cannot be assigned.
    bool takeChosenDate();
    void followChosenDate();
    bool writeEditRow(Dataset& edit, int kind);
    void updateControls();
    void updateEndMark();

    std::unique_ptr<Ui::TFORM_DLG_KURSZUWEISUNG> m_ui;
    Dataset* m_head;
    Dataset* m_dates;
    Dataset* m_assignments;
    Dataset* m_edit;
    QString m_rkvId;
    QString m_kundenId;
    int m_standort = 0;
    bool m_loading = true;
    bool m_endMarked = false;
};
