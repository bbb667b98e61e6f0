#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// A fee typed at a German desk ("12,125", "7,9", "1.234,50", also "12.50") as the decimal text
// the table keeps ("12.125"); empty for anything else or more than four places.
std::optional<QString> FeeDecimalText(QStringView typed);
// A stored fee for the entry field: German separators, two places at least ("12,125", "7,90").
QString FeeInputText(const QString& decimalText);
