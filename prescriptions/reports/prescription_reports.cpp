#include "prescriptions/reports/prescription_reports.h"

#include <QFile>

// The definitions are resources of this static library: they must be registered explicitly.
static void initPrescriptionReports()
{
    Q_INIT_RESOURCE(prescription_reports);
}

std::vector<PrescriptionReportText> RehaFunktionReports()
{
    initPrescriptionReports();
    QFile file(QStringLiteral(":/prescriptions/verordnung_reha_funktion.xml"));
    const QString definition = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    return {{QStringLiteral("Verordnung mit Teilnahmen"), QStringLiteral("Daten der Verordnung und ihre Teilnahmen"),
             definition}};
}
