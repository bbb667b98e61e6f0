/*
 * Turns the numeric codes of the check into severities and German texts and keeps the raised
 * errors grouped by category. The list finds or creates the category and the category owns its
 * errors; severity and wording are looked up by code on each request, so an error stores only its
 * code, its argument and the ignored mark. Whether billing may go on rests on the count of open
 * errors, summed from the errors through the categories to the list.
 */
#include "billing/check/check_errors.h"

#include <array>

namespace {

// The place in the table is the code, so an entry inserted or removed in the middle would shift
// the meaning of each code after it.
struct ErrorDefinition {
    int severity;
    const char* text;
};

// By code 0..33.
constexpr std::array<ErrorDefinition, 34> kErrorDefinitions = {{
    {0, "<none>"},
    {3, "Keine aktiven Versichertendaten hinterlegt"},
    {3, "Der Patientenname enthält Zeichen, die die DMRZ-Datei (Windows-1252) nicht aufnehmen kann: %s"},
    {3, "Der Kostenträger wurde nicht gefunden"},
    {1, "Die Versichertendaten sind abgelaufen %s"},
    {3, "Der Versichertenstatus ist ungültig"},
    {3, "Die Statusergänzung ist ungültig"},
    {2, "Die Versichertennummer ist ungültig"},
    {2, "Der Patientenname ist nicht gültig"},
    {2, "Der Patientenname enthält Sonderzeichen"},
    {3, "Das Geburtsdatum ist ungültig"},
    {3, "Die Anschrift ist ungültig"},
    {1, "Die Kasse des Patienten rechnet nicht elektronisch ab"},
    {3, "Die Vertragsarztnummer ist ungültig"},
    {2, "Die Betriebsstättennummer ist ungültig"},
    {2, "Zu viele Besuche in KW %S"},
    {2, "Mehrere TN am %S"},
    {2, "Besuche vor dem Genehmigungsdatum"},
    {2, "Besuche vor dem Ausstellungsdatum"},
    {3, "Besuche vor dem Geburtsdatum"},
    {2, "%S Besuche nach \"längstens bis\""},
    {2, "Mehr Besuche als genehmigt"},
    {2, "Das Genehmigungsdatum liegt vor dem Ausstellungsdatum"},
    {2, "Durchführung pro Woche fehlt"},
    {3, "Das Ausstellungsdatum liegt vor dem Geburtsdatum"},
    {3, "Das Ausstellungsdatum ist ungültig"},
    {3, "Das Genehmigungsdatum ist ungültig"},
    {3, "Die IK-Nummer fehlt"},
    {3, "Kein Heilmittel ausgewählt"},
    {3, "Kein Heilmittelkatalog ausgewählt"},
    {3, "Keine Heilmittelposition ausgewählt"},
    {2, "Anzahl Übungseinheiten fehlt in Kostenübernahme"},
    {2, "Angabe zu genehmigten Monaten fehlt in Kostenübernahme"},
    {3, "Ein Feld enthält Zeichen, die die Abrechnungsdateien (DMRZ: Windows-1252, eDl: XML) nicht aufnehmen "
        "können: %s"},
}};

} // namespace

int CheckArErrorSeverity(int code)
{
    // A code outside the table gets severity 0, and so an error with such a code never counts as
    // open.
    return code >= 0 && code < static_cast<int>(kErrorDefinitions.size()) ? kErrorDefinitions[code].severity : 0;
}

QString CheckArErrorText(int code)
{
    return code >= 0 && code < static_cast<int>(kErrorDefinitions.size())
               ? QString::fromUtf8(kErrorDefinitions[code].text)
               : QString();
}

QString CheckArCategoryCaption(int category)
{
    switch (category) {
    case ccInsured:
        return QStringLiteral("Versichertendaten");
    case ccDoctor:
        return QStringLiteral("Arztdaten");
    case ccVisits:
        return QStringLiteral("Anwesenheit/ Besuche");
    case ccPrescription:
        return QStringLiteral("Verordnung");
    case ccToDo:
        return QStringLiteral("ToDo");
    default:
        return {};
    }
}

// ---------------------------------------------------------------- TCheckArError

TCheckArError::TCheckArError(int code, const QString& argument) : m_code(code), m_argument(argument) {}

QString TCheckArError::Text() const
{
    // Code 20 with the argument "3" reads "3 Besuche nach ..."; a text without a placeholder drops
    // the argument. Returning after the first replacement keeps a "%S" inside the argument itself
    // from being replaced.
    QString text = CheckArErrorText(m_code);
    // "%s" and "%S" both take the one argument.
    for (const QLatin1String placeholder : {QLatin1String("%s"), QLatin1String("%S")}) {
        const qsizetype at = text.indexOf(placeholder);
        if (at >= 0)
            return text.replace(at, 2, m_argument);
    }
    return text;
}

// ---------------------------------------------------------------- TCheckArErrorCategory

TCheckArError& TCheckArErrorCategory::Add(int code, const QString& argument)
{
    // Each error has its own heap object, so its address stays the same while the vector grows;
    // the errors dialog keeps such addresses in its grid cells.
    m_errors.push_back(std::make_unique<TCheckArError>(code, argument));
    return *m_errors.back();
}

int TCheckArErrorCategory::CountErrors() const
{
    int open = 0;
    for (const auto& error : m_errors)
        open += error->Open() ? 1 : 0;
    return open;
}

// ---------------------------------------------------------------- TCheckArErrorList

void TCheckArErrorList::AddError(int category, int code, const QString& argument)
{
    // Checked before GetCategory, which would otherwise append an empty category for number 0.
    if (category == 0 || code == 0)
        return;
    // Notices are ticked as ignored when the list is filled, so that they still show.
    GetCategory(category).Add(code, argument);
}

bool TCheckArErrorList::HasError(int code) const
{
    // Ignored errors count here too: the question is whether the code was raised, not whether it
    // is still open.
    for (const auto& category : m_categories) {
        for (int i = 0; i < category->ErrorCount(); ++i) {
            if (category->Error(i).Code() == code)
                return true;
        }
    }
    return false;
}

int TCheckArErrorList::CountOpenErrors() const
{
    int open = 0;
    for (const auto& category : m_categories)
        open += category->CountErrors();
    return open;
}

TCheckArErrorCategory& TCheckArErrorList::GetCategory(int number)
{
    // A linear search keeps the categories in the order of their first use, which is also the
    // order in which the dialog lists them.
    for (const auto& category : m_categories) {
        if (category->Number() == number)
            return *category;
    }
    m_categories.push_back(std::make_unique<TCheckArErrorCategory>(number));
    return *m_categories.back();
}
