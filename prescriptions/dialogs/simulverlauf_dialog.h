#pragma once

// TFORM_DLG_SIMULVERLAUF ("simulierter Verlauf", the attendances picked in calendars): the dialog
// that enters past attendances by calendar.

#include <QDate>

#include <memory>
#include <vector>

#include "prescriptions/dialogs/past_visit_dialog_parts.h"

class Dataset;
class QCheckBox;
class QLabel;
class TZorvDevDbGrid;
class TZorvDevMonthCalendarCollection;
namespace Ui {
class TFORM_DLG_SIMULVERLAUF;
}

// "Teilnahmen nachtragen" by calendar: the user picks the attended days of a
// rehabilitation-sport or functional-training prescription in month calendars, sees the course
// of attendance with weekday and week, and saves the whole list at the end ("Übernehmen").
// Picks pass the prescription's rules (past_visit_rules.h) under the ticked options; billed days
// stay as they are. A stored visit is deleted only for a user with the right to delete visits.
class TFORM_DLG_SIMULVERLAUF : public PastVisitDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_SIMULVERLAUF(QWidget* parent = nullptr);
    ~TFORM_DLG_SIMULVERLAUF() override;

    static QString StaticClassName() { return QStringLiteral("TFORM_DLG_SIMULVERLAUF"); }

    // Reads the prescription once (dates, counts, the last billed day); true when exactly one
    // row was found: then the status bar, the calendars' first month and the list are filled.
    // Throws DataError.
    bool LoadPrescription(const QString& location, const QString& rezeptId);
    void LoadVisits();

    // A day picked in the calendars ("dd.mm.yyyy"); false when it was refused or not added.
    bool AddDay(const QString& dateText);
    // Deletes the selected rows (the current one when none is selected) after the question.
    void DeleteSelected();
    // "Übernehmen": writes every change, one statement each; true when no unsaved change is left.
    bool SaveList();
    // "Schließen": asks "Änderungen speichern?" with unsaved changes; false when it stays open.
    bool CloseDialog() override;
    bool HasUnsavedChanges() const override;

    // "Heute" of this dialog: the server's date when the dialog was made.
    QDate Today() const { return m_today; }
    // The text of a status bar panel (0 issue date, 1 period, 2 last billed day, 3 empty,
    // 4 remaining units).
    QString PanelText(int panel) const;
    Dataset& ClientDataSet_Verlauf() const { return *m_list; }
    TZorvDevDbGrid* DBGrid_Teilnahmen() const;
    TZorvDevMonthCalendarCollection* Calendars() const;
    QCheckBox* Option(int index) const; // the five options in their order on the screen

private:
    void SetupGrid();
    void UpdateStatus();
    void CurrentRowChanged();
    bool Billed(const QDate& day) const;
    std::vector<PastVisitChange> CollectChanges();
    void AppendPickedDay(const QDate& day, const QString& bemerkung);

    std::unique_ptr<Ui::TFORM_DLG_SIMULVERLAUF> m_ui;
    Dataset* m_list = nullptr;
    std::vector<QLabel*> m_panels;
    QString m_rezeptId;
    int m_standort = 0;
    bool m_rehasport = true;
    QDate m_issueDate;
    QDate m_gueltigAb;
    QDate m_gueltigBis;
    QDate m_lastBilled;
    QDate m_correctedUntil;
    int m_perWeek = 0;
    int m_approved = 0;
    QDate m_today;
    std::vector<PastVisitChange> m_deleted;
    bool m_loading = false;
};
