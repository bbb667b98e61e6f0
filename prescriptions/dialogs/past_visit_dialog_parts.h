#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>

#include "data/core/dialogs.h"
#include "prescriptions/dialogs/past_visit_writes.h"

class Dataset;
class TZorvDevDbGrid;

// What the two dialogs for past attendances share.

// Closing: the close button of the window and Esc come to CloseDialog, which asks about unsaved
// changes and ends the dialog with OK once something was saved while it was open.
class PastVisitDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    virtual bool HasUnsavedChanges() const = 0;
    // False when the dialog stays open.
    virtual bool CloseDialog() = 0;
    bool Saved() const { return m_saved; }

protected:
    // With unsaved changes asks `question`: `stay` keeps the dialog open, Yes closes only when
    // `save` answers true, No closes without saving.
    bool CloseAsking(const QString& question, DlgButton stay, const std::function<bool()>& save);
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

    bool m_saved = false;

private:
    bool m_closing = false;
};

// The change the list's current row stands for (its date, remark and service).
PastVisitChange CurrentRowChange(const Dataset& list, PastVisitChange::Kind kind, const QString& verlaufId);

// Calculated fields "WT" (short weekday name) and "KW" (ISO week number, two digits) of the
// date field: shown, never written.
void AddWeekdayFields(Dataset& list, const QString& dateField);

// The list's grid: the global designer, row selection, Sundays in red and rows that may not be
// edited (billed) with text and background half-way to white.
void SetUpPastVisitGrid(TZorvDevDbGrid& grid, const QString& dateField, std::function<bool(const QDate&)> editable);
