/*
 * Shows the provider account and the file name of one direct-debit export, runs it once and
 * reports what came of it. RunLastschriftExport counts the selected rows, reads the account from
 * the first of them, fills the dialog and hooks the export into onStart, which the start button
 * triggers. While the export runs, the disabled close button is the sign that reject and
 * closeEvent go by to keep the window open. The file name lives in a label: browse overwrites it,
 * the export reads it from there, and ShowErgebnis replaces it with the files written.
 */
#include "contracts/invoices/debit_export_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "contracts/invoices/debit_export.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/export_folder.h"
#include "data/core/scope_guard.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset.h"
#include "data/domain/iban.h"
#include "shell/session/session_context.h"
#include "ui_debit_export_dialog.h"

TFORM_DLG_VERTRAG_RECHNUNG_DTA::TFORM_DLG_VERTRAG_RECHNUNG_DTA(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_VERTRAG_RECHNUNG_DTA>())
{
    m_ui->setupUi(this);
    // Without the title bar's close button the window is left by the dialog's own button or by
    // Esc, and both of these end in reject.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint);
    connect(m_ui->ButtonExport, &QPushButton::clicked, this, [this] { start(); });
    connect(m_ui->ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->ButtonFile, &QToolButton::clicked, this, [this] { browse(); });
    // Only the first entry is the mode the export uses; another one lets the user start anyway.
    connect(m_ui->ComboBoxVorlagefrist, &QComboBox::activated, this, [this](int index) {
        // After a run this can enable the button again, but start returns at once because
        // m_gestartet stays set.
        if (index != 0)
            m_ui->ButtonExport->setEnabled(true);
    });
}

TFORM_DLG_VERTRAG_RECHNUNG_DTA::~TFORM_DLG_VERTRAG_RECHNUNG_DTA() = default;

// anzahl becomes the bar's maximum, and ShowErgebnis later reads it back as the number of selected
// debits, so it must be the full count and not an estimate.
void TFORM_DLG_VERTRAG_RECHNUNG_DTA::Load(bool sepa, const Konto& konto, const QString& fileName, int anzahl)
{
    if (sepa)
        setWindowTitle(QStringLiteral("Vertragsabrechnung - Lastschrift-Datei (S€PA) erstellen"));
    m_ui->LabelKIH->setText(konto.kih);
    m_ui->LabelKTO->setText(konto.kto);
    m_ui->LabelBLZ->setText(konto.blz);
    m_ui->LabelGID->setText(konto.gid);
    m_ui->LabelIBAN->setText(konto.iban);
    m_ui->LabelFile->setText(fileName);
    m_ui->ProgressBar->setRange(0, anzahl);
    m_ui->ProgressBar->setValue(0);
}

// Gives one usable path only until ShowErgebnis has run; after that the label may hold several
// names, one to a line.
QString TFORM_DLG_VERTRAG_RECHNUNG_DTA::FileName() const
{
    return m_ui->LabelFile->text();
}

QProgressBar* TFORM_DLG_VERTRAG_RECHNUNG_DTA::ProgressBar() const
{
    return m_ui->ProgressBar;
}

void TFORM_DLG_VERTRAG_RECHNUNG_DTA::SetProgressCaption(const QString& caption)
{
    m_ui->GroupBoxProgress->setTitle(caption);
}

// Compares the debits that went with the bar's maximum. With 5 selected and 3 paid the bar stands
// at 3 of 5 and the caption says incomplete; without a file the bar goes back to 0, whatever the
// progress steps had reached.
void TFORM_DLG_VERTRAG_RECHNUNG_DTA::ShowErgebnis(const QStringList& dateien, int bezahlt, const QString& ergebnis)
{
    if (!dateien.isEmpty()) {
        QStringList namen;
        for (const QString& datei : dateien)
            namen << QDir::toNativeSeparators(datei);
        m_ui->LabelFile->setText(namen.join(u'\n'));
    }
    // Full only when every selected debit went into a file.
    const bool vollstaendig = !dateien.isEmpty() && bezahlt == m_ui->ProgressBar->maximum();
    m_ui->ProgressBar->setValue(dateien.isEmpty() ? 0 : bezahlt);
    SetProgressCaption(vollstaendig        ? QStringLiteral(" Lastschrift-Datei wurde erstellt ")
                       : dateien.isEmpty() ? QStringLiteral(" Keine Lastschrift-Datei erstellt ")
                                           : QStringLiteral(" Lastschrift-Datei unvollständig erstellt "));
    m_ui->MemoErgebnis->setPlainText(ergebnis);
    m_ui->MemoErgebnis->show();
}

void TFORM_DLG_VERTRAG_RECHNUNG_DTA::browse()
{
    const QString chosen = Dialogs().saveFileName(QStringLiteral(" Speicherort der Lastschrift-Datei "), FileName(),
                                                  QStringLiteral("DTA-Dateien (*.xml);;alle Dateien (*)"));
    // A cancelled file dialog answers an empty name, and the proposed one stays.
    if (chosen.isEmpty())
        return;
    m_ui->LabelFile->setText(chosen);
}

