/*
 * Holds the small queries on a customer's check-in data: which services are ticked, which entry
 * has a given id, how the message lines read. Some messages are stored as short codes and turned
 * into sentences when shown, so their wording follows the customer's current state. Entries and
 * services are owned by the customer object, and the pointers returned here live no longer than it
 * does.
 */
#include "attendance/checkin/checkin_model.h"

#include <algorithm>

#include "data/session/global_lookup.h"

namespace {
constexpr QChar kCodeMark(7);
} // namespace

QString CheckInCodeLine(int code)
{
    // Code 1 becomes the mark and "0001". LineText accepts exactly these five characters, so codes
    // must stay within 0 to 9999.
    return kCodeMark + QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0'));
}

int SqlDayOfWeek(const QDate& date)
{
    // Qt counts Monday 1 to Sunday 7: Sunday gives 7 % 7 + 1 = 1, Saturday 6 % 7 + 1 = 7. An
    // invalid date gives 0, which matches no weekday.
    return date.isValid() ? date.dayOfWeek() % 7 + 1 : 0;
}

TLeistung2* TRezept::FirstPrescriptionService() const
{
    for (const auto& service : Services) {
        if (service->IsPrescriptionService)
            return service.get();
    }
    return nullptr;
}

int TRezept::SelectedBits(bool prescriptionPart) const
{
    int bits = 0;
    for (const auto& service : Services) {
        // Ticked services 1 and 3 give 2 | 8 = 10. Passing false collects the services that did
        // not come from a prescription.
        if (service->Selected && service->IsPrescriptionService == prescriptionPart)
            bits |= service->Bit();
    }
    return bits;
}

int TRezept::SelectedBits() const
{
    int bits = 0;
    for (const auto& service : Services) {
        if (service->Selected)
            bits |= service->Bit();
    }
    return bits;
}

bool TRezept::AnySelected() const
{
    return std::any_of(Services.begin(), Services.end(), [](const auto& service) { return service->Selected; });
}

TKunde::TKunde(const QString& customerNo, int location, const QDateTime& checkInTime)
    : CustomerNo(customerNo), LocationText(QString::number(location)), CheckInTime(checkInTime)
{
}

void TKunde::SetSalutation(int anredeId)
{
    Anrede_ID = anredeId;
    // The three forms must end in a blank of their own, because sentences are appended to them
    // directly.
    AnredeSubject = TDM_GlobalLookup::SalutationText(anredeId, 0);
    AnredePronoun = TDM_GlobalLookup::SalutationText(anredeId, 1);
    AnredeObject = TDM_GlobalLookup::SalutationText(anredeId, 2);
}

void TKunde::RemoveCode(int code)
{
    const QString line = CheckInCodeLine(code);
    // Removes every copy of the line and does nothing if there is none.
    std::erase_if(Messages, [&line](const auto& message) { return message.first == line; });
}

QString TKunde::LineText(const QString& line) const
{
    if (line.size() != 5 || line.front() != kCodeMark)
        return line;
    bool number = false;
    const int code = line.mid(1).toInt(&number);
    // An unknown code is shown as an internal error, so the raw mark never reaches the desk.
    if (!number || code != kCodeAlreadyCheckedIn)
        return QStringLiteral("Interner Fehler");
    QString text = AnredeSubject + QStringLiteral("wurde heute schon eingecheckt!");
    // Once the repeat is confirmed, the same stored line shrinks to its first sentence.
    if (!RepeatConfirmed)
        text += QStringLiteral(" Bestätigen Sie bitte, dass ") + AnredePronoun +
                QStringLiteral("nochmals Leistungen bekommt oder entfernen Sie ") + AnredeObject +
                QStringLiteral("aus der Meldungsliste!");
    return text;
}

CheckInLines TKunde::ShownLines() const
{
    CheckInLines lines;
    lines.reserve(Messages.size());
    for (const auto& [text, priority] : Messages)
        lines.emplace_back(LineText(text), priority);
    return lines;
}

TRezept* TKunde::Entry(const QString& rezeptId) const
{
    for (const auto& entry : Entries) {
        if (entry->Rezept_ID == rezeptId)
            return entry.get();
    }
    return nullptr;
}

int TKunde::CoursesToday() const
{
    return static_cast<int>(
        std::count_if(Courses.begin(), Courses.end(), [](const auto& course) { return course->IsToday; }));
}
