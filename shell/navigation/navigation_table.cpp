/*
 * Holds the fixed tables behind the main window's navigation and hands them out as read-only
 * spans. The group rows lay out the two trees, the entry rows hang commands below a group, and the
 * opener rows say which frame an action shows. An entry and its opener are joined by the action
 * name alone, compared as text. Code VOA, for example, names
 * Action_Load_Frame_AbrechnungVerordnungen; the opener of that name leads to
 * FRAME_Verordnungsabrechnungen and opens its list while ADOQuery_RezepteAR is closed. The tables
 * are constants, so no call has to come before another.
 */
#include "shell/navigation/navigation_table.h"

#include <cstring>

namespace {
using enum NavGroup;

// The four groups flagged true hang below Verwaltung and stand after it, so code that goes through
// the rows in order meets the parent before its children; keep that order when adding groups.
// Verwaltung and Controlling are named as parent by no row of kEntries: Verwaltung gets its
// content through the sub-groups. A new NavGroup value needs a row here before an entry can use it
// as parent.
constexpr NavigationRoot kRoots[] = {
    {Kunden, "Kunden", NavTree::Navigation, false},
    {Kursverwaltung, "Kursverwaltung", NavTree::Navigation, false},
    {Dokumente, "Dokumente", NavTree::Navigation, false},
    {Aerzte, "Ärzte", NavTree::Navigation, false},
    {Krankenkassen, "Krankenkassen", NavTree::Navigation, false},
    {Verwaltung, "Verwaltung", NavTree::Navigation, false},
    {Controlling, "Controlling", NavTree::Navigation, false},
    {Mitarbeiter, "Mitarbeiter", NavTree::Navigation, true},
    {Heilmittelkatalog, "Heilmittelkatalog (HMK)", NavTree::Navigation, true},
    {Verordnungen, "Verordnungen", NavTree::Navigation, true},
    {Vertraege, "Verträge", NavTree::Navigation, true},
    {Benutzer, "Benutzer", NavTree::Administration, false},
    {Standorte, "Standorte", NavTree::Administration, false},
    {Etiketten, "Etiketten", NavTree::Administration, false},
};

// Short forms for the offer column. Rows with G belong to groups of the navigation tree; the HRK
// row there spells its offer out because it depends on the billing management right instead.
constexpr NavOffer G = NavOffer::GroupRights;
// Every entry below Benutzer, Standorte and Etiketten carries this offer, so for a user who is not
// offered administrator entries the whole administration tree is left without entries.
constexpr NavOffer A = NavOffer::Administrators;

// In registration order, which is the order of the nodes within a group.
constexpr NavigationEntry kEntries[] = {
    {"KDU", "Kundenübersicht", "Action_Load_Kundenuebersicht", Kunden, G},
    {"KDN", "Neuen Kunden erfassen", "Action_New_Kunde", Kunden, G},
    {"KDL", "Leistungsübersicht", "Action_Show_FRAME_Leistungsuebersicht", Kunden, G},
    {"AEU", "Ärzteübersicht", "Action_ShowPhysicianList", Aerzte, G},
    {"AEN", "Neuen Arzt erfassen", "Action_New_Arzt", Aerzte, G},
    {"KAU", "Übersicht Krankenkassen", "Action_ShowInsuranceOverview", Krankenkassen, G},
    {"KUN", "Kursplanung", "Action_ShowKursplan", Kursverwaltung, G},
    {"KUA", "Kursanwesenheit", "Action_Show_Frame_KursAnwesenheit", Kursverwaltung, G},
    {"KUS", "Kursstatistik", "Action_Show_Frame_Kursstatistik", Kursverwaltung, G},
    {"DKU", "Übersicht Dokumente", "Action_Show_Frame_Dokumentenuebersicht", Dokumente, G},
    {"HRK", "HMK - Reha / Funktion", "Action_Show_Frame_HMK_Reha_Fkt", Heilmittelkatalog,
     NavOffer::Abrechnungsmanagement},
    {"VOU", "Übersicht Verordnungen", "Action_Show_FRAME_VERORDNUNGEN", Verordnungen, G},
    {"ABA", "Automatische Bereitstellung von Verordnungen", "Action_LoadFrame_AutoBreitstellungAR", Verordnungen, G},
    {"VOA", "Abrechnung von Verordnungen", "Action_Load_Frame_AbrechnungVerordnungen", Verordnungen, G},
    {"BAR", "Bisherige Abrechnungen", "Action_Load_Frame_VerordnungenRechnungsnummern", Verordnungen, G},
    {"VOS", "Statistik Verordnungen", "Action_Show_Frame_RezeptStatistik", Verordnungen, G},
    {"MAU", "Übersicht Mitarbeiter", "Action_Show_FRAME_Mitarbeiteruebersicht", Mitarbeiter, G},
    {"MAN", "Neuen Mitarbeiter erfassen", "Action_New_Mitarbeiter", Mitarbeiter, G},
    {"VTU", "Übersicht Verträge", "Action_Show_FRAME_Vertraege", Vertraege, G},
    {"REU", "Rechnungen", "Action_Load_Vertraege_Rechnungen", Vertraege, G},
    {"VMU", "Vertragsmodelle", "Action_Load_Vertragsmodelle", Vertraege, G},
    {"ABU", "Benutzerübersicht", "Action_Show_FRAME_UserList", Benutzer, A},
    {"ABN", "Neuen Benutzer erfassen", "Action_New_User", Benutzer, A},
    {"ASU", "Übersicht Standorte", "Action_Show_FRAME_Standorteliste", Standorte, A},
    {"AET", "Übersicht Etiketten", "Action_Show_Frame_Etiketten", Etiketten, A},
};

using enum AfterOpen;

// The dataset column is filled just where the step after opening works on or tests a dataset, and
// is nullptr elsewhere. A WhenClosed step is skipped when the frame comes up again with its
// dataset still open, so the loaded list stays. Kursanwesenheit carries the name of window 1;
// further windows use this row with another frame name. Both HMK overviews, Controlling and the
// Tagesliste have a row here but no entry, while the four Action_New_ entries have no row.
// Renaming an action means changing it in both tables, as nothing checks the match at compile
// time.
constexpr FrameOpener kOpeners[] = {
    {"Action_Load_Kundenuebersicht", "Kundenübersicht", "FRAME_Kundenuebersicht", "TFRAME_Kundenuebersicht",
     "Kundenübersicht", Nothing, nullptr, true},
    {"Action_Show_FRAME_Leistungsuebersicht", "Leistungsübersicht", "FRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl",
     "TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl", "Leistungsübersicht", Nothing, nullptr, true},
    {"Action_ShowPhysicianList", "Ärzte&liste anzeigen", "FRAME_Aerzte_Uebersicht",
     "TFRAME_Aerzte_Uebersicht_ZorvDevCtrl", "Ärzteliste", Nothing, nullptr, false},
    {"Action_ShowInsuranceOverview", "K&assenübersicht", "FRAME_KKListe_Neu", "TFRAME_KKListe",
     "Liste der Krankenkassen", OpenQuery, "ADOQuery_Liste", true},
    {"Action_ShowKursplan", "Kursplanung", "FRAME_KURSUEBERSICHT", "TFRAME_KURSUEBERSICHT_ZORVDEVCtrl", "Kursplanung",
     ScrollSchedulerWhenNew, nullptr, true},
    {"Action_Show_Frame_KursAnwesenheit", "Kursanwesenheit", "FRAME_Kursanwesenheit_1", "TFRAME_Kursanwesenheit",
     "Kursanwesenheit", Nothing, nullptr, false},
    {"Action_Show_Frame_Kursstatistik", "Kursstatistik", "FRAME_Kursstatistik", "TFRAME_Kursstatistik", "Kursstatistik",
     Nothing, nullptr, false},
    {"Action_Show_Frame_Dokumentenuebersicht", "Dokumentenübersicht anzeigen", "FRAME_Dokumentenuebersicht",
     "TFRAME_Dokumentenuebersicht", "Übersicht der Dokumente", Nothing, nullptr, false},
    {"Action_Show_Frame_HMK_Reha_Fkt", "HMK - Reha Funktion", "FRAME_HMK_REHA_FKT_UDF", "TFRAME_HMK_REHA_FKT_UDF",
     "HMK - Reha / Funktion", SearchWhenClosed, "ADOQuery_HMK_Reha_Fkt", false},
    {"Action_Show_FRAME_HMK_Leistungsuebersicht", "HMK - Leistungsübersicht", "FRAME_Heilmittelkatalog_LKListe",
     "TFRAME_Heilmittelkatalog_LKListe", "HMK - Leistungskataloge", Nothing, nullptr, false},
    {"Action_Show_Frame_HMK_KKLeistungen_Uebersicht", "HMK - Leistungsübersicht der Krankenkassen",
     "FRAME_Heilmittelkatalog_KKListe", "TFRAME_Heilmittelkatalog_KKListe", nullptr, Nothing, nullptr, false},
    {"Action_Show_FRAME_VERORDNUNGEN", "Übersicht Verordnungen", "FRAME_VERORDNUNGEN", "TFRAME_Verordnungen",
     "Übersicht der Verordnungen", InitFrameAndFocusSearch, nullptr, false},
    {"Action_LoadFrame_AutoBreitstellungAR", "Automatische Bereitstellung von Verordnungen",
     "FRAME_AutoBereistellungAR", "TAutoBereitstellungAR",
     "Automatische Bereitstellung von Verordnungen zur Abrechnung", Nothing, nullptr, false},
    {"Action_Load_Frame_AbrechnungVerordnungen", "Verordnungsabrechnung", "FRAME_Verordnungsabrechnungen",
     "TFRAME_Verordnungsabrechnungen_Liste", "Abrechnung von Verordnungen", OpenListWhenClosed, "ADOQuery_RezepteAR",
     false},
    {"Action_Load_Frame_VerordnungenRechnungsnummern", "Rechnungsnummern einpflegen ",
     "FRAME_VerordnungenRechnungsnummern", "TFRAME_VerordnungenRechnungsnummern_Liste", "Bisherige Abrechnungen",
     RefreshListWhenClosed, "ADOQuery_Liste", false},
    {"Action_Show_Frame_RezeptStatistik", "Statistik von Verordnungen", "FRAME_RezepteStatistik",
     "TFRAME_Rezepte_Statistik", "Statistik Verordnungen", Nothing, nullptr, false},
    {"Action_Show_FRAME_Mitarbeiteruebersicht", "Mitarbeiterübersicht", "FRAME_MITARBEITER_LIST",
     "TFRAME_DEFAULT_MITARBEITER_LIST", "Mitarbeiterliste", Nothing, nullptr, false},
    {"Action_Show_FRAME_Vertraege", "Übersicht Verträge", "FRAME_VERTRAEGE", "TFRAME_Vertraege",
     "Übersicht der Verträge", InitFrameAndFocusSearch, nullptr, false},
    {"Action_Load_Vertraege_Rechnungen", "Verträge - Rechnungsverwaltung", "FRAME_Vertraege_Rechnungen",
     "TFRAME_VERTRAEGE_RECHNUNGEN", "Verträge abrechnen", Nothing, nullptr, false},
    {"Action_Load_Vertragsmodelle", "Vertragsmodelle", "FRAME_Vertragsmodelle", "TFRAME_Vertragsmodelle_ZorvDevCtrl",
     "Vertragsmodelle", Nothing, nullptr, false},
    {"Action_ShowFrameControlling", "Übersicht Controlling", "FRAME_CONTROLLING", "TFRAME_CONTROLLING",
     "Übersicht Controlling", Refresh, nullptr, false},
    {"Action_Show_FRAME_UserList", "Benutzerverwaltung", "FRAME_Benutzerverwaltung",
     "TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users", "Benutzerverwaltung", Nothing, nullptr, false},
    {"Action_Show_FRAME_Standorteliste", "Standorte verwalten", "FRAME_Standorteliste", "TFRAME_Standorteliste",
     "Standorteliste", Nothing, nullptr, false},
    {"Action_Show_Frame_Etiketten", "Etiketten verwalten", "FRAME_Etiketten", "TFRAME_Etiketten", "Übersicht Etiketten",
     RefreshWhenClosed, "ClientDataSet_Etiketten_Bereiche", false},
    {kTageslisteAction, "&Tagesliste anzeigen", "FRAME_TAGESLISTE", "TFRAME_TAGESLISTE", "Tagesliste", Nothing, nullptr,
     true},
};
} // namespace

// The span points into a static array, so it stays valid for the whole run and may be kept by the
// caller.
std::span<const NavigationRoot> NavigationRoots()
{
    return kRoots;
}

// A caller that needs the entry of one code has to go through the rows; the position of a row
// matters, its code does not affect the order.
std::span<const NavigationEntry> NavigationEntries()
{
    return kEntries;
}

// For code that handles the openers as a whole, such as creating their actions; FindFrameOpener is
// the way to a single row.
std::span<const FrameOpener> FrameOpeners()
{
    return kOpeners;
}

// Goes through the table from the top and returns the first row with that action name. The pointer
// leads into the static table, so the caller must not delete it and may keep it. The action must
// not be null, since strcmp reads it.
const FrameOpener* FindFrameOpener(const char* action)
{
    for (const FrameOpener& opener : kOpeners) {
        // The characters are compared, not the pointers, because equal literals in different
        // source files may have different addresses. Case counts: Action_Show_FRAME_Vertraege and
        // Action_Show_Frame_Vertraege would be different actions.
        if (std::strcmp(opener.action, action) == 0)
            return &opener;
    }
    // Reached for Action_New_Kunde, for example: it has an entry in the tree but shows no frame of
    // this table, so callers must test the result.
    return nullptr;
}
