#pragma once

// TFORM_AZN_Monatsuebersicht ("Arbeitszeitnachweis: Monatsübersicht", month overview): the month
// dialog.

#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

#include "staff/timesheet/azn_dialog.h"
#include "staff/timesheet/timesheet_rules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TDM_AZN;
namespace Ui {
class TFORM_AZN_Monatsuebersicht;
}

// The month's grid: 3 columns (at least 42, then 720 and 120 pixels) of rows 15 high, painted from
// the picture it is given; in graphic mode the bars lie on column 1, one pixel per two minutes.
class AznMonatsGitter : public QWidget {
public:
    explicit AznMonatsGitter(QWidget* parent = nullptr);
    void Zeigen(const AznMonatsBild& bild, bool grafik, int wochentagDesErsten);
    QSize sizeHint() const override;
    // The columns' widths in the grid's font, and the rectangle a cell's text is drawn into.
    std::array<int, 3> Breiten() const;
    QRect Zelle(int zeile, int spalte) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AznMonatsBild m_bild;
    bool m_grafik = true;
    int m_wochentag = 1; // Monday 1 ... Sunday 7
};

// "Monatsübersicht": one employee's working time of a month as bars per day with the minutes
// that count, or as count and time per service.
class TFORM_AZN_Monatsuebersicht : public AznDialog {
    Q_OBJECT
public:
    TFORM_AZN_Monatsuebersicht(TDM_AZN& dm, const QString& mitarbeiterId, QWidget* parent = nullptr);
    ~TFORM_AZN_Monatsuebersicht() override;

    void SetMonat(int year, int month);
    // Draws the current mode; run after every change of employee, month, year, box or mode.
    void Anzeigen();
    void GrafikZeigen();
    void StatistikZeigen();

    const AznMonatsBild& Bild() const { return m_bild; }
    bool Grafik() const { return m_grafik; }
    QComboBox* ComboBox_Mitarbeiter() const;
    QComboBox* ComboBox_Monat() const;
    QComboBox* ComboBox_Jahr() const;
    QCheckBox* CheckBox_Kollisionen() const;
    QPushButton* Button_Modus() const;
    QPushButton* Button_Zwischenablage() const;
    QLabel* Label_Monatsarbeitszeit() const;
    QWidget* Panel_Legende() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int jahr() const;
    int monat() const;

    std::unique_ptr<Ui::TFORM_AZN_Monatsuebersicht> m_ui;
    TDM_AZN& m_dm;
    QString m_mitarbeiterId;
    AznMonatsBild m_bild;
    bool m_grafik = true;
    bool m_zeichnet = false; // keeps a redraw from running twice at once
};
