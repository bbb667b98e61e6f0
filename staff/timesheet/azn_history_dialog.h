#pragma once

#include <QDialog>

class QPlainTextEdit;
class TDM_AZN;
class TZorvDevDbGrid;

// "Bearbeitungsverlauf": the change history of the entry the editor opened, newest change first.
// It shows the module's history rows and reads nothing itself; Esc closes it without asking.
class TFORM_AZN_VERLAUF : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_AZN_VERLAUF(TDM_AZN& dm, QWidget* parent = nullptr);
    ~TFORM_AZN_VERLAUF() override;

    TZorvDevDbGrid* Grid() const { return m_grid; }
    QPlainTextEdit* Memo_Veraenderungen() const { return m_memo; }

private:
    void showChanges();

    TDM_AZN& m_dm;
    TZorvDevDbGrid* m_grid;
    QPlainTextEdit* m_memo;
};
