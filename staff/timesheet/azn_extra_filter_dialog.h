#pragma once

// TFORM_AZN_ZUSATZFILTER ("Arbeitszeitnachweis: Zusatzfilter", extra filter): the search dialog of
// the working-time records.

#include <memory>

#include "staff/timesheet/azn_dialog.h"

class QLineEdit;
class QPushButton;
class TDM_AZN;
namespace Ui {
class TFORM_AZN_ZUSATZFILTER;
}

// "Zusatzfilter": the text of a search in the user's own entries, in the activities or in the
// remarks (one of the two at a time). "Suche starten" runs the module's Action_Suche.
class TFORM_AZN_ZUSATZFILTER : public AznDialog {
    Q_OBJECT
public:
    explicit TFORM_AZN_ZUSATZFILTER(TDM_AZN& dm, QWidget* parent = nullptr);
    ~TFORM_AZN_ZUSATZFILTER() override;

    QLineEdit* Edit_Taetigkeit() const;
    QLineEdit* Edit_Bemerkung() const;
    QPushButton* Button_SucheStarten() const;

private:
    void abgleichen();

    std::unique_ptr<Ui::TFORM_AZN_ZUSATZFILTER> m_ui;
    TDM_AZN& m_dm;
};
