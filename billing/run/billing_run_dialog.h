#pragma once

#include <QDialog>
#include <QString>

#include <memory>

#include "billing/run/billing_run.h"

class DbConnection;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace Ui {
class TForm_Abrechnung_GKV;
}

// The channels of a run this program delivers; an entry is listed once its channel is built.
inline const QString kChannelPlaceholder = QStringLiteral("(bitte Abrechnungsmethode auswählen)");
inline const QString kChannelDmrz = QStringLiteral("DMRZ - Export als CSV-Datei zur Übertragung an das DMRZ");
inline const QString kChannelAdh =
    QStringLiteral("ADH-Papenburg -  Erstellung digitaler Teilnahmebestätigungen mit QRCode für die ADH");
inline const QString kChannelArni = QStringLiteral("ARNI - direkte Übermittlung der Abrechnung an die ARNI GmbH");
inline const QString kChannelAsBerlin =
    QStringLiteral("AS-Berlin - direkte Übermittlung der Abrechnung an die AS-Berlin");
inline const QString kChannelAsBremen =
    QStringLiteral("AS-Bremen - direkte Übermittlung der Abrechnung an die AS-Bremen AG");
inline const QString kChannelAzh = QStringLiteral("AZH - Export als XML-Datei für die azh Direkt Schnittstelle");
inline const QString kChannelInvoicePrint =
    QStringLiteral("Rentenversicherung, Berufsgenossenschaft oder Privatversicherte mit Rechnungsdruck");
inline const QString kChannelSrzh =
    QStringLiteral("SRZH - direkte Übermittlung an die NOVENTI HealthCare GmbH Geschäftsbereich SRZH");
inline const QString kChannelDmrzAgain = QStringLiteral("Erneuter Export als CSV-Datei zur Übertragung an das DMRZ");

// The billing run of the prepared cases of one IK (or a past run exported again): the user picks
// the channel and the folder and starts; the dialog shows the progress and the hints, and Esc or
// closing during a run only asks to stop after the current case.
class TForm_Abrechnung_GKV : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Abrechnung_GKV(QWidget* parent = nullptr);
    ~TForm_Abrechnung_GKV() override;

    // "%s - %s" with the sub-caption when there is one.
    void SetCaption(const QString& text);
    void SetSubCaption(const QString& text);
    void SetBillingIK(const QString& text) { m_data.billingIk = BillingIkOf(text); }
    void SetRunKind(int kind) { m_data.runKind = kind; }
    void SetIkModus(int modus) { m_data.ikModus = modus; }
    void SetRunTime(const QDateTime& runTime) { m_data.runTime = runTime; }
    void SetBillingDate(const QDate& date) { m_data.billingDate = date; }
    void SetBenutzerId(int benutzerId) { m_data.benutzerId = benutzerId; }
    void SetCaseList(std::vector<BillingCase> cases) { m_data.cases = std::move(cases); }
    void SetScannedCaseCount(int count) { m_data.scannedCaseCount = count; }
    int ScannedCaseCount() const { return m_data.scannedCaseCount; }
    const std::vector<BillingCase>& CaseList() const { return m_data.cases; }
    void SetExportFolder(const QString& folder);
    QString ExportFolder() const;

    int CaseIndex() const { return m_run ? m_run->CaseIndex : -1; }

    // The parts of the run, as the channels call them.
    void StepProgress();
    void ConfirmAbort();
    // Below 0: failed; 100 and more: done; otherwise the percentage.
    void ShowRunProgress(int value);
    // The end of a channel: done when every case went, failed when none did, otherwise how many
    // went and which did not.
    void ShowRunEnd();

    void ComboBoxFormatChange();
    void ButtonStartClick();
    void ButtonCancelCloseClick();
    void ButtonExportFolderClick();

    QComboBox* ComboBoxFormat() const;
    QGroupBox* GroupBoxExportFolder() const;
    QGroupBox* GroupBoxProgress() const;
    QLabel* LabelExportFolder() const;
    QToolButton* ButtonFolder() const;
    QPlainTextEdit* MemoHints() const;
    QProgressBar* ProgressBar() const;
    QPushButton* ButtonStart() const;
    QPushButton* ButtonExit() const;
    // The second connection of the run, to a data centre's database; opened by the centre's login.
    DbConnection& CentreConnection();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void AddHint(const QString& text);
    bool Running() const { return m_run && m_run->CaseIndex >= 0; }

    std::unique_ptr<Ui::TForm_Abrechnung_GKV> m_ui;
    BillingRunData m_data;
    std::unique_ptr<DbConnection> m_ownConnection;
    std::unique_ptr<DbConnection> m_centreConnection;
    std::unique_ptr<BillingRun> m_run;
    QString m_caption;
    QString m_subCaption;
    bool m_abortRequested = false;
    bool m_shown = false;
};
