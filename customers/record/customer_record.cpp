/*
 * Loads, checks and saves a customer's master data, which lie in tab_kunden and tab_kunden_details
 * but are edited as one dataset row. SqlKundeStammdaten joins the two tables and DefineKundeFields
 * describes the result; on saving, InsertKunde and UpdateKunde split the row again by the lists of
 * KundeColumns and write both parts in one transaction. Neither of them validates, so
 * CheckKundeStammdaten has to be called before.
 */
#include "customers/record/customer_record.h"

#include "customers/record/row_defaults.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"
#include "data/dataset/statement_builders.h"
#include "data/session/global_lookup.h"
#include "shell/session/session_context.h"

bool IsNewKundeId(const QString& kundenId)
{
    // Blanks alone count as empty, while "0" has to match exactly.
    return kundenId.trimmed().isEmpty() || kundenId == QLatin1String("0");
}

// The conditions on the details row stand in the join and not in WHERE, where they would drop a
// customer without details and undo the LEFT JOIN. Matching IstArchiv keeps archived details away
// from the current customer row.
QStringList SqlKundeStammdaten(const QString& kundenId, int standort)
{
    // The customer row leads: a details row lost to damaged or imported data must not hide the
    // master data. Its columns then read NULL, and the next save writes the row.
    QStringList sql{
        QStringLiteral("SELECT k.*, d.Schichtdienst, d.Zuzahlungsbefreiung FROM tab_kunden k"),
        QStringLiteral("LEFT JOIN tab_kunden_details d ON ("),
        QStringLiteral("d.Kunden_ID = k.Kunden_ID"),
        QStringLiteral("AND"),
        QStringLiteral("d.StandortID = k.StandortID"),
        QStringLiteral("AND"),
        QStringLiteral("d.IstArchiv = k.IstArchiv"),
        QStringLiteral(")"),
        QStringLiteral("WHERE 1=1"),
        QStringLiteral("AND"),
        QStringLiteral("k.Kunden_ID = ") + sqlfString(kundenId),
        QStringLiteral("AND"),
        QStringLiteral("k.StandortID = ") + sqlfInteger(standort),
        QStringLiteral("AND"),
        QStringLiteral("k.IstArchiv = 0"),
    };
    // A new customer still needs the columns, so the query runs but answers no row.
    if (IsNewKundeId(kundenId))
        sql << QStringLiteral("LIMIT 0,0");
    return sql;
}

void DefineKundeFields(Dataset& kunde)
{
    // Clearing first lets the function be called again on the same dataset without defining fields
    // twice.
    kunde.clearFields();
    kunde.addField(QStringLiteral("StandortID"), FieldType::Integer);
    kunde.addField(QStringLiteral("Kunden_ID"), FieldType::String, 10);
    // The display labels are more than captions: KundeStammdatenProblems lists them as the missing
    // entries.
    kunde.addField(QStringLiteral("Name_1"), FieldType::String, 50).setDisplayLabel(QStringLiteral("Vorname"));
    kunde.addField(QStringLiteral("Name_2"), FieldType::String, 50).setDisplayLabel(QStringLiteral("Nachname"));
    kunde.addField(QStringLiteral("Namenszusatz"), FieldType::String, 15);
    kunde.addField(QStringLiteral("Strasse"), FieldType::String, 70);
    kunde.addField(QStringLiteral("Ort_ID"), FieldType::Integer);
    kunde.addField(QStringLiteral("Schichtdienst"), FieldType::Integer);
    kunde.addField(QStringLiteral("IstAktiv"), FieldType::Integer);
    kunde.addField(QStringLiteral("Anrede_ID"), FieldType::Integer).setDisplayLabel(QStringLiteral("Anrede"));
    kunde.addField(QStringLiteral("Titel_ID"), FieldType::Integer);
    kunde.addField(QStringLiteral("Geburtsdatum"), FieldType::Date).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    kunde.addField(QStringLiteral("Bearb_ID"), FieldType::Integer);
    kunde.addField(QStringLiteral("Bearb_Datum"), FieldType::DateTime);
    kunde.addField(QStringLiteral("IstArchiv"), FieldType::Integer);
    // Without the lookup module PLZ and Ort are not defined at all, so code reading them depends
    // on it existing beforehand.
    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance()) {
        for (const char* name : {"PLZ", "Ort"}) {
            const QString field = QLatin1String(name);
            // Both values are looked up through Ort_ID and are not columns of tab_kunden, which is
            // why KundeColumns leaves them out: a changed place is saved as its Ort_ID.
            kunde.addField(LookupFieldDef(field, field == QLatin1String("PLZ") ? 6 : 50, &lookup->ADOQuery_Orte(),
                                          QStringLiteral("Ort_ID"), QStringLiteral("Ort_ID"), field));
        }
    }
    // Schichtdienst must not stay NULL in a new record: the column does not allow it, and
    // UpdateKunde takes a loaded NULL as the sign of a missing details row.
    kunde.OnNewRecord = [](Dataset& d) {
        d.fieldByName(QStringLiteral("IstAktiv")).setValue(1);
        d.fieldByName(QStringLiteral("Schichtdienst")).setValue(0);
        d.fieldByName(QStringLiteral("IstArchiv")).setValue(0);
        BlankNullTexts(d);
    };
}

