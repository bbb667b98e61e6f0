#pragma once

// TFORM_DLG_REHAVERLAUF_EDIT ("Rehaverlauf bearbeiten", edit the attendances of a rehabilitation
// prescription): the attendance entry dialog.

#include <QDate>

#include <memory>
#include <vector>

#include "prescriptions/dialogs/past_visit_dialog_parts.h"

class Dataset;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TZorvDevDbGrid;
namespace Ui {
class TFORM_DLG_REHAVERLAUF_EDIT;
}

// "Teilnahmen nachtragen" by keyboard: the attended visits of a rehabilitation-sport or
// functional-training prescription are typed, corrected or deleted, and written together by
// "Über&nehmen". Dates up to the billed and the provided period stay as they are; the dialog
// applies the prescription's attendance rules (past_visit_rules.h) to every entry it keeps.
//
// Two modes: "&Bearbeiten" chooses a row of the list to correct, "&Hinzufügen" types new entries
// one after the other (Enter keeps an entry and starts the next). Esc leaves an entry, or closes
// the dialog; Insert starts adding; Ctrl+Del in the list deletes the chosen row.
class TFORM_DLG_REHAVERLAUF_EDIT : public PastVisitDialog {
    Q_OBJECT
public:
    // What the attendance list of the prescription hands over.
    struct Limits {
        QString rezeptId;
        int standort = 0;
        int maximum = 0;
        bool noneInAdvance = true;
        bool onePerDay = true;
        QDate issueDate;
        bool watchPerWeek = true;
        int perWeek = 0;
        // Invalid: not corrected / nothing billed.
        QDate providedUntil;
        QDate billedUntil;
    };

    explicit TFORM_DLG_REHAVERLAUF_EDIT(QWidget* parent = nullptr);
    ~TFORM_DLG_REHAVERLAUF_EDIT() override;

    static QString StaticClassName() { return QStringLiteral("TFORM_DLG_REHAVERLAUF_EDIT"); }

    // Takes the limits (a functional-training prescription's maximum from its approval period)
    // and loads the list; throws DataError.
    void Prepare(const Limits& limits);
    void LoadVisits();
    int Maximum() const { return m_limits.maximum; }

    enum class Mode { Edit, Insert };
    Mode CurrentMode() const { return m_mode; }
    // "&Bearbeiten" and "&Hinzufügen"; false when a pending entry could not be kept.
    bool SetEditMode();
    bool SetInsertMode();
    // Enter: keeps the pending entry (the checks of the rules) and in insert mode starts the
    // next one when asked. False when the entry was refused and stays open.
    bool KeepEntry(bool startNext = true);
    // Esc: leaves a pending entry for edit mode, or closes the dialog when none is pending.
    void Escape();
    // Ctrl+Del: deletes the current row after the question (editable rows, stored ones only for
    // an administrator).
    void DeleteCurrent();
    // "Über&nehmen": every change, one statement each; false when a pending entry was refused.
    bool SaveChanges();
    // "&Schließen": asks "Änderungen übernehmen?" with unsaved changes; false when it stays open.
    bool CloseDialog() override;
    bool HasUnsavedChanges() const override;
    Dataset& ClientDataSet_Besuchsverlauf() const { return *m_list; }
    QLineEdit* DBEdit_Datum() const;
    QLineEdit* DBEdit_Bemerkung() const;
    TZorvDevDbGrid* DBGrid_Besuchsverlauf() const;
    QCheckBox* CheckBox_VorAusstellungsdatum() const;
    QPushButton* Button_Uebernehmen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Pending { None, Existing, New };

    void SetupGrid();
    bool EndPending();
    // A new entry with neither date nor remark.
    bool EntryEmpty() const;
    void StartNewEntry();
    void ShowCurrentRow();
    void UpdateControls();
    void EntryEdited();
    void BeforeIssueToggled(bool checked);
    bool RowEditable(const QDate& day) const;
    bool CurrentRowEditable() const;
    QString NewTemporaryId() const;
    std::vector<PastVisitChange> CollectChanges();

    std::unique_ptr<Ui::TFORM_DLG_REHAVERLAUF_EDIT> m_ui;
    Dataset* m_list = nullptr;
    Limits m_limits;
    Mode m_mode = Mode::Edit;
    Pending m_pending = Pending::None;
    QString m_pendingId;
    std::vector<PastVisitChange> m_deleted;
    bool m_changed = false;
    bool m_loading = false;
};

// Creates the dialog, fills it, loads the list and shows it modally; true when at least one save
// happened. For an "FR" prescription the maximum is DurchfuehrungProWoche times the whole weeks
// of its approval period. An error while preparing is shown and gives false.
bool ExecuteRehaverlaufEdit(const QString& rezeptId, int standort, int maximum, bool noneInAdvance, bool onePerDay,
                            const QDate& issueDate, bool watchPerWeek, int perWeek, const QDate& providedUntil,
                            const QDate& billedUntil, QWidget* parent = nullptr);
