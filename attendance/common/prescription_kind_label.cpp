#include "attendance/common/prescription_kind_label.h"

QString PrescriptionKindLabel(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("R");
    case 2:
        return QStringLiteral("Fkt");
    case 3:
        return QStringLiteral("PT");
    case 5:
        return QStringLiteral("ER");
    default:
        return {};
    }
}
