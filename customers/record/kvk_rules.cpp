/*
 * Checks and converts the text values of an insurance card and decides what a card just read does
 * to the customer's stored row. DecideKvkRead compares insurer and number first and asks
 * KVKCardDiffers only when both match; CopyKvkCardToRow writes the values into a row its caller
 * has already put into edit or insert state. Nothing is kept between calls, and no function here
 * posts the row.
 */
#include "customers/record/kvk_rules.h"

#include "components/cardreader/card_records.h"
#include "data/core/conversions.h"
#include "data/dataset/dataset.h"

namespace {

QString Trimmed(const Dataset& row, const char* field)
{
    return row.fieldByName(QLatin1String(field)).asString().trimmed();
}

} // namespace

bool IsKVKValid(const QString& gueltigkeit, const QDate& serverDate)
{
    const QString text = gueltigkeit.trimmed();
    if (text.isEmpty())
        return true;
    const int month = text.left(2).toInt();
    int year = text.mid(2, 2).toInt();
    year += year < 70 ? 2000 : 1900;
    // Adding the month number to 1 January lands on the first day after the card's month: "1229"
    // gives 1 January 2029 plus 12 months, so 1 January 2030, and 31 December 2029 still passes
    // the strict comparison.
    const QDate firstOfNextMonth = QDate(year, 1, 1).addMonths(month);
    return serverDate < firstOfNextMonth;
}

bool IsKVKValidityText(const QString& gueltigkeit)
{
    // The text is measured as it comes, so a caller with padded text trims it first, as
    // KVKValidityShown does.
    if (gueltigkeit.size() != 4)
        return false;
    bool ok = false;
    // The whole text has to be a number; "12a9" would otherwise pass on its month alone.
    const int value = gueltigkeit.toInt(&ok);
    if (!ok || value == 0)
        return false;
    const int month = gueltigkeit.left(2).toInt(&ok);
    return ok && month >= 1 && month <= 12;
}

QString KVKValidityShown(const QString& gueltigkeit)
{
    const QString text = gueltigkeit.trimmed();
    if (!IsKVKValidityText(text))
        return gueltigkeit;
    return MonthYearToEndOfMonth(text).toString(QStringLiteral("MM/yyyy"));
}

QDate KVKBirthDate(const QString& geburtsdatum)
{
    const QString text = geburtsdatum.trimmed();
    if (text.size() != 8)
        return {};
    for (const QChar c : text) {
        if (!c.isDigit())
            return {};
    }
    // The digit test does not know the calendar: "31021980" gets this far, and QDate turns it into
    // an invalid date.
    return QDate(text.mid(4, 4).toInt(), text.mid(2, 2).toInt(), text.left(2).toInt());
}

bool IsKVKBirthDateText(const QString& geburtsdatum)
{
    // The raw size is tested because KVKBirthDate trims: " 31121980" has nine characters and is
    // refused here, although it converts there.
    return geburtsdatum.size() == 8 && KVKBirthDate(geburtsdatum).isValid();
}

QString KVKBirthDateMessage(const QString& entered)
{
    return QLatin1Char('"') + entered + QStringLiteral("\" ist ein ungültiger Wert für Geburtsdatum!\n\r") +
           QStringLiteral("\n\r") + QStringLiteral("Der Eingabewert für Geburtsdatum muss KV-Karten spezifisch,\n\r") +
           QStringLiteral("also im Format \"DDMMYYYY\" ohne Trenn- und Leerzeichen sein!\n\r") +
           QStringLiteral("\n\r") + QStringLiteral("Formatbeschreibung:") + QStringLiteral("\n\r") +
           QStringLiteral("DD = Tag zweistellig (mit führender 0)") + QStringLiteral("\n\r") +
           QStringLiteral("MM = Monat zweistellig (mit führender 0)") + QStringLiteral("\n\r") +
           QStringLiteral("YYYY = Vierstellige Jahreszahl");
}

bool KVKCardDiffers(const TZorvDevCTAPI_KVK& card, const Dataset& current)
{
    const std::pair<const QString*, const char*> pairs[] = {
        {&card.Familienname, "Familienname"},
        {&card.Vorname, "Vorname"},
        {&card.Strasse, "Strasse"},
        {&card.Ort, "Ortsname"},
        {&card.GueltigBis, "Gueltigkeit"},
        {&card.Status, "Versichertenstatus"},
        {&card.Statusergaenzung, "Statusergaenzung"},
    };
    for (const auto& [value, field] : pairs) {
        // Both sides are trimmed, so padding alone does not count as a change.
        if (value->trimmed() != Trimmed(current, field))
            return true;
    }
    return false;
}

KvkReadDecision DecideKvkRead(const TZorvDevCTAPI_KVK& card, const Dataset* current)
{
    if (!current || !current->active() || current->isEmpty())
        return KvkReadDecision::AskAppend;
    if (card.Kassennummer.trimmed() != Trimmed(*current, "KK_Nummer") ||
        card.Versichertennummer.trimmed() != Trimmed(*current, "VersichertenNr"))
        return KvkReadDecision::AskAppend;
    return KVKCardDiffers(card, *current) ? KvkReadDecision::UpdateInPlace : KvkReadDecision::NoUpdate;
}

void CopyKvkCardToRow(const TZorvDevCTAPI_KVK& card, Dataset& row, bool withTitleAndAffix)
{
    auto set = [&row](const char* field, const QString& value) {
        Field& f = row.fieldByName(QLatin1String(field));
        // A field with a size takes only that many leading characters, and a size of 0 sets no
        // limit: with size 5, "ABCDEFG" is stored as "ABCDE".
        f.setValue(f.size() > 0 ? value.left(f.size()) : value);
    };
    set("KK_Nummer", card.Kassennummer);
    set("VersichertenNr", card.Versichertennummer);
    set("Familienname", card.Familienname);
    set("Vorname", card.Vorname);
    // Without the flag these three fields keep what the row already holds.
    if (withTitleAndAffix) {
        set("Titel", card.Titel);
        set("Namenszusatz", card.Namenszusatz);
        set("WohnsitzlaenderCode", card.Laendercode);
    }
    set("Geburtsdatum", card.Geburtsdatum);
    set("Strasse", card.Strasse);
    set("Ortsname", card.Ort);
    set("PLZ", card.PLZ);
    set("Versichertenstatus", card.Status);
    set("Statusergaenzung", card.Statusergaenzung);
    set("Gueltigkeit", card.GueltigBis);
}
