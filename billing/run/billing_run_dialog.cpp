/*
 * Lets the user choose an output channel and carries out one billing run inside the click handler
 * of the start button. ButtonStartClick builds a BillingRun, gives it callbacks into the dialog
 * and hands it to the channel's export function; the run reports back through StepProgress. The
 * exit button, Esc and the window frame only set m_abortRequested during a run, and StepProgress
 * turns a confirmed request into RunAborted. Running() needs an m_run with a CaseIndex of 0 or
 * more. m_run stays after the end, so a dialog object starts at most one run.
 */
#include "billing/run/billing_run_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>

#include "billing/run/billing_run_follow_up.h"
#include "billing/run/dmrz/dmrz_export.h"
#include "billing/run/edl/edl_export.h"
#include "billing/run/external/external_provision.h"
#include "billing/run/srzh/srzh_transfer.h"
#include "components/sound/zorv_dev_jingle.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/export_folder.h"
#include "data/core/widget_helpers.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_billing_run_dialog.h"

namespace {
// The melody of a finished DMRZ file or provision.
const QString kDmrzJingle = QStringLiteral("I10,D200,71,D150,67");

// A connection of its own for the run, so that its statements and locks stay apart from the
// main window's; closed with the dialog.
std::unique_ptr<DbConnection> OpenRunConnection(const DbConnection& main)
{
    // Counts through all dialogs of the process, so the names run billing-run-1, billing-run-2 and
    // so on, and a later dialog does not take the name of an earlier one. A failed opening uses up
    // its number too.
    static int number = 0;
    auto connection = std::make_unique<DbConnection>(QStringLiteral("billing-run-%1").arg(++number));
    connection->open(main.params());
    return connection;
}
} // namespace

TForm_Abrechnung_GKV::TForm_Abrechnung_GKV(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TForm_Abrechnung_GKV>())
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->LabelExportFolder->setBackgroundRole(QPalette::ToolTipBase);
    connect(m_ui->ComboBoxFormat, &QComboBox::currentIndexChanged, this, [this] { ComboBoxFormatChange(); });
    connect(m_ui->ButtonStart, &QPushButton::clicked, this, [this] { ButtonStartClick(); });
    connect(m_ui->ButtonExit, &QPushButton::clicked, this, [this] { ButtonCancelCloseClick(); });
    connect(m_ui->ButtonFolder, &QToolButton::clicked, this, [this] { ButtonExportFolderClick(); });
    // Read after setupUi, which sets the title from the form; SetSubCaption needs this base text
    // to rebuild the title.
    m_caption = windowTitle();
}

// Defined here and not in the header, since the unique_ptr members need the complete Ui and
// DbConnection types to delete them. Members go in reverse order of declaration, so m_run is
// destroyed before the connections it works on.
TForm_Abrechnung_GKV::~TForm_Abrechnung_GKV() = default;

// Keeps the base caption apart from the shown title, so that a changing sub-caption replaces the
// old one and does not pile up: "Abrechnung" with "Fall 3" shows "Abrechnung - Fall 3". The
// two-argument arg() fills both places in one pass, so a "%2" inside the caption stays text.
void TForm_Abrechnung_GKV::SetCaption(const QString& text)
{
    m_caption = text;
    setWindowTitle(m_subCaption.isEmpty() ? text : QStringLiteral("%1 - %2").arg(text, m_subCaption));
}

void TForm_Abrechnung_GKV::SetSubCaption(const QString& text)
{
    m_subCaption = text;
    SetCaption(m_caption);
}

void TForm_Abrechnung_GKV::SetExportFolder(const QString& folder)
{
    m_ui->LabelExportFolder->setText(QDir::toNativeSeparators(folder));
}

// The label is the only store of the folder. It shows native separators, and this turns them back
// into the forward slashes Qt works with.
QString TForm_Abrechnung_GKV::ExportFolder() const
{
    return QDir::fromNativeSeparators(m_ui->LabelExportFolder->text());
}

void TForm_Abrechnung_GKV::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The list is filled at the first show only; hiding and showing again keeps the user's
    // channel, and a show during a run leaves the controls alone.
    if (!m_shown && !Running())
        FormShow();
    m_shown = true;
}

