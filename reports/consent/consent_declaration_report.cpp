/*
 * Turns a list of consent declarations into a report: the XML definition comes from the library's
 * resources, the declarations become rows of the data source "Erklaerung", and the report engine
 * builds pages from both. Preparing and printing share this set-up; printing also passes the
 * finished pages on to be shown.
 */
#include "reports/consent/consent_declaration_report.h"

#include <QFile>

#include "data/domain/prescription_kinds.h"
#include "reports/engine/report_data.h"
#include "reports/engine/report_error.h"
#include "reports/run/zorv_dev_report.h"

// The definition is a resource of this static library: it must be registered explicitly.
static void initConsentResource()
{
    // The macro declares a function at this spot, so the helper has to stay outside the anonymous
    // namespace below.
    Q_INIT_RESOURCE(consent);
}

namespace {

void loadInto(ZorvDevReport& report, const std::vector<ConsentDeclaration>& declarations)
{
    report.ReportName = QStringLiteral("Einverständniserklärung");
    QString error;
    // A definition that does not load ends the run with an exception, so neither caller goes on to
    // prepare pages.
    if (!report.LoadDefinition(ConsentDeclarationReport::DefinitionText(), &error))
        throw ReportError(QStringLiteral("Report_Error: ") + error);
    // addRow takes bare values, so their order below must match this order of columns.
    auto rows = std::make_unique<TableReportSource>(
        QStringLiteral("Erklaerung"),
        QStringList{QStringLiteral("Nachname"), QStringLiteral("Vorname"), QStringLiteral("VSNr"),
                    QStringLiteral("Massnahme"), QStringLiteral("Zeitraum"), QStringLiteral("Leistungserbringer"),
                    QStringLiteral("IK"), QStringLiteral("Anschrift")});
    for (const ConsentDeclaration& d : declarations) {
        // Kinds that IsRehaKind rejects leave the column "Massnahme" empty.
        const QString massnahme = IsRehaKind(d.rezeptArtId) ? FullKindName(d.rezeptArtId) : QString();
        rows->addRow(
            {d.nachname, d.vorname, d.versichertenNr, massnahme, d.zeitraum, d.leistungserbringer, d.ik, d.anschrift});
    }
    report.AddDataSource(std::move(rows));
}

} // namespace

QString ConsentDeclarationReport::DefinitionText()
{
    initConsentResource();
    QFile file(QStringLiteral(":/reports/einverstaendniserklaerung.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

PreparedReport ConsentDeclarationReport::Prepare(const std::vector<ConsentDeclaration>& declarations)
{
    ZorvDevReport report;
    loadInto(report, declarations);
    return report.Prepare();
}

void ConsentDeclarationReport::PrintConsentDeclarations(const std::vector<ConsentDeclaration>& declarations)
{
    ZorvDevReport report;
    loadInto(report, declarations);
    report.ShowPrepared(report.Prepare());
}
