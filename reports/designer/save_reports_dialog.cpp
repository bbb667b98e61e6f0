/*
 * Collects a report's name and description and stores its definition either in the database or in
 * a file. On the database path the entries are checked, copied into the shared report and its
 * definition, and handed to ReportStore; the dialog is accepted only when an id comes back. On the
 * file path a copy of the definition is changed and written, and the dialog ends as rejected. A
 * caller tells a written file from a plain cancel by savedFile().
 */
#include "reports/designer/save_reports_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/session/helper_class.h"
#include "data/session/login_services.h"
#include "reports/designer/report_store.h"
#include "reports/run/report_host.h"
#include "reports/run/zorv_dev_report.h"
#include "ui_save_reports_dialog.h"

namespace {

const QString FileSuffix = QStringLiteral("fr3");

// Where "Speichern unter..." starts: the reports folder below the working folder, the report's
// name as the file name.
QString suggestedFile(const QString& reportName)
{
    // A blank name falls back to "Report", and characters that Windows forbids in file names
    // become underscores: "Umsatz 1/2: Mai" is suggested as "Umsatz 1_2_ Mai.fr3".
    QString name = reportName.trimmed().isEmpty() ? QStringLiteral("Report") : reportName.trimmed();
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QDir reports(QDir::current().absoluteFilePath(QStringLiteral("Reports")));
    // Without a Reports folder the suggestion starts in the home folder; the folder is not created
    // here.
    const QDir folder = reports.exists() ? reports : QDir::home();
    return folder.absoluteFilePath(name + u'.' + FileSuffix);
}

} // namespace

TForm_Save_Reports_Dlg::TForm_Save_Reports_Dlg(ZorvDevReport* report, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TForm_Save_Reports_Dlg>()), m_report(report)
{
    m_ui->setupUi(this);
    if (m_report) {
        m_ui->Edit_Reportname->setText(m_report->ReportName);
        m_ui->Edit_Beschreibung->setText(m_report->Description);
        // Location "0" stands for all locations, the same value SaveReport passes on when the box
        // is checked.
        m_ui->CheckBox_AnAllenStandorten->setChecked(m_report->LocationId == QLatin1String("0"));
    }
    connect(m_ui->BitBtn_Save_Report, &QPushButton::clicked, this, &TForm_Save_Reports_Dlg::BitBtn_Save_ReportClick);
    connect(m_ui->BitBtn_SaveAs, &QPushButton::clicked, this, &TForm_Save_Reports_Dlg::BitBtn_SaveAsClick);
    connect(m_ui->BitBtn_Abort, &QPushButton::clicked, this, &QDialog::reject);
}

TForm_Save_Reports_Dlg::~TForm_Save_Reports_Dlg() = default;

bool TForm_Save_Reports_Dlg::SaveReport()
{
    // The frame supplies the class name and the location of the stored row, so nothing can be
    // stored without one.
    if (!m_report || !m_report->Frame)
        return false;
    const QString name = m_ui->Edit_Reportname->text().trimmed();
    const QString description = m_ui->Edit_Beschreibung->text().trimmed();
    if (name.isEmpty()) {
        ShowHint(QStringLiteral("Sie müssen einen Reportnamen angeben!"));
        m_ui->Edit_Reportname->setFocus();
        return false;
    }
    if (description.isEmpty()) {
        ShowHint(QStringLiteral("Sie müssen eine Beschreibung angeben!"));
        m_ui->Edit_Beschreibung->setFocus();
        return false;
    }
    m_report->ReportName = name;
    m_report->Description = description;
    // A reference, not a copy: the definition must carry the new texts before
    // WriteReportDefinition turns it into the stored text below.
    ReportDefinition& definition = m_report->Definition();
    definition.name = name;
    definition.description = description;
    const int location = m_ui->CheckBox_AnAllenStandorten->isChecked() ? 0 : m_report->Frame->ReportStandortId();
    try {
        ReportStore store(DbConnection::mainOrThrow(), GetLoginServices().helper());
        return store
            .Save({name, description, m_report->Frame->ReportFrameClassName(), location,
                   WriteReportDefinition(definition)})
            .has_value();
    } catch (const AbortOperation&) {
        // An aborted operation ends quietly, while a DataError brings a message to show. Either
        // way the dialog stays open with its entries.
        return false;
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
}

void TForm_Save_Reports_Dlg::BitBtn_Save_ReportClick()
{
    if (SaveReport())
        accept();
}

void TForm_Save_Reports_Dlg::BitBtn_SaveAsClick()
{
    if (!m_report)
        return;
    const QString file =
        Dialogs().saveFileName(QStringLiteral("Report speichern unter"), suggestedFile(m_ui->Edit_Reportname->text()),
                               QStringLiteral("Reportdateien (*.fr3)"));
    if (file.isEmpty())
        return;
    // A copy, so that the file's name and description leave the report being designed as it was.
    // Blank fields are allowed here and keep the definition's own texts.
    ReportDefinition definition = m_report->Definition();
    if (!m_ui->Edit_Reportname->text().trimmed().isEmpty())
        definition.name = m_ui->Edit_Reportname->text().trimmed();
    if (!m_ui->Edit_Beschreibung->text().trimmed().isEmpty())
        definition.description = m_ui->Edit_Beschreibung->text().trimmed();
    // Written whole or not at all: an existing file is replaced only by a complete one.
    QSaveFile out(file);
    const QByteArray text = WriteReportDefinition(definition).toUtf8();
    // The comparison counts UTF-8 bytes, not characters: "ü" is two. Leaving without a successful
    // commit drops the temporary file.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        ShowError(QStringLiteral("Der Report kann nicht in die Datei \"%1\" geschrieben werden.")
                      .arg(QDir::toNativeSeparators(file)));
        return;
    }
    // Set before reject(), so that whoever reacts to the dialog's end can already read the path.
    m_savedFile = file;
    // The database copy is unchanged: the dialog ends without storing.
    reject();
}
