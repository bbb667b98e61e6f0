// The rules of the invoices list on an in-memory list: filter, export rule, selection marks,
// detail texts and the status dialog's offers.
#include <gtest/gtest.h>

#include "contracts/invoices/invoice_list_rules.h"
#include "contracts/invoices/invoice_run.h"
#include "contracts/record/invoice_values.h"
#include "data/dataset/dataset.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

// Holds the columns in which the test rows differ; FillList gives the others the same value in
// each row or derives them. A null endOfLast stands for a contract without an earlier interval.
struct ListRow {
    const char* vertragNr;
    const char* kunde;
    int status;
    int art;
    int fsel;
    int abrechnungAm;
    const char* intervallEnde;
    const char* endOfLast;
};

void FillList(Dataset& liste, std::initializer_list<ListRow> rows)
{
    DefineRechnungsListe(liste);
    for (const ListRow& r : rows) {
        liste.append();
        // The id is built from the last eight digits of the number: 0100000003 gives VG00000003.
        liste.fieldByName(S("Vertrag_ID")).setValue(QString(S("VG") + S(r.vertragNr).right(8)));
        liste.fieldByName(S("Standort_ID")).setValue(1);
        liste.fieldByName(S("VertragNr")).setValue(S(r.vertragNr));
        liste.fieldByName(S("Kunde")).setValue(S(r.kunde));
        liste.fieldByName(S("Status")).setValue(r.status);
        liste.fieldByName(S("ZahlungsArt")).setValue(r.art);
        liste.fieldByName(S("FSEL")).setValue(r.fsel);
        liste.fieldByName(S("Abrechnung_Am")).setValue(r.abrechnungAm);
        liste.fieldByName(S("ZahlungsIntervall")).setValue(12);
        liste.fieldByName(S("ZahlungsBetrag")).setMoney(Money::fromCents(3990));
        liste.fieldByName(S("GueltigAb")).setValue(D("2025-01-01"));
        // Moves the end back to the first day of its month: for 2025-03-31 it adds 1 - 31 = -30
        // days and gets 2025-03-01.
        liste.fieldByName(S("IntervallBeginn")).setValue(D(r.intervallEnde).addDays(1 - D(r.intervallEnde).day()));
        liste.fieldByName(S("IntervallEnde")).setValue(D(r.intervallEnde));
        liste.fieldByName(S("EndOfLastIntervall")).setValue(D(r.endOfLast));
        liste.fieldByName(S("BKID_Dienstleister")).setValue(S("BK00000001"));
        liste.fieldByName(S("BKID_Kunde")).setValue(S("BK00000002"));
        liste.post();
    }
    liste.mergeChangeLog();
}

// Reads the marks in list order and leaves the list behind its last row, so callers set the row
// again before they act on one.
QList<int> Marks(Dataset& liste)
{
    QList<int> marks;
    for (liste.first(); !liste.eof(); liste.next())
        marks << liste.fieldByName(S("FSEL")).asInteger();
    return marks;
}

// The rows are a due direct debit, a due invoice of payment kind 3, a demanded direct debit that
// is the contract's latest, and a paid one that is followed by a later interval. The mark is 0 for
// selectable, 1 for selected and 2 for not selectable.
const std::initializer_list<ListRow> kRows = {
    {"0100000001", "Müller, Anna", 1, 2, 0, 1, "2025-03-31", nullptr},
    {"0100000002", "O'Neill, Sean", 1, 3, 2, 15, "2025-03-31", nullptr},
    {"0100000003", "Becker, Bernd", 2, 2, 2, 28, "2025-02-28", "2025-02-28"},
    {"0100000004", "Frank, Frieda", 4, 2, 2, 1, "2025-01-31", "2025-02-28"},
};

} // namespace

