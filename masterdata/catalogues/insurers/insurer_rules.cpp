/*
 * Words the message for an insurer that cannot be saved, from findings the caller has already
 * made.
 */
#include "masterdata/catalogues/insurers/insurer_rules.h"

QString InsurerCheckText(bool numberMissing, bool numberTaken, bool nameMissing)
{
    QString text;
    if (numberMissing)
        text += QStringLiteral("Die Krankenkassennummer fehlt,\r\n");
    else if (numberTaken)
        text += QStringLiteral("Die Krankenkassennummer ist bereits vorhanden,\r\n");
    // After a number line the sentence goes on, hence the small "der"; alone, this line starts it.
    if (nameMissing)
        text += (text.isEmpty() ? QStringLiteral("Der") : QStringLiteral("der")) +
                QStringLiteral(" Krankenkassenname fehlt,\r\n");
    return text;
}

QString InsurerCheckClosing()
{
    return QStringLiteral("daher kann die Neuanlage nicht abgeschlossen werden.");
}
