/*
 * Loads, decodes and saves one scrambled text per customer. LoadAnamnese reads the value and
 * DecodeAnamnese turns it into an AnamneseText, which the caller keeps and hands back to
 * SaveAnamnese as the baseline for detecting a change. A wrong key is recognised only by the
 * decoded bytes not looking like typed text.
 */
#include "customers/record/anamnesis_store.h"

#include <QStringDecoder>

#include "customers/record/customer_record.h"
#include "data/core/codecs.h"
#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "shell/session/session_context.h"

namespace {

bool IsHexText(const QString& text)
{
    // Two hex digits make one byte, so an odd length cannot be a scrambled value. The check must
    // come before QByteArray::fromHex, which silently skips invalid characters and would mangle
    // plain text.
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

// Text a person typed: valid UTF-8 without control characters other than tabs and line breaks.
bool IsTypedText(const QByteArray& bytes, QString& text)
{
    // Stateless makes a character cut off at the end count as an error instead of being held back
    // for a further call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder(bytes);
    if (decoder.hasError())
        return false;
    for (const QChar c : text) {
        // Bytes decoded under a wrong key can happen to be valid UTF-8; control characters give
        // many of those away.
        if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    }
    return true;
}

} // namespace

QString AnamneseKeyText()
{
    return ScramblerKeyText();
}

QString AnamneseUnreadableNotice()
{
    return QStringLiteral("Die Anamnese wurde mit einem anderen Schlüssel gespeichert und kann an diesem "
                          "Arbeitsplatz nicht gelesen werden. Sie wird nicht verändert.");
}

AnamneseText DecodeAnamnese(const QVariant& stored, const QString& keyText)
{
    AnamneseText result;
    // A NULL value becomes an empty text, which is not hex and therefore comes back as readable
    // and empty.
    result.stored = stored.isNull() ? QString() : stored.toString();
    if (!IsHexText(result.stored)) {
        result.text = result.stored;
        return result;
    }
    QByteArray bytes = result.stored.toLatin1();
    bytes = QByteArray::fromHex(bytes);
    (void)MARC4DecryptStream(bytes, keyText);
    if (!IsTypedText(bytes, result.text)) {
        result.readable = false;
        result.text = AnamneseUnreadableNotice();
    }
    return result;
}

AnamneseText LoadAnamnese(const SessionContext& context, const QString& kundenId)
{
    const QVariant stored = context.connection().scalar(
        QStringLiteral("SELECT Anamnese FROM tab_kunden_details WHERE 1 AND Kunden_ID = ") + sqlfString(kundenId) +
        QStringLiteral(" AND StandortID = ") + sqlfInteger(context.standort));
    return DecodeAnamnese(stored, AnamneseKeyText());
}

bool SaveAnamnese(const SessionContext& context, const QString& kundenId, const QString& text,
                  const AnamneseText& loaded)
{
    // Unreadable text is refused before anything is encrypted; otherwise the notice shown in its
    // place could be stored over the original value.
    if (!loaded.readable || text == loaded.text)
        return false;
    const QString scrambled = EncryptString(text, AnamneseKeyText(), true);
    DbConnection& db = context.connection();
    Transaction transaction(db);
    // The row must exist before the update, which would otherwise match nothing and lose the text.
    // Both statements share one transaction.
    if (loaded.rowMissing)
        db.execute(SqlKundeDetailsRow(context, kundenId, context.standort));
    db.execute(QStringLiteral("update tab_kunden_details set\r\n") + QStringLiteral("Anamnese = ") +
               sqlfString(scrambled) + QStringLiteral("\r\nwhere 1\r\n") + QStringLiteral("AND Kunden_ID = ") +
               sqlfString(kundenId) + QStringLiteral(" AND StandortID = ") + sqlfInteger(context.standort));
    transaction.commit();
    return true;
}
