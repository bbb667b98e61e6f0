#pragma once

// TFORM_KALENDER_EDIT ("Kalender bearbeiten", edit calendars) and TFORM_KALENDER_OPEN ("Kalender
// öffnen", choose a calendar): the calendar settings and the choice of a calendar.

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

#include "staff/record/calendar_record.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QTabWidget;
namespace Ui {
class TFORM_KALENDER_EDIT;
class TFORM_KALENDER_OPEN;
} // namespace Ui

// The 17 calendar colours offered (0x00BBGGRR); a new calendar starts with the first.
const std::vector<int>& CalendarColors();

// "Kalender-Einstellungen": calendars of an owner are created, retitled, coloured, shared and
// deleted. Accepted when a calendar row was saved or deleted while it was open; grant-only
// changes leave it rejected (nothing new to show).
class TFORM_KALENDER_EDIT : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_KALENDER_EDIT(QWidget* parent = nullptr);
    ~TFORM_KALENDER_EDIT() override;

    struct Employee {
        QString id; // "#" for "- Auswahl -"
        QString name;
    };
    struct GrantRow {
        QString grantee; // "#" until chosen
        int rights = 1;
    };

    void LoadEmployees();
    void LoadCalendars();
    void LoadGrants();
    // Editing a calendar (a new one with isNew) or browsing.
    void SetEditMode(bool editing, bool isNew = false);
    bool Editing() const { return m_editing; }
    void NewCalendar();
    void EditCalendar();
    // Validates and writes the calendar and its grants; false when refused (messages shown).
    bool SaveCalendar();
    void CancelEdit();
    void DeleteCalendar();
    void ChooseColor(int farbe);
    void ChooseOtherColor();
    void AddGrant();
    // Sets the grantee of a grant row; refused and reverted for none or a duplicate.
    void SetGrantEmployee(int row, const QString& mitarbeiterId);
    void ToggleGrantBit(int row, int bit);
    void RemoveGrant(int row);
    // What closing asks; false keeps the dialog open.
    bool CanClose();

    const std::vector<Employee>& Owners() const { return m_owners; }
    const std::vector<Employee>& Grantees() const { return m_grantees; }
    const std::vector<CalendarRecord>& Calendars() const { return m_calendars; }
    const std::vector<GrantRow>& Grants() const { return m_grants; }
    const CalendarRecord& Current() const { return m_edit; }
    bool Changed() const { return m_changed; }
    QComboBox* ComboBox_Mitarbeiter() const;
    QListWidget* ListBox_Kalender() const;
    QLineEdit* Edit_Titel() const;
    QTabWidget* PageControl_Kalender() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QString selectedOwner() const;
    int currentIndex() const;
    void showCurrent();
    void showGrants();
    void showSwatch(int farbe);
    void updateButtons();
    void updateCounter();
    bool calendarModified() const;
    bool grantsModified() const { return m_grantsChanged; }
    bool saveRecord();
    // Browsing again with the calendars as stored, standing on the calendar with the id.
    void reloadAt(const QString& kalenderId);
    QString employeeName(const QString& id) const;

    std::unique_ptr<Ui::TFORM_KALENDER_EDIT> m_ui;
    std::vector<Employee> m_owners;
    std::vector<Employee> m_grantees;
    std::vector<CalendarRecord> m_calendars;
    CalendarRecord m_edit;
    std::vector<GrantRow> m_grants;
    std::vector<GrantRow> m_shownGrants; // as read: a save writes only what differs from them
    bool m_editing = false;
    bool m_new = false;
    bool m_grantsChanged = false;
    bool m_changed = false;
    bool m_showing = false;
};

// "Kalender wählen...": the calendar that receives the appointments of a calendar being deleted.
class TFORM_KALENDER_OPEN : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_KALENDER_OPEN(QWidget* parent = nullptr);
    ~TFORM_KALENDER_OPEN() override;

    QString ExcludeKalenderID;
    bool OnlyCreateGrants = false;
    QString SelectedKalenderID;

    // The owners the user may choose from, the user chosen.
    void LoadOwners();
    void LoadCalendars();
    void Accept();
    QComboBox* ComboBox_Mitarbeiter() const;
    QListWidget* ListBox_Kalender() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TFORM_KALENDER_OPEN> m_ui;
    bool m_loaded = false;
};

// Shows the settings modally; true when calendars were saved or deleted.
bool RunCalendarSettings(QWidget* parent);
