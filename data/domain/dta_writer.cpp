/*
 * Builds a DTAUS file as one string in memory and writes it to disk at the end. Open() starts the
 * buffer with the A record, AddBooking() appends one C record per booking and adds to the running
 * sums, Finish() closes it with the E record, and SaveToFile() accepts only that finished state.
 * The properties are stored as passed and checked when a record is built. Each record is put
 * together from fields of fixed width and its total length checked before it reaches the buffer.
 */
#include "data/domain/dta_writer.h"

#include <QList>

#include <cstdlib>

#include "data/core/conversions.h"
#include "data/core/user_only_file.h"
#include "data/domain/latin_letters.h"

namespace {

// Holds capitals only, and not the codes "[", "\", "]" and "~": DTAText appends those itself, so a
// "[" typed by a user becomes a blank and cannot be read as "Ä".
const QString kDtaAllowed = QStringLiteral(" $%&*+,-./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

QString Blanks(int n)
{
    return QString(n, u' ');
}

QString Zeros(qint64 value, int width)
{
    // The width is a minimum: 5 at width 3 gives "005", but a value with more digits is not cut
    // and would shift every field behind it. Callers limit the range first.
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// The text as a number of at most `width` digits within [low, high); empty otherwise.
QString DTANumber(const QString& text, int width, qint64 low, qint64 high)
{
    const QString cut = text.trimmed().left(width);
    bool ok = false;
    const qint64 value = cut.toLongLong(&ok);
    // The upper bound is excluded: 89999999 passes as a bank code, 90000000 does not. Text with a
    // blank or letter between the digits fails the conversion.
    if (!ok || value < low || value >= high)
        return {};
    return Zeros(value, width);
}

QString DTAName(const QString& name)
{
    // Both the A and the C record reserve 27 characters for a name.
    return DTAText(name, 27);
}

QString DirectionType(TZorvDevDTADirection direction)
{
    // Goes into the A record; AddBooking() chooses the text key from the same direction, so header
    // and bookings agree.
    return direction == TZorvDevDTADirection::dtaDebitor ? QStringLiteral("GK") : QStringLiteral("LK");
}

} // namespace

// The result has exactly `width` characters whatever the input, even for an empty text. The record
// layouts depend on this, and callers must test for blanks, not for an empty string.
QString DTAText(const QString& text, int width)
{
    // Composed first, so that a letter and its separate mark count as one letter; other Latin
    // letters lose their marks before the text is cut ("é" → "E").
    const QList<uint> zeichen = text.trimmed().normalized(QString::NormalizationForm_C).toUcs4();
    QString out;
    out.reserve(width);
    const auto add = [&out](QChar c) {
        // Capitals come before the lookup, otherwise every lower-case letter would turn into a
        // blank.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
        out += kDtaAllowed.contains(c) ? c : QChar(u' ');
    };
    for (const uint c : zeichen) {
        if (out.size() >= width)
            break;
        // These letters bypass `add`, which would blank their codes as not allowed, and are taken
        // before the general replacement, so that they keep their own code.
        switch (c) {
        case U'Ä':
        case U'ä':
            out += u'[';
            continue;
        case U'Ö':
        case U'ö':
            out += u'\\';
            continue;
        case U'Ü':
        case U'ü':
            out += u']';
            continue;
        case U'ß':
            out += u'~';
            continue;
        default:
            break;
        }
        if (c < 0x80) {
            add(QChar(char16_t(c)));
            continue;
        }
        // A character without a plain form takes one blank, so the words around it stay apart.
        for (const QChar letter : PlainLatinLetters(char32_t(c)).value_or(QStringLiteral(" ")))
            add(letter);
    }
    // A replacement of several letters can run past the width, as the loop checks it only between
    // source characters; the cut removes the excess.
    return out.left(width).leftJustified(width, u' ');
}

QString DTABankCode(const QString& text)
{
    return DTANumber(text, 8, 10000000, 90000000);
}

QString DTAAccountCode(const QString& text)
{
    return DTANumber(text, 10, 1, 10000000000LL);
}

void TZorvDevDTAWriter::setDTADirection(TZorvDevDTADirection direction)
{
    // Once Open() has written the A record, a new value would make the C records contradict it. An
    // ignored change sets no error; this holds for all the setters.
    if (m_state == dsClosed)
        m_direction = direction;
}

void TZorvDevDTAWriter::setMyAccountCode(const QString& code)
{
    if (m_state == dsClosed)
        m_myAccountCode = code;
}

void TZorvDevDTAWriter::setMyAccountName(const QString& name)
{
    if (m_state == dsClosed)
        m_myAccountName = name;
}

void TZorvDevDTAWriter::setMyBankCode(const QString& code)
{
    if (m_state == dsClosed)
        m_myBankCode = code;
}

void TZorvDevDTAWriter::setMyExecuteDate(const QDate& date)
{
    // The date is measured against the current day in Open(), not here.
    if (m_state == dsClosed)
        m_myExecuteDate = date;
}

void TZorvDevDTAWriter::setMyReference(qint64 reference)
{
    if (m_state == dsClosed)
        m_myReference = reference;
}

// Changes the message only; state, sums and buffer stay, so a caller can correct the input and try
// again.
bool TZorvDevDTAWriter::fail(const QString& message)
{
    m_lastError = message;
    return false;
}

// The only way from open or finished back to closed, and so needed before a property can change or
// a second file can begin.
void TZorvDevDTAWriter::Clear()
{
    m_state = dsClosed;
    m_count = 0;
    m_sumKonten = 0;
    m_sumBlz = 0;
    m_sumBetraege = 0;
    m_buffer.clear();
    m_lastError.clear();
}

bool TZorvDevDTAWriter::Open()
{
    if (m_state == dsOpen)
        return true;
    if (m_state == dsFinished)
        return fail(QStringLiteral("Aktueller Vorgang kann nicht erneut geöffnet werden."));
    const QString bank = DTABankCode(m_myBankCode);
    if (bank.isEmpty())
        return fail(QStringLiteral("Eigene Bankleitzahl ungültig"));
    if (IsBlank(DTAName(m_myAccountName)))
        return fail(QStringLiteral("Eigener Name ungültig"));
    const QString account = DTAAccountCode(m_myAccountCode);
    if (account.isEmpty())
        return fail(QStringLiteral("Eigene Kontonummer ungültig"));
    // Read once, so that the date check and the A record use the same day even around midnight.
    const QDate today = this->today();
    QString execute = Blanks(8);
    if (m_myExecuteDate.isValid()) {
        // Today and the 14 days after it are accepted: on 1 June, 15 June passes and 16 June is
        // refused.
        if (m_myExecuteDate < today || m_myExecuteDate >= today.addDays(15))
            return fail(QStringLiteral("Ausführungsdatum ungültig"));
        execute = m_myExecuteDate.toString(QStringLiteral("ddMMyyyy"));
    }
    // The reference keeps its last ten digits without sign: 12345678901 becomes 2345678901.
    const QString record = QStringLiteral("0128A") + DirectionType(m_direction) + bank + QStringLiteral("00000000") +
                           DTAName(m_myAccountName) + today.toString(QStringLiteral("ddMMyy")) + Blanks(4) + account +
                           Zeros(std::abs(m_myReference) % 10000000000, 10) + Blanks(15) + execute + Blanks(24) + u'1';
    if (record.size() != 128)
        return fail(QStringLiteral("Format-Fehler in Datensatz A:\n\"%1\"").arg(record));
    m_buffer = record;
    m_state = dsOpen;
    m_lastError.clear();
    return true;
}

bool TZorvDevDTAWriter::AddBooking(const QString& blz, const QString& kto, int keySelector, const QString& purpose,
                                   qint32 cents, const QString& name)
{
    if (m_state != dsOpen)
        return fail(QStringLiteral("Hinzufügen von Datensätzen nicht möglich"));
    if (m_count + 1 > 99999)
        return fail(QStringLiteral("Zu viele Datensätze"));
    // Nothing is added before every field has passed, so a refused booking leaves count and sums.
    const QString bank = DTABankCode(blz);
    if (bank.isEmpty())
        return fail(QStringLiteral("Ungültige Bankleitzahl"));
    const QString account = DTAAccountCode(kto);
    if (account.isEmpty())
        return fail(QStringLiteral("Ungültige Kontonummer"));
    // The key selector matters for dtaCreditor only; there any value other than 1 gives "05000".
    QString textKey = QStringLiteral("51000");
    if (m_direction == TZorvDevDTADirection::dtaCreditor)
        textKey = keySelector == 1 ? QStringLiteral("04000") : QStringLiteral("05000");
    // Formatted again from the properties, which cannot have changed since Open(), so the booking
    // names the same account as the A record.
    const QString ownBank = DTABankCode(m_myBankCode);
    if (ownBank.isEmpty())
        return fail(QStringLiteral("Ungültige eigene Bankleitzahl"));
    const QString ownAccount = DTAAccountCode(m_myAccountCode);
    if (ownAccount.isEmpty())
        return fail(QStringLiteral("Ungültige eigene Kontonummer"));
    // The largest qint32 has ten digits and so fits the eleven-digit amount field.
    if (cents < 1)
        return fail(QStringLiteral("Ungültiger Betrag"));
    const QString recipient = DTAName(name);
    if (IsBlank(recipient))
        return fail(QStringLiteral("Ungültiger Name"));
    const QString own = DTAName(m_myAccountName);
    if (IsBlank(own))
        return fail(QStringLiteral("Ungültiger eigener Name"));
    // 81 is three lines of 27; the padding guarantees that each part below has its full width.
    const QString text = DTAText(purpose, 81);
    const QString line1 = text.mid(0, 27);
    const QString line2 = text.mid(27, 27);
    const QString line3 = text.mid(54, 27);
    int extensions = 0;
    // The third line is tested first: if only the second is blank, both extensions are still
    // written, so that the third keeps its place. 40 letters need one extension, 60 need two.
    if (!IsBlank(line3))
        extensions = 2;
    else if (!IsBlank(line2))
        extensions = 1;
    // States the used length, not the 256 characters written: 187 up to and including the
    // extension count, plus 29 ("02" and 27 characters) for each extension, so 0187, 0216 or 0245.
    const QString length = QStringLiteral("%1").arg(187 + 29 * extensions, 4, 10, QLatin1Char('0'));
    const QString extension1 = extensions >= 1 ? QStringLiteral("02") + line2 : Blanks(29);
    const QString extension2 = extensions >= 2 ? QStringLiteral("02") + line3 : Blanks(29);
    const QString record = length + u'C' + QStringLiteral("00000000") + bank + account +
                           QStringLiteral("0000000000000") + textKey + u' ' + QStringLiteral("00000000000") + ownBank +
                           ownAccount + Zeros(cents, 11) + Blanks(3) + recipient + Blanks(8) + own + line1 + u'1' +
                           Blanks(2) + Zeros(extensions, 2) + extension1 + extension2 + Blanks(11);
    if (record.size() != 256)
        return fail(QStringLiteral("Format-Fehler in Datensatz C:\n\"%1\"").arg(record));
    m_count += 1;
    // The sums add the recipient's codes as they stand in the record, because the E record repeats
    // them as check sums.
    m_sumBlz += bank.toLongLong();
    m_sumKonten += account.toLongLong();
    m_sumBetraege += cents;
    m_buffer += record;
    m_lastError.clear();
    return true;
}

bool TZorvDevDTAWriter::Finish()
{
    // A second call must not append another E record.
    if (m_state == dsFinished)
        return true;
    if (m_state == dsClosed)
        return fail(QStringLiteral("Kein aktiver Vorgang vorhanden"));
    if (m_count == 0)
        return fail(QStringLiteral("Keine Buchungen vorhanden"));
    if (m_count > 9999999)
        return fail(QStringLiteral("Zu viele Buchungen"));
    // The upper limits of the three sums match their 17, 17 and 13 digits in the E record.
    // Bookings cannot be taken out again, so after a sum has grown too large only Clear() helps.
    if (m_sumKonten < 1 || m_sumKonten >= 100000000000000000LL)
        return fail(QStringLiteral("Fehler bei Erstellen der Prüfsumme Kontonummern"));
    if (m_sumBlz < 10000000 || m_sumBlz >= 100000000000000000LL)
        return fail(QStringLiteral("Fehler bei Erstellen der Prüfsumme Bankleitzahlen"));
    if (m_sumBetraege < 1 || m_sumBetraege >= 10000000000000LL)
        return fail(QStringLiteral("Fehler bei Erstellen der Prüfsumme Beträge"));
    const QString record = QStringLiteral("0128E") + Blanks(5) + Zeros(m_count, 7) + QStringLiteral("0000000000000") +
                           Zeros(m_sumKonten, 17) + Zeros(m_sumBlz, 17) + Zeros(m_sumBetraege, 13) + Blanks(51);
    if (record.size() != 128)
        return fail(QStringLiteral("Format-Fehler in Datensatz E:\n\"%1\"").arg(record));
    m_buffer += record;
    // From here AddBooking() refuses, as nothing may follow the E record.
    m_state = dsFinished;
    m_lastError.clear();
    return true;
}

bool TZorvDevDTAWriter::SaveToFile(const QString& fileName)
{
    // Saving does not change the state, so a finished buffer can be written again after a failure
    // or under another name.
    if (m_state == dsClosed)
        return fail(QStringLiteral("Kein Vorgang geöffnet"));
    if (m_state == dsOpen)
        return fail(QStringLiteral("Aktueller Vorgang ist nicht finalisiert"));
    // The buffer holds DTAUS characters only, which Latin-1 writes one byte each.
    // Bank data: the file is its user's only.
    QString error;
    if (!WriteUserOnlyFile(fileName, m_buffer.toLatin1(), &error))
        return fail(error);
    m_lastError.clear();
    return true;
}