TEST(InvoiceListRules, FilterTexts)
{
    // The ranges are present even with every box ticked. A box that is off adds an exclusion such
    // as Status <> 4 behind its range.
    const QString all = S("Status > 0 AND Status < 5 AND ZahlungsArt > 0 AND ZahlungsArt < 5 AND "
                          "Abrechnung_Am >= 0 AND Abrechnung_Am <= 31");
    // The two numbers in a filter are the chosen day and the length of the month. Day 0 sets no
    // limit and 15 of 30 limits to 15, but 28 of 28 raises the limit to 31, so that contracts
    // payable on the 29th to 31st are not lost in a short month.
    const struct {
        const char* what;
        RechnungsFilter filter;
        QString text;
    } cases[] = {
        {"every box", {true, true, true, true, true, true, true, true, 0, 31, {}}, all},
        {"paid and cash off",
         {true, true, true, false, false, true, true, true, 0, 31, {}},
         S("Status > 0 AND Status < 5 AND Status <> 4  AND ZahlungsArt > 0 AND ZahlungsArt < 5 AND ZahlungsArt <> 1 "
           " AND Abrechnung_Am >= 0 AND Abrechnung_Am <= 31")},
        {"the 15th", {true, true, true, true, true, true, true, true, 15, 30, {}}, all + S(" AND Abrechnung_Am <= 15")},
        {"last day of a 28-day month",
         {true, true, true, true, true, true, true, true, 28, 28, {}},
         all + S(" AND Abrechnung_Am <= 31")},
        {"search",
         {true, true, true, true, true, true, true, true, 0, 31, S("o'n")},
         S("(Kunde LIKE '*o''n*' AND ") + all + S(") OR (VertragNr LIKE '*o''n*' AND ") + all + S(")")},
    };
    // The comparison is exact, down to the double blanks. In the search case the quote in o'n is
    // doubled for the filter syntax, and the conditions are repeated in both branches of the OR,
    // so a hit on the contract number is restricted by the boxes too.
    for (const auto& c : cases)
        EXPECT_EQ(RechnungsFilterText(c.filter), c.text) << c.what;

    // The filter works on the list, searching without case.
    Dataset liste;
    FillList(liste, kRows);
    liste.setFilterCaseInsensitive(true);
    // With day 14 the rows for the 15th and 28th drop out and the two for the 1st remain.
    // Switching off payment kind 3 removes just the second row.
    const struct {
        RechnungsFilter filter;
        int rows;
    } applied[] = {
        {{true, true, true, false, true, true, true, true, 0, 31, {}}, 3},
        {{true, true, true, true, true, true, true, true, 0, 31, S("MÜLL")}, 1},
        {{true, true, true, true, true, true, true, true, 0, 31, S("00000003")}, 1},
        {{true, true, true, true, true, true, true, true, 14, 31, {}}, 2},
        {{true, true, true, true, true, true, false, true, 0, 31, {}}, 3},
    };
    for (const auto& c : applied) {
        // The same list serves all cases, and each new text replaces the filter before it.
        liste.setFilterText(RechnungsFilterText(c.filter));
        liste.setFiltered(true);
        EXPECT_EQ(liste.recordCount(), c.rows) << RechnungsFilterText(c.filter).toStdString();
    }
}

TEST(InvoiceListRules, ExportRule)
{
    // The starting point that permits an export: the three open statuses on, paid off, and direct
    // debit as the sole payment kind. The arguments after it are the first, second and third
    // account, the other accounts, and whether the list is empty.
    const RechnungsFilter debits{true, true, true, false, false, true, false, false, 0, 31, {}};
    EXPECT_TRUE(ExportErlaubt(debits, true, false, false, false, false));
    EXPECT_TRUE(ExportErlaubt(debits, false, false, true, false, false));
    EXPECT_FALSE(ExportErlaubt(debits, true, true, false, false, false)); // two accounts
    EXPECT_FALSE(ExportErlaubt(debits, false, false, false, false, false));
    EXPECT_FALSE(ExportErlaubt(debits, true, false, false, true, false)); // other accounts
    EXPECT_FALSE(ExportErlaubt(debits, true, false, false, false, true)); // empty list
    // Each further case copies debits and changes one condition, so the refusal can be put down to
    // that condition.
    RechnungsFilter paid = debits;
    paid.bezahlt = true;
    EXPECT_FALSE(ExportErlaubt(paid, true, false, false, false, false));
    RechnungsFilter cash = debits;
    cash.bar = true;
    EXPECT_FALSE(ExportErlaubt(cash, true, false, false, false, false));
    RechnungsFilter nothingOpen = debits;
    // With paid off as well, no status is left that could be exported.
    nothingOpen.faellig = nothingOpen.gefordert = nothingOpen.gemahnt = false;
    EXPECT_FALSE(ExportErlaubt(nothingOpen, true, false, false, false, false));
}

