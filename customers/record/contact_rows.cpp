/*
 * Covers a customer's contact rows from reading to deletion, plus the bank account list and its
 * IBAN. DefineKontaktFields sets up the dataset, the filter texts split it by contact kind, and
 * SetReachability edits the two time windows of the current row. SaveKontaktRow writes a pending
 * row and chooses insert or update by the dataset's state. The field names of the time windows
 * come from WindowField, which the definition, the editing and the query of a window share.
 */
#include "customers/record/contact_rows.h"

#include <QTime>

#include <algorithm>

#include "customers/record/row_defaults.h"
#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"
#include "data/dataset/statement_builders.h"
#include "data/domain/iban.h"
#include "shell/session/session_context.h"

namespace {

// The first eight columns are the editable ones and the three keys stand at the end.
// SaveKontaktRow takes mid(0, 8) for an update, so a new editable column must go before Kontakt_ID
// and raise that count.
const QStringList& KontaktColumns()
{
    static const QStringList columns{
        QStringLiteral("Kontaktart_ID"),      QStringLiteral("Kontakt"),
        QStringLiteral("Bemerkungen"),        QStringLiteral("istPrivat"),
        QStringLiteral("Erreichbarkeit1von"), QStringLiteral("Erreichbarkeit1bis"),
        QStringLiteral("Erreichbarkeit2von"), QStringLiteral("Erreichbarkeit2bis"),
        QStringLiteral("Kontakt_ID"),         QStringLiteral("KAM_ID"),
        QStringLiteral("StandortID"),
    };
    return columns;
}

QString WindowField(int window, bool from)
{
    // Window 1 with from set gives "Erreichbarkeit1von", otherwise "Erreichbarkeit1bis". The
    // result must match the names in KontaktColumns, or the times would not be saved.
    return QStringLiteral("Erreichbarkeit%1%2").arg(window).arg(from ? QStringLiteral("von") : QStringLiteral("bis"));
}

} // namespace

QStringList SqlKontakte(const QString& ownerId, int standort)
{
    return {QStringLiteral("SELECT * FROM tab_kontakte"),
            QStringLiteral("WHERE 1=1"),
            QStringLiteral("AND"),
            QStringLiteral("KAM_ID = ") + sqlfString(ownerId),
            QStringLiteral("AND"),
            QStringLiteral("StandortID = ") + sqlfInteger(standort)};
}

void DefineKontaktFields(Dataset& kontakte)
{
    // Earlier definitions are dropped first, so calling this again does not add the same fields
    // twice.
    kontakte.clearFields();
    kontakte.addField(QStringLiteral("Kontakt_ID"), FieldType::String, 10);
    kontakte.addField(QStringLiteral("StandortID"), FieldType::Integer);
    kontakte.addField(QStringLiteral("KAM_ID"), FieldType::String, 10);
    kontakte.addField(QStringLiteral("Kontaktart_ID"), FieldType::Integer);
    kontakte.addField(QStringLiteral("Kontakt"), FieldType::String, 60).setDisplayLabel(QStringLiteral("Kontakt"));
    kontakte.addField(QStringLiteral("Bemerkungen"), FieldType::String, 100);
    kontakte.addField(QStringLiteral("istPrivat"), FieldType::Integer);
    for (int window = 1; window <= 2; ++window) {
        for (bool from : {true, false})
            kontakte.addField(WindowField(window, from), FieldType::Time).setDisplayFormat(QStringLiteral("hh:nn"));
    }
}

QString KontakteFilterTelefon()
{
    // Kinds 1 and 2 are the ones the overview statement lists as Telefon and Mobil. A new contact
    // starts with kind 1 and so passes this filter.
    return QStringLiteral("Kontaktart_ID = 1 OR Kontaktart_ID = 2");
}

QString KontakteFilterInternet()
{
    return QStringLiteral("Kontaktart_ID = 3");
}

QString KontakteFilterMessenger()
{
    return QStringLiteral("Kontaktart_ID = 4");
}

QString KontaktDetailFilter(const QString& kontaktId)
{
    return QStringLiteral("Kontakt_ID = ") + sqlfQuoted(kontaktId, true);
}

void InitNewKontakt(Dataset& kontakt)
{
    // The row must already be in insert state, because nothing is appended here. Location, owner
    // and id are still missing and are set by SaveKontaktRow.
    kontakt.fieldByName(QStringLiteral("istPrivat")).setValue(1);
    kontakt.fieldByName(QStringLiteral("Kontaktart_ID")).setValue(1);
    BlankNullTexts(kontakt);
}

