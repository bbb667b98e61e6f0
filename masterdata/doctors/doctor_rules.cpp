/*
 * Builds the doctor screen's warning and title texts from plain values, without touching data or
 * widgets.
 */
#include "masterdata/doctors/doctor_rules.h"

QString LanrWarning(const QString& lanr, const QStringList& namesWithSameLanr)
{
    QString text;
    if (!namesWithSameLanr.isEmpty())
        text = QStringLiteral("Ein Arzt mit dieser LANR existiert bereits: \"") +
               namesWithSameLanr.join(QStringLiteral(", ")) + QStringLiteral("\"\n");
    // Both findings can appear together, on separate lines. An empty result means no warning, as
    // for a 9-character number nobody else has.
    if (lanr.size() != 9)
        text += QStringLiteral("Die LANR muss 9 stellig sein!");
    return text;
}

QString DoctorTitle(bool isNew, const QString& name1, const QString& name2, const QString& arztId)
{
    if (isNew)
        return QStringLiteral("Neuen Arzt erfassen...");
    return QStringLiteral("Arzt - [") + name1 + u' ' + name2 + QStringLiteral(" - ") + arztId + u']';
}
