#pragma once

// TFORM_DLG_VO_FREIE_ANZAHL ("freie Anzahl der Verordnung", a freely typed count of units): the
// dialog of the approved units.

#include <QDialog>
#include <QStringList>

#include <memory>

class TZorvSoftEdit;
namespace Ui {
class TFORM_DLG_VO_FREIE_ANZAHL;
}

// What is wrong with a typed count of approved units, in the order it is told: more than 120,
// fewer than the visits made, fewer than the visits billed.
QStringList FreeCountFindings(int count, int visitsMade, int visitsBilled);

// "Anzahl der Übungseinheiten ": an approved number of units that differs from the standard
// approvals (approval code 5 of the older Rehasport form). OK takes the count only when it
// passes FreeCountFindings; otherwise the findings are told and the dialog stays open.
class TFORM_DLG_VO_FREIE_ANZAHL : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_VO_FREIE_ANZAHL(QWidget* parent = nullptr);
    ~TFORM_DLG_VO_FREIE_ANZAHL() override;

    // The current count (shown) and the visits made and billed so far.
    void SetValues(int anzahl, int visitsMade, int visitsBilled);
    // The typed count.
    int Anzahl() const;
    TZorvSoftEdit* Edit_Anzahl() const;

    // OK: nothing while the text is no whole number; the findings in one box; else accepted.
    void Button_OKClick();

private:
    std::unique_ptr<Ui::TFORM_DLG_VO_FREIE_ANZAHL> m_ui;
    int m_visitsMade = 0;
    int m_visitsBilled = 0;
};
