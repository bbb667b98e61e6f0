/*
 * Computes a prescription's receipt number, shows it and prints it at one of two positions on a
 * form. LoadRezept has to run first: it fills m_belegnummer, which PrintBelegnummer copies into
 * the report's memo before preparing and printing. The report is loaded once, in the constructor,
 * and reused for each print.
 */
#include "prescriptions/dialogs/belegnummer_druck_dialog.h"

#include <QFile>
#include <QPushButton>

#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/domain/receipt_number.h"
#include "reports/engine/report_error.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/frames/screen_boundary.h"
#include "ui_belegnummer_druck_dialog.h"

// The definition is a resource of this static library: it must be registered explicitly.
static void initPrescriptionDialogResources()
{
    // The macro declares a function and therefore has to stay outside any namespace.
    Q_INIT_RESOURCE(prescription_dialogs);
}

TFORM_DLG_BELEGNUMMER_DRUCK::TFORM_DLG_BELEGNUMMER_DRUCK(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_BELEGNUMMER_DRUCK>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("FORM_DLG_BELEGNUMMER_DRUCK"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // LoadRezept replaces the label's font for its error text and needs this one to return to the
    // normal look.
    m_numberFont = m_ui->Label_Belegnummer->font();
    m_report = new ZorvDevReport(this);
    m_report->setObjectName(QStringLiteral("frxReport_Belegnummerndruck"));
    m_report->ReportName = QStringLiteral("Belegnummerndruck");
    m_report->Source = ZorvDevReport::SourceNew;
    QString error;
    // Thrown from the constructor, so no dialog exists without a loaded report.
    if (!m_report->LoadDefinition(DefinitionText(), &error))
        throw ReportError(QStringLiteral("Report_Error: ") + error);

    connect(m_ui->Button_Druck_Verordnung, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { PrintBelegnummer(QStringLiteral("VO")); }); });
    connect(m_ui->Button_Druck_TNBestaetigung, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { PrintBelegnummer(QStringLiteral("TN")); }); });
    connect(m_ui->Button_Abort, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it.
TFORM_DLG_BELEGNUMMER_DRUCK::~TFORM_DLG_BELEGNUMMER_DRUCK() = default;

QString TFORM_DLG_BELEGNUMMER_DRUCK::DefinitionText()
{
    initPrescriptionDialogResources();
    QFile file(QStringLiteral(":/prescriptions/dialogs/belegnummerndruck.xml"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QLabel* TFORM_DLG_BELEGNUMMER_DRUCK::Label_Belegnummer() const
{
    return m_ui->Label_Belegnummer;
}

QPushButton* TFORM_DLG_BELEGNUMMER_DRUCK::Button_Druck_Verordnung() const
{
    return m_ui->Button_Druck_Verordnung;
}

QPushButton* TFORM_DLG_BELEGNUMMER_DRUCK::Button_Druck_TNBestaetigung() const
{
    return m_ui->Button_Druck_TNBestaetigung;
}

void TFORM_DLG_BELEGNUMMER_DRUCK::LoadRezept(const QString& rezeptId, int location)
{
    // Emptied before anything is read, so a failure cannot leave the previous prescription's
    // number printable.
    m_belegnummer.clear();
    // Declared before the guard that refers to it, so it still exists when the guard runs.
    QString ik;
    // The buttons follow what was found, also when reading failed.
    ScopeGuard buttons([this, &ik] {
        const bool printable = !m_belegnummer.isEmpty() && !ik.isEmpty();
        m_ui->Button_Druck_Verordnung->setEnabled(printable);
        m_ui->Button_Druck_TNBestaetigung->setEnabled(printable);
    });
    // These three lines undo the red error look an earlier call may have left.
    m_ui->Label_Belegnummer->clear();
    m_ui->Label_Belegnummer->setStyleSheet(QString());
    m_ui->Label_Belegnummer->setFont(m_numberFont);
    ik = GetRezeptIK(rezeptId, location);
    if (ik.isEmpty()) {
        QFont font(QStringLiteral("Verdana"));
        font.setBold(true);
        m_ui->Label_Belegnummer->setFont(font);
        m_ui->Label_Belegnummer->setStyleSheet(QStringLiteral("color: red;"));
        m_ui->Label_Belegnummer->setText(QStringLiteral("Kein IK in der Verordnung zugewiesen"));
        return;
    }
    m_belegnummer = BuildBelegnummer(ik, rezeptId, location);
    m_ui->Label_Belegnummer->setText(m_belegnummer);
}

void TFORM_DLG_BELEGNUMMER_DRUCK::PlaceBelegnummer(ReportObject& memo, const QString& mode)
{
    // Another mode moves nothing: the memo stays where the last print put it.
    if (mode == QLatin1String("VO")) {
        memo.left = 310;
        memo.top = 160;
    } else if (mode == QLatin1String("TN")) {
        memo.left = 515;
        memo.top = 80;
    }
}

void TFORM_DLG_BELEGNUMMER_DRUCK::PrintBelegnummer(const QString& mode)
{
    // The definition keeps its changes between prints, so text and position are set each time:
    // "TN" after "VO" moves the memo from 310/160 to 515/80.
    ReportObject* memo = m_report->Definition().findObject(QStringLiteral("Memo_Belegnummer"));
    if (!memo || m_belegnummer.isEmpty())
        return;
    memo->text = m_belegnummer;
    PlaceBelegnummer(*memo, mode);
    // Prepared anew for every print; the engine asks for the printer.
    (void)m_report->PrintPrepared(m_report->Prepare());
}