// The hint names what the filter needs exactly when the rule refuses a list with rows: every one
// of the 2^12 states of the eight filter boxes and four account boxes.
TEST(InvoiceListRules, TheExportHintNamesWhatTheRuleNeeds)
{
    for (int bits = 0; bits < (1 << 12); ++bits) {
        // Bits 0 to 7 are the filter boxes in the order of the struct, 8 to 10 the three accounts
        // and 11 the other accounts. For example 295 = 1 + 2 + 4 + 32 + 256 is the debits filter
        // with the first account, which the rule allows, so its hint is empty.
        const auto on = [bits](int bit) { return (bits >> bit & 1) != 0; };
        const RechnungsFilter filter{on(0), on(1), on(2), on(3), on(4), on(5), on(6), on(7), 0, 31, {}};
        const QString hinweis = ExportHinweis(filter, on(8), on(9), on(10), on(11));
        // The empty-list argument is fixed at false, because the hint has no parameter for it.
        EXPECT_EQ(hinweis.isEmpty(), ExportErlaubt(filter, on(8), on(9), on(10), on(11), false)) << bits;
    }
    const QString bitte = S("Zur Auswahl für die Lastschrift bitte im Filter ");
    const RechnungsFilter opening; // every status but "bezahlt", every payment kind
    // Shows how the parts are joined: a single demand stands alone, two are linked by "und", and
    // further ones are set off with commas before it.
    const struct {
        RechnungsFilter filter;
        bool konto1;
        bool konto2;
        bool andere;
        const char* needs;
    } cases[] = {
        {opening, true, false, true,
         "als Zahlungsart nur „Lastschrift“ anhaken und den Haken bei „andere Kontoarten“ entfernen."},
        {{true, true, true, false, false, true, false, false, 0, 31, {}},
         true,
         true,
         false,
         "genau ein Konto anhaken (1., 2. oder 3. Konto)."},
        {{false, false, false, true, false, true, false, false, 0, 31, {}},
         false,
         false,
         false,
         "„fällig“, „gefordert“ oder „gemahnt“ anhaken, den Haken bei „bezahlt“ entfernen und genau ein Konto "
         "anhaken (1., 2. oder 3. Konto)."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportHinweis(c.filter, c.konto1, c.konto2, false, c.andere), bitte + S(c.needs)) << c.needs;
}

TEST(InvoiceListRules, SelectionMarks)
{
    Dataset liste;
    FillList(liste, kRows);
    liste.setRecNo(2);
    // The result is the number of selected rows. Only the first row gets selected; the paid row
    // and the one of kind 3 keep their 2.
    EXPECT_EQ(SelectForExport(liste, true), 1);
    EXPECT_EQ(Marks(liste), (QList<int>{1, 2, 0, 2})); // the demanded row becomes selectable
    liste.setRecNo(3);
    // The caller hands in the current count and gets the new one back. The third row goes from 0
    // to 1, back to 0 and to 1 again, so the count runs 1, 2, 1, 2.
    EXPECT_EQ(ToggleSelection(liste, 1), 2);
    EXPECT_EQ(ToggleSelection(liste, 2), 1);
    EXPECT_EQ(ToggleSelection(liste, 1), 2);
    liste.setRecNo(2);
    EXPECT_EQ(ToggleSelection(liste, 2), 2); // not selectable
    // Selecting all twice gives the marks and their count back.
    const QList<int> before = Marks(liste);
    // Both selectable rows are selected at this point, so the first call deselects them and
    // returns 0, and the second selects them again and returns 2.
    EXPECT_EQ(ExtSelectAll(liste), 0);
    EXPECT_EQ(ExtSelectAll(liste), 2);
    EXPECT_EQ(Marks(liste), before);
    // Not allowed: due rows deselected, stored open rows not selectable.
    EXPECT_EQ(SelectForExport(liste, false), 0);
    // The second row is due as well but keeps its 2, since its payment kind rules it out in either
    // mode.
    EXPECT_EQ(Marks(liste), (QList<int>{0, 2, 2, 2}));
}

// Walks through the four rows in order, and the checks after each next depend on the row reached.
TEST(InvoiceListRules, DetailTextsAndStatusDialog)
{
    Dataset liste;
    FillList(liste, kRows);
    liste.first();
    liste.edit();
    liste.fieldByName(S("ModellName")).setValue(S("Fitness Basis"));
    // Bank code and account become an IBAN in the customer text, with the 9-digit account filled
    // up to 0532013000.
    liste.fieldByName(S("BLZKD")).setValue(37040044);
    liste.fieldByName(S("KTOKD")).setValue(S("532013000"));
    liste.fieldByName(S("LastschriftErteilt")).setValue(1);
    liste.post();
    EXPECT_EQ(GetVertragText(liste), S("Nr. 0100000001,  Fitness Basis,  ab 01.01.2025"));
    EXPECT_EQ(GetKundeText(liste), S("Müller, Anna / IBAN: DE89370400440532013000"));
    // The rows have no bank code or account number for the provider, and the text is just the name
    // passed in.
    EXPECT_EQ(GetDienstleisterText(S("Movanta"), liste), S("Movanta"));
    // Draws on the values set by FillList: 3990 cents show as 39,90, interval 12 as "monatlich",
    // and status 1 as "Fällig".
    EXPECT_EQ(GetAbrechnungText(liste),
              S("39,90 EUR, 01.03.2025 - 31.03.2025, Lastschrift (monatlich zum 1.), Fällig"));
    // The payment day as the "ZT" column shows it: two digits and a point, nothing for none.
    const Field& tag = liste.fieldByName(S("Abrechnung_Am"));
    EXPECT_EQ(tag.displayText(), S("01."));
    // displayTextOf formats a value handed to it, so other days can be checked without editing the
    // row.
    EXPECT_EQ(tag.displayTextOf(15), S("15."));
    EXPECT_EQ(tag.displayTextOf(0), QString());
    // This row already pays by direct debit and has a mandate, so kind 2 is among the offers.
    EXPECT_EQ(AngeboteneZahlungsarten(liste, D("2025-03-10")), (QList<int>{1, 2, 3, 4}));
    EXPECT_FALSE(StornoMoeglich(liste)); // due

    liste.next(); // by invoice, no mandate: no direct debit offered
    EXPECT_EQ(AngeboteneZahlungsarten(liste, D("2025-03-10")), (QList<int>{1, 3, 4}));
    // With a mandate, only while both accounts are active.
    const struct {
        int aktivDienstleister;
        int aktivKunde;
        QList<int> arten;
    } konten[] = {{1, 1, {1, 2, 3, 4}}, {0, 1, {1, 3, 4}}, {1, 0, {1, 3, 4}}};
    // The same row is edited three times, so both flags are set in each round and nothing carries
    // over from the one before.
    for (const auto& k : konten) {
        liste.edit();
        liste.fieldByName(S("LastschriftErteilt")).setValue(1);
        liste.fieldByName(S("AKTDL")).setValue(k.aktivDienstleister);
        liste.fieldByName(S("AKTKD")).setValue(k.aktivKunde);
        liste.post();
        EXPECT_EQ(AngeboteneZahlungsarten(liste, D("2025-03-10")), k.arten)
            << k.aktivDienstleister << ' ' << k.aktivKunde;
    }
    liste.next();
    // The interval ends on 2025-02-28, the same day as the contract's last one.
    EXPECT_TRUE(StornoMoeglich(liste)); // the contract's latest
    liste.next();
    // This interval ends on 2025-01-31, before the contract's last end of 2025-02-28, so it cannot
    // be cancelled.
    EXPECT_FALSE(StornoMoeglich(liste)); // an earlier one
}
