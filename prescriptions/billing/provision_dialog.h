#pragma once

// TFORM_Dlg_VO_Bereitstellung ("Bereitstellung der Verordnung", providing a prescription for
// billing): the provision dialog.

#include <QDate>
#include <QDialog>

#include <memory>

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class TFrame_Rezept_Abrechnung_Verlauf;
namespace Ui {
class TFORM_Dlg_VO_Bereitstellung;
}

// "Bereitstellung": the date and kind of a provision for billing, with the prescription's billing
// history, the attended visits the provision would cover and a warning about a long gap. It
// writes nothing; the prescription frame provides with what the user chose. The caller sets the
// date, loads the embedded history (SetKey, LoadHistory), shows the dialog and on OK reads
// GetArArt and GetArDatum.
class TFORM_Dlg_VO_Bereitstellung : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_Dlg_VO_Bereitstellung(QWidget* parent = nullptr);
    ~TFORM_Dlg_VO_Bereitstellung() override;

    static QString StaticClassName() { return QStringLiteral("TFORM_Dlg_VO_Bereitstellung"); }

    void SetArDatum(const QDate& date);
    QDate GetArDatum() const;
    // 0 partial billing, 1 regular final billing, 2 final billing after a break-off.
    int GetArArt() const;
    TFrame_Rezept_Abrechnung_Verlauf* Frame_AR_Verlauf() const { return m_verlauf; }

    // Counts the attended visits after the last billed period up to the end of the count and
    // finds the last of them; sets the labels, the button, the warning and the date's colour.
    void UpdateCounts();
    // "Zur Abrechnung bereitstellen": closes with OK unless a check refuses.
    void Button_BereitstellenClick();

    QDateEdit* DateTimePicker_AR_Datum() const;
    QGroupBox* RadioGroup_ArArt() const;
    QLabel* Label_TnBis() const;
    QLabel* Label_TN_AR() const;
    QLabel* Label_TN_Neu() const;
    QLabel* Label_Warnung() const;
    QPushButton* Button_Bereitstellen() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetArArt(int index);

    std::unique_ptr<Ui::TFORM_Dlg_VO_Bereitstellung> m_ui;
    TFrame_Rezept_Abrechnung_Verlauf* m_verlauf = nullptr;
};
