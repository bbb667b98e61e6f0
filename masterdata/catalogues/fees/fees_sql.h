#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The statements of the rehabilitation fee catalogue's list and dialog; the dialog's write is in
// masterdata/record/fee_record.h.

// What the list shows and is filtered by.
struct FeeListFilter {
    // Only the entries in force on the day, and those announced after it.
    bool onlyCurrent = true;
    QDate today;
    // Searched in name, position and catalogue name.
    QString text;
    // None: every position, every catalogue.
    std::optional<int> rehaPosNr;
    std::optional<QString> kategorie;
};
QString SqlFeeList(const FeeListFilter& filter);
// The filter choices: every position, and every catalogue name (column Wert).
QString SqlFeePositionChoices();
QString SqlFeeCatalogueChoices();

// Each catalogue by the name its latest rows carry: RehaKatNr, Katalog.
QString SqlFeeCatalogues();
// The entry of the catalogue at the position from the date; with `isNew` no row, for a new one.
QString SqlFeeEntry(int rehaKatNr, int rehaPosNr, const QDate& gueltigAb, bool isNew);
