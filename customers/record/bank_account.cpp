/*
 * Reads, prepares and saves a single bank account through a Dataset. AddIbanField belongs before
 * opening the dataset that SqlBankKonto's statement fills; InitNewBankKonto then starts a new row,
 * and SaveBankKonto inserts or updates according to the dataset's state. The insert and the update
 * draw on the same column list.
 */
#include "customers/record/bank_account.h"

#include "customers/record/contact_rows.h"
#include "customers/record/row_defaults.h"
#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"
#include "data/dataset/statement_builders.h"
#include "shell/session/session_context.h"

namespace {

// The order matters: the three key columns come first, and SaveBankKonto cuts them off with mid(3)
// for an update. A new key column belongs in front, together with a changed offset.
const QStringList& BankColumns()
{
    static const QStringList columns{QStringLiteral("BK_ID"),       QStringLiteral("KLM_ID"),
                                     QStringLiteral("Standort_ID"), QStringLiteral("BLZ"),
                                     QStringLiteral("Kontonummer"), QStringLiteral("Kontoinhaber"),
                                     QStringLiteral("aktive"),      QStringLiteral("Beschreibung")};
    return columns;
}

} // namespace

QStringList SqlBankKonto(const QString& bkId, const QString& klmId, int mode, int standort)
{
    // Mode 1 produces WHERE 0, so the result has the table's columns but no rows.
    return {QStringLiteral("SELECT * FROM tab_bankverbindungen"),
            QStringLiteral("WHERE"),
            mode == 1 ? QStringLiteral("0") : QStringLiteral("1"),
            QStringLiteral("AND BK_ID = ") + sqlfString(bkId),
            QStringLiteral("AND KLM_ID = ") + sqlfString(klmId),
            QStringLiteral("AND Standort_ID = ") + sqlfInteger(standort)};
}

QString ProposedKontoinhaber(const QString& displayName)
{
    // "Muster, Erika" → "Muster Erika": the blank after the comma stays the only one.
    QString holder = displayName;
    // Replacing the comma gives "Muster  Erika" with two blanks; simplified reduces them to one
    // and trims the ends.
    return holder.replace(u',', u' ').simplified();
}

void InitNewBankKonto(Dataset& konto, const QString& klmId, int standort, const QString& displayName)
{
    konto.append();
    BlankNullTexts(konto);
    konto.fieldByName(QStringLiteral("KLM_ID")).setValue(klmId);
    konto.fieldByName(QStringLiteral("Standort_ID")).setValue(standort);
    konto.fieldByName(QStringLiteral("aktive")).setValue(1);
    Field& holder = konto.fieldByName(QStringLiteral("Kontoinhaber"));
    // The proposal is cut to the field's size, or to 27 characters when the field reports none.
    holder.setValue(ProposedKontoinhaber(displayName).left(holder.size() > 0 ? holder.size() : 27));
}

void AddIbanField(Dataset& konten)
{
    // The field is calculated and missing from BankColumns, so it is never written. It is empty
    // while bank code or account number do not pass KontoIban's checks.
    konten.addField(QStringLiteral("IBAN"), FieldType::String, 34, FieldKind::Calculated);
    konten.OnCalcFields = [](Dataset& d) {
        d.fieldByName(QStringLiteral("IBAN"))
            .setValue(KontoIban(d.fieldByName(QStringLiteral("BLZ")).asString(),
                                d.fieldByName(QStringLiteral("Kontonummer")).asString()));
    };
}

bool SaveBankKonto(const SessionContext& context, Dataset& konto)
{
    if (konto.state() != DatasetState::Edit && konto.state() != DatasetState::Insert)
        return false;
    konto.updateRecord();
    BlankNullTexts(konto);
    DbConnection& db = context.connection();
    if (konto.state() == DatasetState::Insert) {
        // The new id stays reserved until the insert has run. If the insert fails, the id is
        // cleared and released before the error is passed on, and the row remains unposted, so
        // another attempt fetches a new id.
        const QString bkId = context.nextRecordId(QStringLiteral("tab_bankverbindungen"), QStringLiteral("BK"));
        konto.fieldByName(QStringLiteral("BK_ID")).setValue(bkId);
        try {
            db.execute(BuildInsertSql(QStringLiteral("tab_bankverbindungen"), &konto, BankColumns()));
        } catch (...) {
            konto.fieldByName(QStringLiteral("BK_ID")).clear();
            context.unlockRecord(QStringLiteral("tab_bankverbindungen"), bkId);
            throw;
        }
        context.unlockRecord(QStringLiteral("tab_bankverbindungen"), bkId);
    } else {
        const QString sql = BuildUpdateSql(QStringLiteral("tab_bankverbindungen"), &konto, BankColumns().mid(3));
        // An empty statement means there is nothing to update; the row is still posted and the
        // answer is true.
        if (!sql.isEmpty())
            db.execute(sql + BuildKeyWhere(kwStandort_ID, &konto) + QStringLiteral("AND\r\nBK_ID = ") +
                       sqlfString(konto.fieldByName(QStringLiteral("BK_ID")).asString()) +
                       QStringLiteral("\r\nAND\r\nKLM_ID = ") +
                       sqlfString(konto.fieldByName(QStringLiteral("KLM_ID")).asString()));
    }
    konto.post();
    konto.mergeChangeLog();
    return true;
}
