#pragma once

#include <QString>

// The short label of a prescription kind in services texts: 1 "R", 2 "Fkt", 3 "PT", 5 "ER";
// empty for any other kind.
QString PrescriptionKindLabel(int kind);
