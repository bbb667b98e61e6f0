/*
 * Holds the rules by which record ids are numbered, finds the one for a table and prefix, and
 * tells which tables belong to no location and which ones still name a table's records.
 * RecordIds::next takes the key and location columns from the rule found here, and RecordLocks
 * files its locks by the global-table answer, so a changed row can shift both numbering and
 * locking.
 */
#include "data/session/record_id_rules.h"

namespace {
// TM is the only prefix listed twice, and its rows name different tables, so the order of the rows
// decides nothing. A further repeated prefix would need the table test in FindIdRule too, or its
// second row would never be reached.
const IdRule kRules[] = {
    {"KN", "tab_kunden", "Kunden_ID", "StandortID"},
    {"LN", nullptr, "Lieferanten_ID", "StandortID"},
    {"KO", "tab_kontakte", "Kontakt_ID", "StandortID"},
    {"RR", "tab_rezepte", "Rezept_ID", "StandortID"},
    {"FR", "tab_rezepte", "Rezept_ID", "StandortID"},
    {"ER", "tab_rezepte_pt", "Rezept_ID", "StandortID"},
    {"PR", "tab_rezepte_pt", "Rezept_ID", "StandortID"},
    {"BV", "tab_besuchsverlauf", "Verlauf_ID", "StandortID"},
    {"AP", "tab_ansprechpartner", "Ansprechpartner_ID", "StandortID"},
    {"AD", "tab_adressen", "Adress_ID", "StandortID"},
    {"MA", "tab_mitarbeiter", "Mitarbeiter_ID", nullptr},
    {"KL", "tab_kurse", "Kurs_ID", "Standort_ID"},
    {"RE", nullptr, "Auftrag_ID", "Standort_ID"},
    {"VG", "tab_vertraege", "Rezept_ID", "StandortID"},
    {"RP", "systab_reports", "Report_ID", nullptr},
    {"TM", "tab_termine", "Termin_ID", nullptr},
    {"TM", "tab_kurs_serien", "Serien_ID", "Standort_ID"},
    {"ST", "tab_termine_serien", "Serien_ID", nullptr},
    {"KA", "tab_mitarbeiter_kalender", "Kalender_ID", nullptr},
    {"KB", nullptr, "Kassenbuch_ID", "Standort_ID"},
    {"AZ", nullptr, "AZN_ID", "Standort_ID"},
    {"BE", nullptr, "Bereich_ID", nullptr},
    {"LE", nullptr, "Leistungs_ID", nullptr},
    {"GE", nullptr, "Geraete_ID", nullptr},
    {"PJ", nullptr, "Projekt_ID", nullptr},
    {"HM", "tab_hmk_vorlage", "HML_ID", nullptr},
    {"VM", "tab_vertragsmodelle", "VM_ID", nullptr},
    {"RM", nullptr, "RM_ID", nullptr},
    {"KV", nullptr, "KVK_ID", nullptr},
    {"AK", nullptr, "AK_ID", nullptr},
    {"AW", nullptr, "AW_ID", "Standort_ID"},
    {"BS", "tab_aerzte_bts", "Betriebsstaette_ID", nullptr},
    {"MD", "tab_aerzte", "Arzt_ID", nullptr},
    {"BK", "tab_bankverbindungen", "BK_ID", "Standort_ID"},
    {"ET", "tab_etk", "Etk_ID", nullptr},
    {"KT", "tab_etk_kategorien", "Kat_ID", nullptr},
    {"KS", nullptr, "Session_ID", "Standort_ID"},
    {"UL", "tab_rezepte_ar_dsig", "Signatur_ID", nullptr},
    {"LB", "tab_rezepte_ar_dsig", "Signatur_ID", nullptr},
    {"DM", "tab_kunden_dokumente", "Dokument_ID", "Standort_ID"},
    {"ZI", "tab_rezepte_ar_zusatzinfos", "Info_ID", "Standort_ID"},
};

} // namespace

// The prefix is matched with regard to case, the table of TM without. TM with tab_kurs_serien
// skips the tab_termine row and gets Serien_ID per location; TM with a table that neither row
// names gives nullptr, as does an unknown prefix.
const IdRule* FindIdRule(const QString& table, const QString& prefix)
{
    for (const IdRule& rule : kRules) {
        if (prefix != QLatin1String(rule.prefix))
            continue;
        // Only TM depends on the table; every other prefix names its key column alone.
        if (prefix == QLatin1String("TM") && table.compare(QLatin1String(rule.table), Qt::CaseInsensitive) != 0)
            continue;
        return &rule;
    }
    return nullptr;
}

// Rows without a table name are passed over, so a table used only with such a prefix, say BE,
// counts as having a location and its locks are filed under one.
bool IsGlobalTable(const QString& table)
{
    for (const IdRule& rule : kRules) {
        if (rule.table && !rule.locationColumn && table.compare(QLatin1String(rule.table), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Runs the body while holding a named server lock for the table's numbering; the server
// frees the lock with the session should the program die inside.

QStringList TablesReferringTo(const QString& table)
{
    // If the highest visit is 11 but a day-list row still names 12, and nothing higher is
    // reserved, RecordIds::next goes on at 13.
    if (table.compare(QLatin1String("tab_besuchsverlauf"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("tab_besuchsverlauf_dsig"), QStringLiteral("tab_besuchsverlauf_details"),
                QStringLiteral("tab_tagesliste"), QStringLiteral("tab_besuchsverlauf_diabwerte")};
    return {};
}
