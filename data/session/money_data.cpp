#include "data/session/money_data.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include "data/core/db_connection.h"

const std::vector<MoneyData>& MoneyDataList()
{
    static const std::vector<MoneyData> list{
        // Bank accounts of customers and of the contract providers.
        {QStringLiteral("tab_bankverbindungen"), {}},
        // Contract invoices: amounts, payment state and the accounts debited (the open items); the
        // invoice date is set when an invoice is paid, so it tells the open items too. Which periods
        // are invoiced stays open: the contract editor's rules keep billed days as they are.
        {QStringLiteral("tab_vertraege_rechnungen"),
         {QStringLiteral("ZahlungsBetrag"), QStringLiteral("Status"), QStringLiteral("StatusDatum"),
          QStringLiteral("RechnungsDatum"), QStringLiteral("BKID_Kunde"), QStringLiteral("BKID_Dienstleister")}},
        // The prices of contracts and of contract models.
        {QStringLiteral("tab_vertraege_kosten"), {}},
        {QStringLiteral("tab_vertragsmodelle_kosten"), {}},
        // The direct-debit mandate of a contract and the accounts it names.
        {QStringLiteral("tab_vertraege"),
         {QStringLiteral("BK_ID"), QStringLiteral("BK_ID_Dienstleister"), QStringLiteral("LastschriftErteilt"),
          QStringLiteral("LastschriftVon"), QStringLiteral("LastschriftBis")}},
        // What a billing stage of a prescription was billed for and what was paid; its dates and
        // stage stay open, since check-in and the prescription lists show how far it is billed.
        {QStringLiteral("tab_rezepte_ar"),
         {QStringLiteral("EP"), QStringLiteral("Zahlung_Am"), QStringLiteral("Zahlung_Betrag")}},
        {QStringLiteral("tab_rezepte_ar_bemerkungen"), {}},
        // The billed totals kept on the prescription.
        {QStringLiteral("tab_rezepte"),
         {QStringLiteral("Rezeptwert"), QStringLiteral("RezeptwertGesamt1"), QStringLiteral("RezeptwertGesamt2")}},
        // Cases provided for external billing, with their fees.
        {QStringLiteral("tab_ars_verordnungen"), {}},
        {QStringLiteral("tab_ars_leistungen"), {}},
    };
    return list;
}

const MoneyData* FindMoneyData(const QString& table)
{
    for (const MoneyData& entry : MoneyDataList())
        if (entry.table.compare(table, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

QString MoneyDataName(const MoneyData& entry, const QString& column)
{
    return column.isEmpty() ? entry.table : entry.table + QLatin1Char('.') + column;
}

QString SqlReadableColumns(DbConnection& connection, const QString& table, const QString& alias, bool geld)
{
    const MoneyData* entry = FindMoneyData(table);
    if (geld || !entry || entry->wholeTable())
        return alias + QStringLiteral(".*");
    static QMutex mutex;
    static QHash<QString, QStringList> known;
    QStringList columns;
    {
        const QMutexLocker lock(&mutex);
        columns = known.value(entry->table);
    }
    if (columns.isEmpty()) {
        // The name comes from the list, never from the caller.
        for (const QVariantList& row : connection.select(QStringLiteral("SHOW COLUMNS FROM ") + entry->table).rows)
            columns << row.value(0).toString();
        const QMutexLocker lock(&mutex);
        known.insert(entry->table, columns);
    }
    QStringList open;
    for (const QString& column : columns)
        if (!entry->columns.contains(column, Qt::CaseInsensitive))
            open << alias + QLatin1Char('.') + column;
    return open.join(QLatin1Char(','));
}
