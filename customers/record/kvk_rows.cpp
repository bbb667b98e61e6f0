/*
 * Reads and saves the insurance-card rows of a customer and keeps at most one of them current.
 * SaveKvkRow completes the pending record, writes it and archives the other rows in one
 * transaction, and only then posts the dataset, so a failed save leaves the input pending. The
 * calculated fields take the insurer's name from the globally loaded list through
 * LookupKrankenkasse. IsKVKInBilling only answers whether a row is in use; SaveKvkRow does not ask
 * it, so the caller has to do so before allowing a change.
 */
#include "customers/record/kvk_rows.h"

#include "customers/record/kvk_rules.h"
#include "customers/record/row_defaults.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"
#include "data/dataset/statement_builders.h"
#include "data/session/global_lookup.h"
#include "shell/session/session_context.h"

namespace {

// The columns an update may write. KVK_ID, PatientenNr and StandortID are left out, so editing a
// row can't move it to another customer or location.
const QStringList& KvkUpdateColumns()
{
    static const QStringList columns{
        QStringLiteral("Bearb_ID"),         QStringLiteral("Bearb_Datum"),    QStringLiteral("Kassenname"),
        QStringLiteral("KK_Nummer"),        QStringLiteral("VKNR"),           QStringLiteral("Titel"),
        QStringLiteral("Familienname"),     QStringLiteral("Vorname"),        QStringLiteral("Namenszusatz"),
        QStringLiteral("Strasse"),          QStringLiteral("Ortsname"),       QStringLiteral("PLZ"),
        QStringLiteral("Geburtsdatum"),     QStringLiteral("VersichertenNr"), QStringLiteral("Versichertenstatus"),
        QStringLiteral("Statusergaenzung"), QStringLiteral("Gueltigkeit"),    QStringLiteral("WohnsitzlaenderCode"),
        QStringLiteral("istArchiv"),
    };
    return columns;
}

// Calculated fields such as Calc_Geburtsdatum exist only in the dataset; naming them in the INSERT
// would make it fail.
QStringList DataFieldNames(const Dataset& rows)
{
    QStringList names;
    for (Field* field : rows.fields()) {
        if (field->isDataField())
            names << field->fieldName();
    }
    return names;
}

} // namespace

QStringList SqlKvkRows(const QString& kundenId, int standort, bool newCustomer)
{
    QStringList sql{QStringLiteral("SELECT * FROM tab_kundendaten_kvk"),
                    QStringLiteral("WHERE 1=1"),
                    QStringLiteral("AND"),
                    QStringLiteral("PatientenNr = ") + sqlfString(kundenId),
                    QStringLiteral("AND"),
                    QStringLiteral("StandortID = ") + sqlfInteger(standort)};
    // A limit of zero rows still delivers the columns, so the dataset can be opened and take a
    // first row.
    if (newCustomer)
        sql << QStringLiteral("LIMIT 0,0");
    return sql;
}

QStringList SqlKvkDialogRows(const QString& kundenId, int standort)
{
    return {QStringLiteral("SELECT *"),
            QStringLiteral("FROM tab_kundendaten_kvk"),
            QStringLiteral("WHERE 1=1"),
            QStringLiteral("AND"),
            QStringLiteral("PatientenNr = ") + sqlfString(kundenId),
            QStringLiteral("AND"),
            QStringLiteral("StandortID = ") + sqlfInteger(standort),
            QStringLiteral("ORDER BY istArchiv ASC,Bearb_Datum DESC")};
}

void AddKvkCalcFields(Dataset& rows)
{
    rows.addField(QStringLiteral("Calc_Geburtsdatum"), FieldType::Date, 0, FieldKind::Calculated)
        .setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    rows.addField(QStringLiteral("Kassenname"), FieldType::String, 100, FieldKind::Calculated);
    rows.OnCalcFields = [](Dataset& d) {
        const QDate birth = KVKBirthDate(d.fieldByName(QStringLiteral("Geburtsdatum")).asString());
        Field& calcBirth = d.fieldByName(QStringLiteral("Calc_Geburtsdatum"));
        // Written only when the date differs. An unreadable birth date becomes NULL, while
        // "24121980" shows as 24.12.1980.
        if (calcBirth.asDate() != birth)
            calcBirth.setValue(birth.isValid() ? QVariant(birth) : QVariant());
        // Runs whenever the calculated fields are worked out, so the lookup is told not to warn;
        // otherwise an unknown insurer could raise an error box while rows are merely displayed.
        d.fieldByName(QStringLiteral("Kassenname"))
            .setValue(LookupKrankenkasse(d.fieldByName(QStringLiteral("KK_Nummer")).asString(), false, {}));
    };
}

