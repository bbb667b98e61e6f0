#pragma once

// TFORM_DLG_VERTRAG_RECHNUNG_DTA ("Vertragsrechnungen als DTA", contract invoices as a direct-debit
// file; DTA "Datenträgeraustausch"): the direct-debit export dialog.

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Dataset;
class QProgressBar;
namespace Ui {
class TFORM_DLG_VERTRAG_RECHNUNG_DTA;
}

// "Vertragsabrechnung - Lastschrift-Datei (DTA) erstellen": the provider's account, the proposed
// file and the progress of one direct-debit export. "Erstellung starten" runs the export once;
// while it runs the dialog cannot be closed.
class TFORM_DLG_VERTRAG_RECHNUNG_DTA : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_VERTRAG_RECHNUNG_DTA(QWidget* parent = nullptr);
    ~TFORM_DLG_VERTRAG_RECHNUNG_DTA() override;

    struct Konto {
        QString kih;
        QString kto;
        QString blz;
        QString gid;
        QString iban;
    };
    // Fills the labels; the SEPA export names itself in the caption.
    void Load(bool sepa, const Konto& konto, const QString& fileName, int anzahl);
    QString FileName() const;
    QProgressBar* ProgressBar() const;
    void SetProgressCaption(const QString& caption);
    // After a run that wrote or refused: the files written in place of the proposed name, the bar
    // at the debits that went, and what went and what did not, shown until the dialog is closed.
    void ShowErgebnis(const QStringList& dateien, int bezahlt, const QString& ergebnis);

    // Runs the export; set by the caller before the dialog is shown.
    std::function<void()> onStart;
    // The user closed the dialog without starting.
    bool Abgebrochen() const { return !m_gestartet; }

public:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void start();
    void browse();

    std::unique_ptr<Ui::TFORM_DLG_VERTRAG_RECHNUNG_DTA> m_ui;
    bool m_gestartet = false;
};

// The export of the list's selected rows (FSEL 1) into a SEPA message or a DTAUS file through the
// dialog; the frame refreshes afterwards. Answers whether the export was started.
bool RunLastschriftExport(Dataset& liste, const QDate& abrechnungsDatum, bool sepa, QWidget* parent = nullptr);