void TForm_Abrechnung_GKV::FormShow()
{
    // The test for empty text is needed besides exists(), because a QDir of an empty path means
    // the current directory, which exists.
    if (!QDir(ExportFolder()).exists() || ExportFolder().isEmpty())
        SetExportFolder(GetExportFolder());
    QComboBox* box = m_ui->ComboBoxFormat;
    // Clearing and filling would otherwise fire ComboBoxFormatChange for half-built lists; it is
    // called once by hand at the end instead.
    const QSignalBlocker quiet(box);
    box->clear();
    // A negative mode means the repeated export and is ruled out first, since -1 & 1 is also 1. Of
    // the others the lowest bit decides: 3 gives the external channel, 2 the full list.
    const bool external = m_data.ikModus >= 0 && (m_data.ikModus & 1) != 0;
    if (m_data.ikModus < 0) {
        box->addItem(kChannelDmrzAgain);
    } else if (external) {
        box->addItem(kChannelExternal);
    } else {
        box->addItem(kChannelPlaceholder);
        box->addItem(kChannelAdh);
        box->addItem(kChannelArni);
        box->addItem(kChannelAsBerlin);
        box->addItem(kChannelAsBremen);
        box->addItem(kChannelAzh);
        box->addItem(kChannelDmrz);
        box->addItem(kChannelInvoicePrint);
        box->addItem(kChannelSrzh);
    }
    // The external service needs no folder.
    m_ui->LabelExportFolder->setEnabled(!external);
    m_ui->ButtonFolder->setEnabled(!external);
    // With a single entry this already chooses the channel and enables the start; in the full list
    // it lands on the placeholder, which keeps the start disabled.
    box->setCurrentIndex(0);
    ComboBoxFormatChange();
}

void TForm_Abrechnung_GKV::ComboBoxFormatChange()
{
    const QString entry = m_ui->ComboBoxFormat->currentText();
    const bool chosen = !entry.isEmpty() && entry != kChannelPlaceholder;
    // Tests m_run and not Running(), so the start also stays disabled once a run has ended.
    m_ui->ButtonStart->setEnabled(chosen && !m_run);
    if (chosen) {
        // The login follows for these.
        const bool login = entry == kChannelAsBremen || entry == kChannelSrzh;
        m_ui->ButtonStart->setText(login ? QStringLiteral("Weiter") : QStringLiteral("Abrechnung durchführen"));
        m_ui->ButtonStart->setFixedWidth(login ? 80 : 160);
    }
    m_ui->GroupBoxExportFolder->setVisible(entry == kChannelDmrz || entry == kChannelAzh ||
                                           entry == kChannelDmrzAgain || entry == kChannelExternal);
}

void TForm_Abrechnung_GKV::ButtonExportFolderClick()
{
    QString folder;
    BrowseExportFolder(ExportFolder(), m_ui->GroupBoxExportFolder->title().trimmed() + QLatin1Char(':'), this, folder);
    SetExportFolder(folder);
}

// Adds no line break of its own: text that is to end a line brings one. The whole text is set
// anew, and the cursor then goes to the end so that the latest hint is in view.
void TForm_Abrechnung_GKV::AddHint(const QString& text)
{
    QPlainTextEdit* memo = m_ui->MemoHints;
    QString all = memo->toPlainText() + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo->setPlainText(all);
    memo->moveCursor(QTextCursor::End);
}

