/*
 * Turns a prescription kind into its short label; a kind without a case gives an empty string, so
 * callers must cope with no label.
 */
#include "attendance/common/prescription_kind_label.h"

#include "data/domain/prescription_kinds.h"

QString PrescriptionKindLabel(int kind)
{
    switch (kind) {
    case raRehasport:
        return QStringLiteral("R");
    case raFunktionstraining:
        return QStringLiteral("Fkt");
    case raPhysiotherapie:
        return QStringLiteral("PT");
    case raErgotherapie:
        return QStringLiteral("ER");
    default:
        return {};
    }
}
