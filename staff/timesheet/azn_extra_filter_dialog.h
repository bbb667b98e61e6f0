#pragma once

#include "staff/timesheet/azn_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TDM_AZN;

// "Zusatzfilter": the text of a search in the user's own entries, in the activities or in the
// remarks (one of the two at a time). "Suche starten" runs the module's Action_Suche.
class TFORM_AZN_ZUSATZFILTER : public AznDialog {
    Q_OBJECT
public:
    explicit TFORM_AZN_ZUSATZFILTER(TDM_AZN& dm, QWidget* parent = nullptr);
    ~TFORM_AZN_ZUSATZFILTER() override;

    QLineEdit* Edit_Taetigkeit() const { return m_taetigkeit; }
    QLineEdit* Edit_Bemerkung() const { return m_bemerkung; }
    QPushButton* Button_SucheStarten() const { return m_starten; }

private:
    void abgleichen();

    TDM_AZN& m_dm;
    QLabel* m_taetigkeitLabel;
    QLineEdit* m_taetigkeit;
    QLabel* m_bemerkungLabel;
    QLineEdit* m_bemerkung;
    QPushButton* m_starten;
};
