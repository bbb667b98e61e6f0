// The report hooks of the working-time frame and its built-in "Arbeitszeitnachweis".
#include <QComboBox>
#include <QDate>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/frames/builtin_reports.h"
#include "staff/timesheet/azn_frame.h"
#include "staff/timesheet/dm_azn.h"
#include "ui_azn_frame.h"

// The built-in report lives in this static library's resources.
static void initTimesheetReports()
{
    Q_INIT_RESOURCE(timesheet_reports);
}

namespace {
// More rows than this ask before a report starts.
constexpr int kReportZeilenHinweis = 200;
// The report dataset of the listed entries in list order, and the same employee by employee.
const QString kReportListe = QStringLiteral("Arbeitszeitnachweis");
const QString kReportJeMitarbeiter = QStringLiteral("ArbeitszeitnachweisJeMitarbeiter");

bool definiertVariable(const ZorvDevReport& report, const QString& name)
{
    const auto& variables = report.Definition().variables;
    return std::any_of(variables.begin(), variables.end(),
                       [&name](const ReportVariable& v) { return v.name.compare(name, Qt::CaseInsensitive) == 0; });
}

bool jaGewaehlt(const QString& text)
{
    return Dialogs().message(DlgType::Warning, {}, text, DlgButton::Yes | DlgButton::No) == DlgButton::Yes;
}
} // namespace

void TFRAME_AZN_HF::berichteEinrichten()
{
    m_reportJeMitarbeiter = new Dataset(this);
    m_reportJeMitarbeiter->setObjectName(QStringLiteral("ZorvDevADODataSet_AZN_JeMitarbeiter"));
    initTimesheetReports();
    AddBuiltInReportResource(*this, QStringLiteral(":/staff/timesheet/arbeitszeitnachweis.xml"));
}

bool TFRAME_AZN_HF::CanPrint()
{
    if (!TFRAME_DEFAULT_FORM::CanPrint() || !m_dm)
        return false;
    AddReportDataSet(kReportListe, &m_dm->ZorvDevADODataSet_AZN());
    AddReportDataSet(kReportJeMitarbeiter, m_reportJeMitarbeiter);
    return true;
}

bool TFRAME_AZN_HF::ReportFilterPruefen(ZorvDevReport& report)
{
    // A pick list filters only while the panel is shown; a hidden one's value would be a filter in
    // name only, and the report would print every employee under one name.
    const bool panel = m_ui->ToolButton_Filter->isChecked();
    const std::pair<const char*, QComboBox*> filter[] = {{"Mitarbeiter", m_ui->ComboBox_Mitarbeiter},
                                                         {"Bereich", m_ui->ComboBox_Bereich},
                                                         {"Leistung", m_ui->ComboBox_Leistung},
                                                         {"Kurse", m_ui->ComboBox_Projekt},
                                                         {"Kunde", m_ui->ComboBox_Kunde}};
    QStringList fehlt;
    for (const auto& [name, box] : filter) {
        if (definiertVariable(report, QString::fromUtf8(name)) && (!panel || box->currentIndex() < 0))
            fehlt << QString::fromUtf8(name);
    }
    if (!fehlt.isEmpty() &&
        !jaGewaehlt(QStringLiteral("Der Report ergibt ohne einen Filter auf ") + fehlt.join(QStringLiteral(", ")) +
                    QStringLiteral(" keinen Sinn. Trotzdem Öffnen?")))
        return false;
    // The rows the report will print, not the page on screen.
    const Dataset& e = m_dm->ZorvDevADODataSet_AZN();
    const qint64 gesamt = e.active() && !e.isEmpty() ? e.fieldByName(QStringLiteral("Gesamt")).value().toLongLong() : 0;
    return gesamt <= kReportZeilenHinweis ||
           jaGewaehlt(QStringLiteral("Es sind mehr als 200 Datensätze ausgewählt, der Report wird evt. sehr lang.\n\n"
                                     "Fortsetzen?"));
}

void TFRAME_AZN_HF::seitenGroesseSetzen(int index)
{
    {
        const QSignalBlocker still(m_ui->ComboBox_Anzahl);
        m_ui->ComboBox_Anzahl->setCurrentIndex(index);
    }
    m_lastPageSize = index;
    GridAktualisierenAnfangSetzen();
}

bool TFRAME_AZN_HF::GetReportParams(ZorvDevReport& report)
{
    if (!TFRAME_DEFAULT_FORM::GetReportParams(report) || !m_dm || !ReportFilterPruefen(report))
        return false;
    m_reportPageSize = m_ui->ComboBox_Anzahl->currentIndex();
    if (m_reportPageSize != 0)
        seitenGroesseSetzen(0);
    const Dataset& e = m_dm->ZorvDevADODataSet_AZN();
    QString mitarbeiter;
    QDate von;
    QDate bis;
    if (e.active() && !e.isEmpty()) {
        const Field& datum = e.fieldByName(QStringLiteral("Datum"));
        mitarbeiter = e.rowDisplayText(0, e.fieldByName(QStringLiteral("Mitarbeiter")));
        for (int row = 0; row < e.recordCount(); ++row) {
            const QDate tag = e.rowValue(row, datum).toDate();
            if (!tag.isValid())
                continue;
            von = von.isValid() ? std::min(von, tag) : tag;
            bis = bis.isValid() ? std::max(bis, tag) : tag;
        }
    }
    // A sheet per employee: the list runs by day, so the entries are sorted by employee apart.
    if (e.active()) {
        m_reportJeMitarbeiter->cloneCursor(e);
        m_reportJeMitarbeiter->setIndexFieldNames(
            QStringLiteral("Mitarbeiter;Mitarbeiter_ID;Datum DESC;Zeit_Beginn;AZN_ID"));
    } else {
        m_reportJeMitarbeiter->close();
    }
    report.SetVariable(QStringLiteral("Mitarbeiter"), mitarbeiter);
    const QString format = QStringLiteral("dd.MM.yyyy");
    report.SetVariable(QStringLiteral("Zeitraum"),
                       von.isValid() ? von.toString(format) + QStringLiteral(" bis ") + bis.toString(format)
                                     : QString());
    return true;
}

void TFRAME_AZN_HF::ReportFinished()
{
    TFRAME_DEFAULT_FORM::ReportFinished();
    const int vorher = std::exchange(m_reportPageSize, -1);
    if (vorher > 0 && m_dm)
        seitenGroesseSetzen(vorher);
}