void SetReachability(Dataset& kontakt, int window, bool ticked)
{
    // Outside edit and insert state a tick has no effect, so merely displaying a row cannot change
    // it.
    if (kontakt.state() != DatasetState::Edit && kontakt.state() != DatasetState::Insert)
        return;
    Field& from = kontakt.fieldByName(WindowField(window, true));
    Field& to = kontakt.fieldByName(WindowField(window, false));
    if (!ticked) {
        from.clear();
        to.clear();
        return;
    }
    // Ticking fills only the empty ends: window 1 defaults to 08:00 to 12:00, window 2 to 13:00 to
    // 18:00. A second window starting at 14:30 without an end becomes 14:30 to 18:00. Times
    // already entered survive, while unticking clears both.
    const bool morning = window == 1;
    if (from.isNull())
        from.setValue(QTime(morning ? 8 : 13, 0));
    if (to.isNull())
        to.setValue(QTime(morning ? 12 : 18, 0));
}

bool HasReachability(const Dataset& kontakt, int window)
{
    // The start time alone decides, so a window with only an end counts as not set.
    return !kontakt.fieldByName(WindowField(window, true)).isNull();
}

QString SaveKontaktRow(const SessionContext& context, Dataset& kontakt, const QString& kundenId)
{
    // An empty id tells the caller that nothing was pending; otherwise the id of the written row
    // comes back, for a new row the one just assigned.
    if (kontakt.state() != DatasetState::Edit && kontakt.state() != DatasetState::Insert)
        return {};
    kontakt.updateRecord();
    BlankNullTexts(kontakt);
    DbConnection& db = context.connection();
    QString kontaktId = kontakt.fieldByName(QStringLiteral("Kontakt_ID")).asString();
    if (kontakt.state() == DatasetState::Insert) {
        kontakt.fieldByName(QStringLiteral("StandortID")).setValue(context.standort);
        kontakt.fieldByName(QStringLiteral("KAM_ID")).setValue(kundenId);
        kontaktId = context.nextRecordId(QStringLiteral("tab_kontakte"), QStringLiteral("KO"));
        kontakt.fieldByName(QStringLiteral("Kontakt_ID")).setValue(kontaktId);
        // The reservation of the new id is released on both paths. On failure the id field is
        // emptied as well and the error passed on, so the row stays pending without an id that was
        // never stored.
        try {
            db.execute(BuildInsertSql(QStringLiteral("tab_kontakte"), &kontakt, KontaktColumns()));
        } catch (...) {
            kontakt.fieldByName(QStringLiteral("Kontakt_ID")).clear();
            context.unlockRecord(QStringLiteral("tab_kontakte"), kontaktId);
            throw;
        }
        context.unlockRecord(QStringLiteral("tab_kontakte"), kontaktId);
    } else {
        // Only the eight editable columns can be changed; location, owner and id serve to find the
        // row. Without changes the statement is empty and nothing runs, yet the row is still
        // posted.
        const QString sql = BuildUpdateSql(QStringLiteral("tab_kontakte"), &kontakt, KontaktColumns().mid(0, 8));
        if (!sql.isEmpty())
            db.execute(sql + BuildKeyWhere(kwStandortID, &kontakt) + QStringLiteral("AND\r\nKAM_ID = ") +
                       sqlfString(kontakt.fieldByName(QStringLiteral("KAM_ID")).asString()) +
                       QStringLiteral("\r\nAND\r\nKontakt_ID = ") + sqlfString(kontaktId));
    }
    // Reached only when the database accepted the row; after an error the dataset keeps its
    // pending state.
    kontakt.post();
    kontakt.mergeChangeLog();
    return kontaktId;
}

void DeleteKontaktRow(const SessionContext& context, int standort, const QString& kontaktId)
{
    // The location is a parameter of its own and is not taken from the context; it must be that of
    // the contact, or nothing is deleted.
    context.connection().execute(QStringLiteral("DELETE FROM tab_kontakte\r\nWHERE 1\r\nAND StandortID =") +
                                 sqlfInteger(standort) + QStringLiteral("\r\nAND Kontakt_ID =") +
                                 sqlfString(kontaktId));
}

QStringList SqlBankverbindungen(const QString& kundenId, int standort)
{
    return {QStringLiteral("SELECT * FROM tab_bankverbindungen"), QStringLiteral("WHERE 1"),
            QStringLiteral("AND KLM_ID = ") + sqlfString(kundenId),
            QStringLiteral("AND Standort_ID = ") + sqlfInteger(standort)};
}

QString KontoIban(const QString& blz, const QString& kontonummer)
{
    const QString konto = kontonummer.trimmed();
    auto digits = [](const QString& text) {
        // The test for empty is needed because all_of is true for an empty range, and a missing
        // account number would pass as digits.
        return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    };
    // Only the account number is trimmed. A bank code with a blank, such as "12345678 ", has nine
    // characters and gives an empty IBAN, as does any letter in either part.
    if (blz.size() != 8 || !digits(blz) || !digits(konto))
        return {};
    return MakeIban(blz, konto);
}
