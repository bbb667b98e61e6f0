#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class DbConnection;

// What the money right covers (the shell's Right::UseMoneyScreens), table by table: invoice
// amounts and open items, payments, prices, bank accounts and direct-debit mandates. The one list
// that the screens' statements and the report guard both ask; docs/money-right.md gives the
// reasons for each entry and what stays open.
struct MoneyData {
    QString table;
    // The covered columns; empty: the whole table.
    QStringList columns;
    bool wholeTable() const { return columns.isEmpty(); }
};

const std::vector<MoneyData>& MoneyDataList();
// The entry of the table (names without case), nullptr for a table the right does not cover.
const MoneyData* FindMoneyData(const QString& table);
// "table" for a whole table, "table.column" for one covered column.
QString MoneyDataName(const MoneyData& entry, const QString& column = {});
// What a screen reads of the table under the alias: "alias.*" with the money right (geld) or for
// a table the list does not cover, else "alias.column" for every column the list leaves open
// (the table's columns are read from the server once per program run).
QString SqlReadableColumns(DbConnection& connection, const QString& table, const QString& alias, bool geld);
