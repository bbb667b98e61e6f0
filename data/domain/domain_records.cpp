/*
 * Small helpers that check, position, reopen or fill a dataset handed in by the caller, plus one
 * lookup in the database. The dataset helpers answer false for a null dataset instead of failing.
 * Some report a problem in a box themselves, others leave that to the caller or to the message
 * flag, so a false result does not mean that the user has been told.
 */
#include "data/domain/domain_records.h"

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/sql_literals.h"

// Text of blanks alone counts as missing. The box lists the fields by display label, in the order
// of fieldNames; an empty list passes.
bool CheckRequiredFields(Dataset* dataset, const QStringList& fieldNames)
{
    if (!dataset || !dataset->active())
        return false;
    // Editors still holding typed text write it into the record first.
    dataset->updateRecord();
    QStringList missing;
    for (const QString& name : fieldNames) {
        const Field& field = dataset->fieldByName(name);
        if (field.isNull() || field.asString().trimmed().isEmpty())
            missing << field.displayLabel();
    }
    if (missing.isEmpty())
        return true;
    ShowError(QStringLiteral("Ergänzen Sie nachfolgende Angaben!\n\n") + missing.join(u'\n'));
    return false;
}

bool LocateRecord(Dataset* dataset, const QStringList& keyFields, LocateOptions options, const QVariantList& values)
{
    // Names and values are paired by position. This test comes before the null check, so a
    // mismatch is reported even without a dataset.
    if (keyFields.size() != values.size()) {
        ShowError(QStringLiteral("Unterschiedliche Anzahl von Argumenten!"));
        return false;
    }
    if (!dataset)
        return false;
    return dataset->locate(keyFields.join(u';'), values, options);
}

// The answer is read from active() after opening; an exception thrown by open is not caught here
// and reaches the caller.
bool ReopenQuery(Dataset* query)
{
    if (!query)
        return false;
    query->close();
    query->open();
    return query->active();
}

bool CheckVisitHasService(Dataset* visits, bool message)
{
    // A missing or closed dataset fails the check and, if message is set, shows the same text as a
    // missing service.
    bool ok = visits && visits->active();
    if (ok) {
        const Field* leistung = visits->findField(QStringLiteral("Leistung"));
        if (!leistung) {
            ok = false;
        } else if (leistung->asInteger() == 0) {
            // A visit that was already stored without a service may stay so; a new one or
            // one whose service is being removed may not. No old value counts as a service.
            const QVariant before = leistung->oldValue();
            // While editing, 0 passes only if the stored value was 0 as well: a change from 5 to 0
            // is refused, 0 to 0 is accepted. In the Insert state 0 is refused whatever the old
            // value.
            const bool hadService = IsNullValue(before) || before.toInt() != 0;
            ok = !(visits->state() == DatasetState::Insert || hadService);
        }
    }
    if (!ok && message)
        ShowError(QStringLiteral("Im Verlauf wurde keine Leistung ausgewählt, der Besuch ist somit ungültig!"));
    return ok;
}

bool FillLetterSalutation(Dataset* dataset, int standort)
{
    if (!dataset || !dataset->active())
        return false;
    try {
        const int anrede = dataset->fieldByName(QStringLiteral("Anrede_ID")).asInteger();
        Field& salutation = dataset->fieldByName(QStringLiteral("AnredeBrief"));
        // Any other Anrede_ID leaves AnredeBrief as it was.
        if (anrede == 1)
            salutation.setAsString(QStringLiteral("Sehr geehrter Herr"));
        else if (anrede == 2)
            salutation.setAsString(QStringLiteral("Sehr geehrte Frau"));

        const QString kunde = dataset->fieldByName(QStringLiteral("Kunde")).asString();
        Field& nachname = dataset->fieldByName(QStringLiteral("Nachname"));
        Field& vorname = dataset->fieldByName(QStringLiteral("Vorname"));
        // A field size of 0 means no limit, so the text is then kept whole.
        const auto cut = [](const Field& field, const QString& text) {
            return field.size() > 0 ? text.left(field.size()) : text;
        };
        // The first comma followed by a blank decides: "Meyer, Anna, Maria" gives "Meyer" and
        // "Anna, Maria". "Meyer,Anna" has no such separator and goes whole into Vorname.
        const qsizetype split = kunde.indexOf(QStringLiteral(", "));
        // Without "Name, Vorname" the whole text is the first name; nothing is guessed as surname.
        nachname.setAsString(split < 0 ? QString() : cut(nachname, kunde.left(split)));
        vorname.setAsString(cut(vorname, split < 0 ? kunde : kunde.mid(split + 2)));
        dataset->fieldByName(QStringLiteral("Standort_ID")).setAsInteger(standort);
        return true;
    } catch (const DataError&) {
        // Values set before the error stay in the record; nothing is put back.
        return false;
    }
}

// The table follows from the first two characters, compared case-sensitively, of an id exactly ten
// long. Any other id leaves the table empty, so no query runs and the answer is false.
bool IsServiceOpen(const QString& rkvId, int standort, bool message)
{
    QString table;
    if (rkvId.size() == 10) {
        const QString kind = rkvId.left(2);
        if (kind == QLatin1String("ER") || kind == QLatin1String("PR"))
            table = QStringLiteral("tab_rezepte_pt");
        else if (kind == QLatin1String("FR") || kind == QLatin1String("RR"))
            table = QStringLiteral("tab_rezepte");
        else if (kind == QLatin1String("VG"))
            table = QStringLiteral("tab_vertraege");
    }
    bool open = false;
    if (!table.isEmpty()) {
        const QVariant count = DbConnection::mainOrThrow().scalar(
            QStringLiteral("SELECT COUNT(*) c FROM ") + table + QStringLiteral(" WHERE istFertig=0 AND Rezept_ID=") +
            sqlfString(rkvId, true) + QStringLiteral(" AND StandortID=") + QString::number(standort));
        open = count.toInt() > 0;
    }
    // The message appears equally for a finished service, an unknown id and a malformed one.
    if (!open && message)
        ShowInfo(QStringLiteral("Diese Leistung ist nicht mehr aktiv und kann nicht geöffnet werden!"));
    return open;
}