// The insert lists carry the key, location and editing columns in addition. The update lists leave
// the keys out, because UpdateKunde uses them to find the row.
const KundeColumnLists& KundeColumns()
{
    static const KundeColumnLists lists{
        .kundenInsert = {QStringLiteral("Anrede_ID"), QStringLiteral("Titel_ID"), QStringLiteral("Name_1"),
                         QStringLiteral("Name_2"), QStringLiteral("Namenszusatz"), QStringLiteral("Strasse"),
                         QStringLiteral("Ort_ID"), QStringLiteral("Geburtsdatum"), QStringLiteral("istAktiv"),
                         QStringLiteral("Kunden_ID"), QStringLiteral("StandortID"), QStringLiteral("Standort_ID"),
                         QStringLiteral("Bearb_ID"), QStringLiteral("Bearb_Datum"), QStringLiteral("IstArchiv")},
        .detailsInsert = {QStringLiteral("Schichtdienst"), QStringLiteral("Zuzahlungsbefreiung"),
                          QStringLiteral("Kunden_ID"), QStringLiteral("StandortID"), QStringLiteral("Standort_ID"),
                          QStringLiteral("Bearb_ID"), QStringLiteral("Bearb_Datum"), QStringLiteral("IstArchiv")},
        .kundenUpdate = {QStringLiteral("Anrede_ID"), QStringLiteral("Titel_ID"), QStringLiteral("Name_1"),
                         QStringLiteral("Name_2"), QStringLiteral("Namenszusatz"), QStringLiteral("Strasse"),
                         QStringLiteral("Ort_ID"), QStringLiteral("Geburtsdatum"), QStringLiteral("istAktiv")},
        .detailsUpdate = {QStringLiteral("Schichtdienst"), QStringLiteral("Zuzahlungsbefreiung")},
    };
    return lists;
}

QStringList KundeStammdatenProblems(Dataset& kunde, const QDate& serverDate)
{
    // Comes before any field is read, so that the checks judge the record with pending input taken
    // over.
    kunde.updateRecord();
    Field& anrede = kunde.fieldByName(QStringLiteral("Anrede_ID"));
    // A salutation of 0 means none chosen. As the text "0" it would pass the test for empty below,
    // so it is set to NULL, which also changes the record that is saved later.
    if (!anrede.isNull() && anrede.asInteger() == 0)
        anrede.clear();
    QStringList lines;
    for (const char* name : {"Name_1", "Name_2", "Anrede_ID"}) {
        const Field& field = kunde.fieldByName(QLatin1String(name));
        if (field.isNull() || field.asString().trimmed().isEmpty())
            lines << field.displayLabel();
    }
    // The birth date is optional, and today's date is still accepted.
    const QDate birth = kunde.fieldByName(QStringLiteral("Geburtsdatum")).asDate();
    if (birth.isValid() && birth > serverDate)
        lines << QStringLiteral("Das Geburtsdatum darf nicht in der Zukunft liegen!");
    return lines;
}

bool CheckKundeStammdaten(Dataset& kunde, const QDate& serverDate)
{
    const QStringList lines = KundeStammdatenProblems(kunde, serverDate);
    if (lines.isEmpty())
        return true;
    ShowError(QStringLiteral("Ergänzen Sie nachfolgende Angaben!\n\n") + lines.join(u'\n'));
    return false;
}