void TForm_Abrechnung_GKV::ButtonStartClick()
{
    // Guards direct calls too, as the method is public: a second start would replace the m_run
    // that may still be working further up the call stack.
    if (m_run || !m_ui->ButtonStart->isEnabled())
        return;
    // Every output of a run treats signatures as on; closing reads the switch again.
    Session().setSignaturesOn(true);
    BillingRunData data = m_data;
    data.exportFolder = ExportFolder();
    // The run works on a connection of its own, opened with the main one's parameters.
    const SessionContext session = Session();
    DbConnection* connection = nullptr;
    if (session.db) {
        try {
            m_ownConnection = OpenRunConnection(*session.db);
            connection = m_ownConnection.get();
        } catch (const DataError& e) {
            AddHint(e.message());
        }
    }
    // Without a connection of its own the run is still built, because the progress and the final
    // state need it, but the check further down refuses it before any channel starts.
    m_run = std::make_unique<BillingRun>(connection ? *connection : session.connection(), data);
    // From here Running() is true, so closing the dialog becomes a request to stop.
    m_run->CaseIndex = 0;
    m_run->stepProgress = [this] { StepProgress(); };
    m_run->setSubCaption = [this](const QString& text) { SetSubCaption(text); };
    m_run->addHint = [this](const QString& text) { AddHint(text); };
    m_run->clearHints = [this] { m_ui->MemoHints->clear(); };
    m_run->jingle = [] {
        if (MainWindowServices* window = MainWindow(); window && window->Jingle())
            (void)window->Jingle()->Play(kDmrzJingle);
    };
    m_run->showInvoicePrint = [](const QDateTime& runTime) {
        if (BillingRunFollowUp* followUp = BillingRunFollowUp::Installed())
            followUp->ShowInvoicePrint(runTime);
    };
    m_run->showReceiptPrint = [](const QDateTime& runTime) {
        if (BillingRunFollowUp* followUp = BillingRunFollowUp::Installed())
            followUp->ShowReceiptPrint(runTime);
    };
    m_abortRequested = false;
    // The channel and the folder must not change while events are handled in the middle of a run.
    // ButtonExit stays enabled, as it is the way to stop.
    for (QWidget* control : {static_cast<QWidget*>(m_ui->ComboBoxFormat), static_cast<QWidget*>(m_ui->ButtonFolder),
                             static_cast<QWidget*>(m_ui->LabelExportFolder), static_cast<QWidget*>(m_ui->ButtonStart)})
        control->setEnabled(false);
    ShowRunProgress(0);
    m_ui->GroupBoxProgress->show();
    m_ui->GroupBoxHints->show();
    m_ui->MemoHints->clear();
    ProcessMessages();

    const QString entry = m_ui->ComboBoxFormat->currentText();
    auto refuse = [this](const QString& text) {
        AddHint(text);
        ShowRunProgress(-1);
        QApplication::beep();
    };
    // The channels that share ExportXmlChannel differ only in this number; -1 leaves the entry to
    // the comparisons by name below.
    const int xmlChannel = entry == kChannelAdh            ? kEdlAdh
                           : entry == kChannelAzh          ? kEdlAzh
                           : entry == kChannelAsBremen     ? kEdlAsBremen
                           : entry == kChannelAsBerlin     ? kEdlAsBerlin
                           : entry == kChannelArni         ? kEdlArni
                           : entry == kChannelInvoicePrint ? kEdlRbp
                                                           : -1;
    // The dialog can't be closed from inside the branch: done() turns a close into a stop request
    // while Running() holds. The result is therefore kept until CaseIndex is back at -1.
    bool closeAfterwards = false;
    // The order matters: HasValidData is asked only when the run has its own connection. A refusal
    // skips ShowRunEnd, so the hint given here is the only reason the user sees.
    if (xmlChannel < 0 && entry != kChannelDmrz && entry != kChannelDmrzAgain && entry != kChannelExternal &&
        entry != kChannelSrzh) {
        refuse(QStringLiteral("Unbekanntes Exportformat"));
    } else if (!connection || !m_run->HasValidData()) {
        refuse(QStringLiteral("Ungültige Verordnungsdaten"));
    } else {
        AddHint(QStringLiteral("Verordnungen werden bearbeitet ...\r\n"));
        try {
            if (xmlChannel >= 0)
                ExportXmlChannel(*m_run, xmlChannel);
            else if (entry == kChannelExternal)
                ProvideExternal(*m_run);
            else if (entry == kChannelSrzh)
                closeAfterwards = TransferSrzh(*m_run, CentreConnection(), this);
            else
                entry == kChannelDmrz ? ExportDmrzCsv(*m_run) : ReExportDmrzCsv(*m_run);
            ShowRunEnd();
        } catch (const RunAborted&) {
            ShowRunEnd();
        } catch (const DataError&) {
            // The channel put its failure text into the hints.
            ShowRunEnd();
            QApplication::beep();
        }
    }
    // Ends Running() after success, stop, failure and refusal alike; until then neither the button
    // nor accept() below could close the dialog.
    m_run->CaseIndex = -1;
    m_ui->ButtonExit->setText(QStringLiteral("&Schließen"));
    if (m_ui->ButtonExit->isVisible())
        m_ui->ButtonExit->setFocus();
    // A finished transfer to a data centre ends the dialog.
    if (closeAfterwards)
        accept();
}

// Created at the first call and not opened here; later calls return the same object, so a login
// made on it stays in place for the rest of the transfer.
DbConnection& TForm_Abrechnung_GKV::CentreConnection()
{
    if (!m_centreConnection)
        m_centreConnection = std::make_unique<DbConnection>(QStringLiteral("ADOConnection_Abrechnungszentrum"));
    return *m_centreConnection;
}

void TForm_Abrechnung_GKV::StepProgress()
{
    // Whole percent, rounded down: index 3 of 8 cases gives 37. The lower bound of 1 avoids a
    // division by zero when there are no cases.
    ShowRunProgress(m_run->CaseIndex * 100 / std::max(1, m_run->caseCount()));
    ProcessMessages();
    // Handling events is what lets a click or Esc set the flag during a run. ConfirmAbort
    // overwrites it with the answer, so it is tested again: a No clears the request and the run
    // goes on, a Yes leaves the channel by exception up to ButtonStartClick.
    if (m_abortRequested) {
        ConfirmAbort();
        if (m_abortRequested)
            throw RunAborted();
    }
}

void TForm_Abrechnung_GKV::ConfirmAbort()
{
    m_abortRequested = Dialogs().message(DlgType::Confirmation, windowTitle(),
                                         QStringLiteral("Soll die Abrechnung abgebrochen werden?"),
                                         DlgButton::Yes | DlgButton::No) == DlgButton::Yes;
}

