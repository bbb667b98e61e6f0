#pragma once

#include <QDialog>
#include <QString>

#include <memory>

#include "billing/check/check_errors.h"

class QPushButton;
class TGridCell;
class TZorvDevGridCollection;

namespace Ui {
class TForm_Errors;
}

// "Hinweise": what the pre-billing check found, by category; the user may tick warnings as
// ignored, notices start ticked, errors are locked. OK only while nothing is left open.
class TForm_Errors : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Errors(QWidget* parent = nullptr);
    ~TForm_Errors() override;

    void AddError(int category, int code, const QString& argument = {}) { m_errors.AddError(category, code, argument); }
    bool HasError(int code) const { return m_errors.HasError(code); }
    int CountOpenErrors() const { return m_errors.CountOpenErrors(); }
    const TCheckArErrorList& Errors() const { return m_errors; }
    void SetGridCaption(const QString& caption) { m_gridCaption = caption; }

    // True at once when nothing is open; otherwise shows the list modally and answers whether
    // it was closed with OK.
    bool Execute();
    // The grid of the list (filled once).
    void FillGrid();
    void UpdateOkButton();

    TZorvDevGridCollection* ZorvDevGridCollection() const;
    QPushButton* Button_OK() const;
    QPushButton* Button_Abort() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ZorvDevGridCollectionCellClick(TGridCell* cell);
    void ZorvDevGridCollectionLockedCheckboxClick(bool& allow);

    std::unique_ptr<Ui::TForm_Errors> m_ui;
    TCheckArErrorList m_errors;
    QString m_gridCaption;
    bool m_filled = false;
};