QString InsertKunde(const SessionContext& context, Dataset& kunde,
                    const std::function<void(const QString& kundenId)>& alsoWrite)
{
    DbConnection& db = context.connection();
    // Drawn before the try block: if this fails, nothing has been changed yet. Once the id exists,
    // both ways out release its record lock.
    const QString kundenId = context.nextRecordId(QStringLiteral("tab_kunden"), QStringLiteral("KN"));
    // Kept so that a failed insert can put it back; otherwise the record would carry an id that
    // was never saved and no longer look new to IsNewKundeId.
    const QVariant oldId = kunde.fieldByName(QStringLiteral("Kunden_ID")).value();
    try {
        kunde.fieldByName(QStringLiteral("StandortID")).setValue(context.standort);
        kunde.fieldByName(QStringLiteral("Kunden_ID")).setValue(kundenId);
        kunde.fieldByName(QStringLiteral("Bearb_Datum")).setValue(context.serverNow());
        kunde.fieldByName(QStringLiteral("Bearb_ID")).setValue(context.benutzerId);
        BlankNullTexts(kunde);
        // Customer, details and card row together: a customer without its details row could
        // not be loaded again.
        Transaction transaction(db);
        const QString kundenSql = BuildInsertSql(QStringLiteral("tab_kunden"), &kunde, KundeColumns().kundenInsert);
        if (!kundenSql.isEmpty())
            db.execute(kundenSql);
        const QString detailsSql =
            BuildInsertSql(QStringLiteral("tab_kunden_details"), &kunde, KundeColumns().detailsInsert);
        if (!detailsSql.isEmpty())
            db.execute(detailsSql);
        // Runs before the commit with the new id, so its writes share the fate of the customer: an
        // exception here takes both rows back as well.
        if (alsoWrite)
            alsoWrite(kundenId);
        transaction.commit();
    } catch (...) {
        // By now the transaction object has been destroyed without a commit, so its writes are
        // undone before the lock is released.
        kunde.fieldByName(QStringLiteral("Kunden_ID")).setValue(oldId);
        context.unlockRecord(QStringLiteral("tab_kunden"), kundenId);
        throw;
    }
    // Released only after the commit, when the new row is visible to other desks.
    context.unlockRecord(QStringLiteral("tab_kunden"), kundenId);
    return kundenId;
}

QString SqlKundeDetailsRow(const SessionContext& context, const QString& kundenId, int standort)
{
    // Assigning Kunden_ID to itself changes nothing: if another desk has created the row
    // meanwhile, it keeps its values and the insert raises no duplicate error. Columns not named
    // here get their table defaults.
    return QStringLiteral("INSERT INTO tab_kunden_details (Kunden_ID, StandortID, Bearb_ID, Bearb_Datum, IstArchiv) "
                          "VALUES (") +
           sqlfString(kundenId) + u',' + sqlfInteger(standort) + u',' + sqlfInteger(context.benutzerId) + u',' +
           sqlfDateTime(true, context.serverNow()) +
           QStringLiteral(", 0) ON DUPLICATE KEY UPDATE Kunden_ID = Kunden_ID");
}

// Answers the number of statements run, not of rows changed; 0 means there was nothing to write
// and no transaction was opened.
int UpdateKunde(const SessionContext& context, Dataset& kunde)
{
    BlankNullTexts(kunde);
    // The order matters: a missing details row has to be inserted first, or the update of
    // tab_kunden_details would match nothing and lose the input. The test uses the old value
    // because the user may have set Schichtdienst since loading.
    QStringList statements;
    // Schichtdienst is NOT NULL in the table: read as NULL, the customer has no details row yet.
    if (IsNullValue(kunde.fieldByName(QStringLiteral("Schichtdienst")).oldValue()))
        statements << SqlKundeDetailsRow(context, kunde.fieldByName(QStringLiteral("Kunden_ID")).asString(),
                                         kunde.fieldByName(QStringLiteral("StandortID")).asInteger());
    for (const auto& [table, columns] :
         {std::pair{QStringLiteral("tab_kunden"), KundeColumns().kundenUpdate},
          std::pair{QStringLiteral("tab_kunden_details"), KundeColumns().detailsUpdate}}) {
        // An empty text means this table has nothing to write, so editing just the street yields a
        // single statement, for tab_kunden.
        const QString sql = BuildUpdateSql(table, &kunde, columns);
        if (!sql.isEmpty())
            statements << sql + BuildKeyWhere(kwKunden_ID | kwStandortID | kwIstArchiv, &kunde);
    }
    if (statements.isEmpty())
        return 0;
    DbConnection& db = context.connection();
    Transaction transaction(db);
    for (const QString& sql : statements)
        db.execute(sql);
    transaction.commit();
    return static_cast<int>(statements.size());
}
