#pragma once

// TFORM_DLG_Termin ("Termin", appointment): the appointment dialog.

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

#include "components/scheduler/scheduler_data.h"
#include "staff/record/calendar_record.h"

class Dataset;
class FieldLink;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;
class TZorvDevDBMonthCalendar;
class TZorvDevDbDateTimePicker;
namespace Ui {
class TFORM_DLG_Termin;
}

// The appointment dialog: employee and calendar (by the user's grants), title, description, day,
// times and repetition of one appointment. It edits one row of the frame's dataset and leaves it
// in edit or insert state; the frame saves it after OK.
class TFORM_DLG_Termin : public QDialog {
    Q_OBJECT
public:
    enum Mode { ModeNew = 0, ModeEdit = 1 };

    TFORM_DLG_Termin(QWidget* parent, int dialogMode, const TZorvDevTerminData& data, Dataset& termin);
    ~TFORM_DLG_Termin() override;

    struct Choice {
        QString id;
        QString name;
    };

    void LoadEmployees();
    void LoadCalendars();
    // The row of the appointment (an empty new one in new mode); series members take the
    // occurrence's day and times from the data.
    bool LoadTermin(const TZorvDevTerminData& data);
    // Every problem of the row, one line each, in one message; false when there was one.
    bool ValidateTermin();
    // The selected reminder entry into NextRemember, before the start's moment.
    void ApplyReminder();
    // "&Speichern": true when the dialog closed with OK.
    bool Save();

    bool IsSerie() const { return m_isSerie; }
    // A series member's segments as the dialog read them with the row.
    const std::vector<SerieSegment>& Segments() const { return m_segments; }
    // The row was read when the dialog was made (its error has been shown otherwise).
    bool Loaded() const { return m_loaded; }
    int DialogMode() const { return m_mode; }
    const std::vector<Choice>& Employees() const { return m_employees; }
    const std::vector<Choice>& Calendars() const { return m_calendars; }
    // Chooses an employee (reloads the calendars) or a calendar by id.
    void SelectEmployee(const QString& mitarbeiterId);
    void SelectCalendar(const QString& kalenderId);
    QString SelectedCalendar() const;

    // The reminder entries in minutes before the start, and their texts.
    static const std::vector<int>& ReminderMinutes();
    static QString ReminderText(int minutes);

    QComboBox* ComboBox_Mitarbeiter() const;
    QTableWidget* DBGrid_Kalender() const;
    QLineEdit* Edit_Bezeichnung() const;
    QPlainTextEdit* Memo_Beschreibung() const;
    QLabel* Label_Zeichen() const;
    QLabel* Label_Datum() const;
    TZorvDevDBMonthCalendar* DBMonthCalendar_Datum() const;
    TZorvDevDbDateTimePicker* DBDateTimePicker_Von() const;
    TZorvDevDbDateTimePicker* DBDateTimePicker_Bis() const;
    TZorvDevDbDateTimePicker* DBDateTimePicker_GueltigBis() const;
    QListWidget* ListBox_Erinnerung() const;
    QCheckBox* CheckBox_Wiederholung() const;
    QComboBox* ComboBox_Intervall() const;

private:
    void updateCaption();
    void descriptionChanged();
    void repetitionToggled(bool on);
    void followRepetition();
    void showChosenDate();
    bool editing() const;
    // False, after naming it, when the chosen calendar is gone from the list read anew.
    bool chosenCalendarStays();

    std::unique_ptr<Ui::TFORM_DLG_Termin> m_ui;
    Dataset& m_termin;
    int m_mode = ModeNew;
    QString m_editKalenderId;
    std::vector<Choice> m_employees;
    std::vector<Choice> m_calendars;
    std::vector<FieldLink*> m_links;
    std::vector<SerieSegment> m_segments;
    bool m_isSerie = false;
    bool m_loading = false;
    bool m_loaded = false;
};
