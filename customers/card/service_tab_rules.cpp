/*
 * Answers from kind, form version, id prefix or tab count what the card's tabs may open, which
 * texts they carry and which tab follows a closed one. The functions keep no state and can be
 * asked in any order. Only the kind checks come from elsewhere, from the shared prescription
 * kinds.
 */
#include "customers/card/service_tab_rules.h"

#include <algorithm>

#include "data/domain/prescription_kinds.h"

RkvTarget RkvTargetOf(const QString& rkvId)
{
    // An id shorter than two characters is compared as a whole and so matches no two-letter
    // prefix. KindOfRezeptId yields 0 for a prefix without a kind, which lets the contract check
    // follow.
    const QString prefix = rkvId.left(2);
    if (const int kind = KindOfRezeptId(prefix))
        return {RkvTarget::Rezept, kind};
    if (prefix == QLatin1String("VG"))
        return {RkvTarget::Vertrag, 0};
    return {};
}

bool HasEditorFormVersion(int rezeptArtId, int formVersion)
{
    // Kind 1 with version 2 has an editor, kind 1 with version 0 has none; kind 3 needs exactly
    // version 0.
    if (IsRehaKind(rezeptArtId))
        return formVersion == 1 || formVersion == 2;
    return IsTherapyKind(rezeptArtId) && formVersion == 0;
}

QString UnknownFormVersionText(const QString& rezeptId, int formVersion)
{
    // Both values are filled in by one arg call, so a percent sign in the id is not taken for a
    // placeholder. Versions of 0 or below read "keine".
    return QStringLiteral("Das Rezept %1 kann nicht geöffnet werden:\n\rseine Formularversion (%2) ist unbekannt, "
                          "es gibt dafür keine Eingabemaske.")
        .arg(rezeptId, formVersion > 0 ? QString::number(formVersion) : QStringLiteral("keine"));
}

RezeptTabTexts RezeptTabTextsFor(int rezeptArtId)
{
    switch (rezeptArtId) {
    case 1:
        return {QStringLiteral("Antrag auf Kostenübernahme"), QString(), QStringLiteral("Reharezept - ")};
    case 2:
        return {QStringLiteral("Antrag auf Kostenübernahme"), QString(), QStringLiteral("Funktionstraining - ")};
    case 3:
        return {QStringLiteral("Heilmittelverordnung 13"),
                QStringLiteral("Maßnahmen der Physikalischen Therapie/\n\rPodologischen Therapie"),
                QStringLiteral("Physiorezept - ")};
    case 5:
        return {QStringLiteral("Heilmittelverordnung 18"), QStringLiteral("Maßnahmen der Ergotherapie"),
                QStringLiteral("Ergorezept - ")};
    // Other kinds, 4 for example, get three empty texts.
    default:
        return {};
    }
}

bool AppliesNewRezeptDefaults(int rezeptArtId, int formVersion)
{
    return !IsRehaKind(rezeptArtId) || formVersion == 1;
}

int TabIndexAfterClosing(int closedIndex, int countAfter)
{
    // With two tabs left, index 0 is the overview and 1 the remaining frame. Otherwise, closing
    // tab 4 with four left gives min(4, 3) = 3, and closing tab 1 with one left gives 0, the
    // overview.
    if (countAfter == 2)
        return 1;
    return std::max(0, std::min(closedIndex, countAfter - 1));
}

QString KassenDatenFrage(const QString& kassenname, const QString& kassennummer)
{
    return QStringLiteral("Sollen die Krankenkassendaten:\n\rKasse: ") + kassenname + QStringLiteral("\n\r") +
           QStringLiteral("Kassennummer: ") + kassennummer + QStringLiteral("\n\r") +
           QStringLiteral("in das Rezept übernommen werden?");
}
