#include "prescriptions/physio/physio_reports.h"

#include <QFile>

// The definitions are resources of this static library: they must be registered explicitly.
static void initPhysioReports()
{
    Q_INIT_RESOURCE(physio_reports);
}

std::vector<PrescriptionReportText> ErgoPhysioReports()
{
    initPhysioReports();
    QFile file(QStringLiteral(":/prescriptions/physio/heilmittelverordnung.xml"));
    const QString definition = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    return {{QStringLiteral("Heilmittelverordnung"),
             QStringLiteral("Daten des Rezepts mit Heilmitteln und Behandlungen"), definition}};
}
