#pragma once

// TFORM_AZN_VERLAUF ("Arbeitszeitnachweis: Verlauf", change history): the history of one entry.

#include <QDialog>

#include <memory>

class QPlainTextEdit;
class TDM_AZN;
class TZorvDevDbGrid;
namespace Ui {
class TFORM_AZN_VERLAUF;
}

// "Bearbeitungsverlauf": the change history of the entry the editor opened, newest change first.
// It shows the module's history rows and reads nothing itself; Esc closes it without asking.
class TFORM_AZN_VERLAUF : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_AZN_VERLAUF(TDM_AZN& dm, QWidget* parent = nullptr);
    ~TFORM_AZN_VERLAUF() override;

    TZorvDevDbGrid* Grid() const;
    QPlainTextEdit* Memo_Veraenderungen() const;

private:
    void showChanges();

    std::unique_ptr<Ui::TFORM_AZN_VERLAUF> m_ui;
    TDM_AZN& m_dm;
};