void TFORM_DLG_VERTRAG_RECHNUNG_DTA::start()
{
    if (m_gestartet)
        return;
    // Set before onStart, since the export lets events run; it is never reset, so a failed export
    // cannot be repeated from the same dialog.
    m_gestartet = true;
    for (QWidget* button : {static_cast<QWidget*>(m_ui->ButtonExport), static_cast<QWidget*>(m_ui->ButtonFile),
                            static_cast<QWidget*>(m_ui->ButtonClose)})
        button->setEnabled(false);
    // " Schließen" comes back however the export ends.
    struct EnableClose {
        // The destructor also runs when onStart throws. Without it an exception would leave a
        // window that refuses to close.
        QWidget* button;
        ~EnableClose() { button->setEnabled(true); }
    } enableClose{m_ui->ButtonClose};
    if (onStart)
        onStart();
}

// The close button's click lands here too, and passes because a button that can be clicked is
// enabled.
void TFORM_DLG_VERTRAG_RECHNUNG_DTA::reject()
{
    // Esc and the close command only beep while the export runs.
    if (!m_ui->ButtonClose->isEnabled()) {
        QApplication::beep();
        return;
    }
    QDialog::reject();
}

void TFORM_DLG_VERTRAG_RECHNUNG_DTA::closeEvent(QCloseEvent* event)
{
    if (!m_ui->ButtonClose->isEnabled()) {
        QApplication::beep();
        // An ignored close event leaves the window open; the event would otherwise count as
        // accepted and hide it.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool RunLastschriftExport(Dataset& liste, const QDate& abrechnungsDatum, bool sepa, QWidget* parent)
{
    const SessionContext session = Session();
    // The walks over the list move its row; the screen's details need not follow each move.
    liste.disableControls();
    // Declared before the export and the dialog, so it is destroyed after both: the controls come
    // back on each way out, early returns and exceptions included.
    ScopeGuard enable([&liste] { liste.enableControls(); });
    VertragLastschriftExport run(session.connection(), liste, abrechnungsDatum);
    int anzahl = 0;
    // Leaves the list behind its last row. The account texts and the creditor identifier are read
    // from the current row, so goToFirstSelected has to follow before them; its DataError for a
    // list without a selected row goes to the caller, outside the try block below.
    for (liste.first(); !liste.eof(); liste.next())
        anzahl += liste.fieldByName(QStringLiteral("FSEL")).asInteger() == 1 ? 1 : 0;
    run.goToFirstSelected();
    const auto text = [&liste](const char* name) {
        return liste.fieldByName(QLatin1String(name)).asString().trimmed();
    };
    TFORM_DLG_VERTRAG_RECHNUNG_DTA::Konto konto{text("KIHDL"), text("KTODL"), text("BLZDL"), {}, {}};
    // For DTAUS both values stay empty, and so do their labels.
    if (sepa) {
        konto.gid = run.glaeubigerId();
        konto.iban = MakeIban(konto.blz, konto.kto);
    }
    // The SEPA name takes the server's time, the DTAUS name the workstation's.
    const QString fileName =
        LastschriftDateiname(GetDesktopFolder(), sepa ? session.serverNow() : session.workstationNow(), konto.blz,
                             konto.kto, sepa ? QStringLiteral(".xml") : QStringLiteral(".DTA"));
    // Ends before the dialog exists, so the answer is false as for an export that was not started.
    if (sepa && konto.gid.isEmpty()) {
        ShowError(QStringLiteral("Keine Gläubiger-ID vorhanden - kontaktieren Sie den Support"));
        return false;
    }

    TFORM_DLG_VERTRAG_RECHNUNG_DTA dialog(parent);
    dialog.Load(sepa, konto, fileName, anzahl);
    run.serverNow = [] { return Session().serverNow(); };
    run.meldung = [](const QString& message) { ShowError(message); };
    run.fortschritt = [&dialog](int done) {
        dialog.ProgressBar()->setValue(done);
        // Lets the bar repaint during the walk while clicks and keys wait, so that no user input
        // reaches the list in the middle of the export.
        ProcessMessages(QEventLoop::ExcludeUserInputEvents);
    };
    // Captures run and dialog by reference; both are locals that live until RunModal has returned.
    dialog.onStart = [&] {
        try {
            const QStringList dateien = sepa ? run.ExportSEPA(dialog.FileName())
                                             : run.ExportDTA(dialog.FileName(), Session().workstationDate());
            dialog.ShowErgebnis(dateien, run.bezahlt(), LastschriftErgebnis(run.bezahlt(), dateien, run.abgewiesen()));
        } catch (const DataError& e) {
            // Only a DataError is turned into a message here. The label keeps the chosen name,
            // because ShowErgebnis was not reached.
            dialog.ProgressBar()->setValue(0);
            dialog.SetProgressCaption(QStringLiteral(" Lastschrifterstellung fehlgeschlagen "));
            ShowError(QStringLiteral("Fehler bei Lastschrifterstellung:\r\n\r\n") + e.message() +
                      QStringLiteral("\r\n\r\nAbrechnungsdaten werden zurückgesetzt."));
        }
    };
    RunModal(dialog);
    // True after a failed or wholly refused export as well: it tells that the start button was
    // used, not that a file exists.
    return !dialog.Abgebrochen();
}