bool SaveKvkRow(const SessionContext& context, Dataset& rows, const QString& kundenId, bool current)
{
    if (rows.state() != DatasetState::Edit && rows.state() != DatasetState::Insert)
        return false;
    const bool inserted = rows.state() == DatasetState::Insert;
    DbConnection& db = context.connection();
    rows.updateRecord();
    rows.fieldByName(QStringLiteral("Bearb_ID")).setValue(context.benutzerId);
    rows.fieldByName(QStringLiteral("Bearb_Datum")).setValue(context.serverNow());
    QString kvkId = rows.fieldByName(QStringLiteral("KVK_ID")).asString();
    // Only a new row gets its keys here; an edited one keeps the KVK_ID read above, which the
    // statements below use to find it.
    if (inserted) {
        rows.fieldByName(QStringLiteral("PatientenNr")).setValue(kundenId);
        rows.fieldByName(QStringLiteral("StandortID")).setValue(context.standort);
        kvkId = context.nextRecordId(QStringLiteral("tab_kundendaten_kvk"), QStringLiteral("KV"));
        rows.fieldByName(QStringLiteral("KVK_ID")).setValue(kvkId);
    }
    rows.fieldByName(QStringLiteral("istArchiv")).setValue(current ? 0 : 1);
    BlankNullTexts(rows);
    try {
        // The saved row and the archiving of the others belong together: at most one row of a
        // customer is current.
        Transaction transaction(db);
        if (inserted) {
            db.execute(BuildInsertSql(QStringLiteral("tab_kundendaten_kvk"), &rows, DataFieldNames(rows)));
        } else {
            const QString sql = BuildUpdateSql(QStringLiteral("tab_kundendaten_kvk"), &rows, KvkUpdateColumns());
            // The statement is empty when no listed column changed, and a WHERE clause alone could
            // not be executed.
            if (!sql.isEmpty())
                db.execute(sql + BuildKeyWhere(kwStandortID, &rows) + QStringLiteral("AND\r\nKVK_ID = ") +
                           sqlfString(kvkId));
        }
        // Runs even if the row itself needed no update. If KV1 was current and KV2 is saved as
        // current, KV2 gets 0 above and KV1 gets 1 here. With current false the other rows stay
        // untouched, so a customer may end up without a current row.
        if (current) {
            db.execute(QStringLiteral("UPDATE tab_kundendaten_kvk\r\nSET\r\nistArchiv = 1\r\nWHERE 1=1\r\nAND\r\n") +
                       QStringLiteral("PatientenNr = ") + sqlfString(kundenId) + QStringLiteral("\r\nAND\r\n") +
                       QStringLiteral("StandortID = ") + sqlfInteger(context.standort) +
                       QStringLiteral("\r\nAND\r\nKVK_ID <> ") + sqlfString(kvkId));
        }
        transaction.commit();
    } catch (...) {
        // The record is still in insert state, so its id is taken back and released; the next
        // attempt fetches a new one.
        if (inserted) {
            rows.fieldByName(QStringLiteral("KVK_ID")).clear();
            context.unlockRecord(QStringLiteral("tab_kundendaten_kvk"), kvkId);
        }
        throw;
    }
    if (inserted)
        context.unlockRecord(QStringLiteral("tab_kundendaten_kvk"), kvkId);
    // Posting waits for the commit, because a posted record would no longer be pending if the
    // write failed.
    rows.post();
    rows.mergeChangeLog();
    return true;
}

// Counts the location's prescriptions that use the card row and are corrected but not finished.
// The answer is the same with or without warn, which only adds the message.
bool IsKVKInBilling(const SessionContext& context, const QString& kvkId, int standort, bool warn)
{
    const int count = context.connection()
                          .scalar(QStringLiteral("SELECT COUNT(*) c\r\nFROM tab_rezepte\r\nWHERE StandortID=") +
                                  sqlfInteger(standort) + QStringLiteral("\r\nAND KVK_ID=") + sqlfString(kvkId) +
                                  QStringLiteral("\r\nAND istFertig=0\r\nAND korrigiert=1"))
                          .toInt();
    if (count > 0 && warn)
        ShowWarning(QStringLiteral("Diese Versichertendaten werden für einen aktuellen Abrechnungsvorgang verwendet "
                                   "und dürfen nicht verändert werden.\n\r\rWenden Sie sich an einen berechtigten "
                                   "Benutzer um die Sperre aufzuheben!"));
    return count > 0;
}

QString LookupKrankenkasse(const QString& kassenNr, bool warn, const QString& cardKassenname)
{
    QString name;
    // Without the global lookup, or while its insurer table is closed, the name stays empty just
    // as for an unknown number.
    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance(); lookup && lookup->ADOQuery_Kassen().active())
        name = lookup->ADOQuery_Kassen()
                   .lookup(QStringLiteral("KassenNr"), {kassenNr.trimmed()}, QStringLiteral("KK_Name"))
                   .toString();
    // A card that names no insurer stays silent, since there is nothing to report as unknown.
    if (name.isEmpty() && warn && !cardKassenname.trimmed().isEmpty())
        ShowError(QStringLiteral("Diese Kasse ist im System nicht bekannt!\n\rInformieren Sie bitte den Support!"));
    return name;
}