// Sets bar, title and colour together, so that they can't contradict each other: dark red for
// failed, green for done, blue while running. Values outside 0 to 100 never reach the bar.
void TForm_Abrechnung_GKV::ShowRunProgress(int value)
{
    QString text;
    QString percent;
    QColor colour;
    if (value < 0) {
        m_ui->ProgressBar->setValue(0);
        text = QStringLiteral("wurden nicht");
        colour = QColor(0x80, 0, 0);
    } else if (value >= 100) {
        m_ui->ProgressBar->setValue(100);
        text = QStringLiteral("wurden");
        percent = QStringLiteral("(%1%) ").arg(100);
        colour = QColor(0, 0x80, 0);
    } else {
        m_ui->ProgressBar->setValue(value);
        text = QStringLiteral("werden");
        percent = QStringLiteral("(%1%) ").arg(value);
        colour = QColor(0, 0, 0x80);
    }
    m_ui->GroupBoxProgress->setTitle(QStringLiteral(" Abrechnungsdaten %1 exportiert %2").arg(text, percent));
    QPalette palette = m_ui->GroupBoxProgress->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_ui->GroupBoxProgress->setPalette(palette);
}

void TForm_Abrechnung_GKV::ShowRunEnd()
{
    const int total = m_run->caseCount();
    const int done = m_run->DoneCount();
    // A run without cases ends here as well, since 0 equals 0, and counts as done; the division
    // further down therefore has a total above 0.
    if (done == total) {
        ShowRunProgress(100);
        return;
    }
    if (done == 0) {
        ShowRunProgress(-1);
        // A channel that went through its cases refused each; a failure has said why already.
        if (m_run->CaseIndex < 0)
            AddHint(QStringLiteral("Keiner der %1 Fälle wurde exportiert.\r\n").arg(total));
        return;
    }
    // Set directly and not through ShowRunProgress, which has no state for a partial result: 5 of
    // 8 cases leave the bar at 62 with a red title.
    m_ui->ProgressBar->setValue(done * 100 / total);
    m_ui->GroupBoxProgress->setTitle(
        QStringLiteral(" Abrechnungsdaten wurden nur teilweise exportiert (%1 von %2 Fällen) ").arg(done).arg(total));
    QPalette palette = m_ui->GroupBoxProgress->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    m_ui->GroupBoxProgress->setPalette(palette);
    // The list of cases is filled in last, so a percent sign with a digit in it is not taken for
    // one of the placeholders.
    AddHint(QStringLiteral("%1 von %2 Fällen wurden exportiert. Nicht exportiert:\r\n%3\r\n")
                .arg(done)
                .arg(total)
                .arg(m_run->CasesNotDone().join(QStringLiteral("\r\n"))));
}

void TForm_Abrechnung_GKV::ButtonCancelCloseClick()
{
    if (Running()) {
        m_abortRequested = true;
        return;
    }
    reject();
}

void TForm_Abrechnung_GKV::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject on Esc; sending it through the button's handler gives both the same
    // behaviour during a run.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        ButtonCancelCloseClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm_Abrechnung_GKV::closeEvent(QCloseEvent* event)
{
    if (Running()) {
        m_abortRequested = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// accept() and reject() both end here, which makes this the last guard against closing under a
// running channel. Reading the signature settings again takes back what ButtonStartClick switched
// on for the run.
void TForm_Abrechnung_GKV::done(int result)
{
    if (Running()) {
        m_abortRequested = true;
        return;
    }
    Session().readSignatureSettings();
    QDialog::done(result);
}

// This and the following accessors return widgets that belong to the dialog; the pointers are
// valid only as long as it lives and must not be deleted.
QComboBox* TForm_Abrechnung_GKV::ComboBoxFormat() const
{
    return m_ui->ComboBoxFormat;
}
QGroupBox* TForm_Abrechnung_GKV::GroupBoxExportFolder() const
{
    return m_ui->GroupBoxExportFolder;
}
QGroupBox* TForm_Abrechnung_GKV::GroupBoxProgress() const
{
    return m_ui->GroupBoxProgress;
}
QLabel* TForm_Abrechnung_GKV::LabelExportFolder() const
{
    return m_ui->LabelExportFolder;
}
QToolButton* TForm_Abrechnung_GKV::ButtonFolder() const
{
    return m_ui->ButtonFolder;
}
QPlainTextEdit* TForm_Abrechnung_GKV::MemoHints() const
{
    return m_ui->MemoHints;
}
QProgressBar* TForm_Abrechnung_GKV::ProgressBar() const
{
    return m_ui->ProgressBar;
}
QPushButton* TForm_Abrechnung_GKV::ButtonStart() const
{
    return m_ui->ButtonStart;
}
QPushButton* TForm_Abrechnung_GKV::ButtonExit() const
{
    return m_ui->ButtonExit;
}
