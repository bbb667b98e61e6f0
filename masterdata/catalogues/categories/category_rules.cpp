/*
 * Checks a category entry without touching the database or the screen: CategoryFieldProblems
 * covers the entry itself, CategoryParentProblem its predecessor.
 */
#include "masterdata/catalogues/categories/category_rules.h"

namespace {
constexpr int kMinTkLength = 5;
} // namespace

QStringList CategoryFieldProblems(const CategoryEntry& entry)
{
    QStringList problems;
    if (entry.bezeichnung.trimmed().isEmpty())
        problems << QStringLiteral("Bezeichnung");
    // Length counts without outer blanks: " 1234 " has four characters and is refused, "12345"
    // passes.
    const QString tk = entry.tk.trimmed();
    if (tk.isEmpty())
        problems << QStringLiteral("Tarifkennzeichen");
    else if (tk.size() < kMinTkLength)
        problems << QStringLiteral("Tarifkennzeichen ist ungültig!");
    if (!entry.gueltigAb.isValid())
        problems << QStringLiteral("Gültig ab");
    return problems;
}

QString CategoryParentProblem(const CategoryEntry& entry)
{
    if (!entry.hasParent)
        return {};
    if (entry.parentId.trimmed().isEmpty())
        return QStringLiteral("Wählen Sie einen Vorgängerkatalog aus!");
    // An unknown date on either side is refused like a wrong order. With a predecessor from
    // 01.01.2024, the same day fails and 02.01.2024 passes.
    if (!entry.parentGueltigAb.isValid() || !entry.gueltigAb.isValid() || entry.gueltigAb <= entry.parentGueltigAb)
        return QStringLiteral("Startdatum (Gültig ab) des neuen Kataloges\n\rliegt vor dem Startdatum des bisherigen "
                              "Kataloges!");
    return {};
}
