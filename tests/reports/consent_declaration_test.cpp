// The consent declarations: one page per record, in the dataset's order, filled with the
// prescription's data; without the report printer the data module says so.
#include <gtest/gtest.h>
#include <tuple>

#include "data/domain/prescription_kinds.h"
#include "data/session/consent_printer.h"
#include "data/session/main_data_module.h"
#include "reports/consent/consent_declaration_report.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// Checks the way from a dataset of prescriptions to finished declaration pages in two stages. The
// data module turns the dataset's rows into declarations and hands them to whichever printer is
// installed, here one that only keeps them. The kept list is compared field by field with the rows
// stored in the database and then goes into the report's page preparation, so the page checks rest
// on what the data module really delivered.
class RecordingPrinter : public ConsentPrinter {
public:
    // Replaces what an earlier call left, and the copy stays readable after the caller's list is
    // gone.
    void PrintConsentDeclarations(const std::vector<ConsentDeclaration>& d) override { printed = d; }
    std::vector<ConsentDeclaration> printed;
};

} // namespace

class ConsentDeclarations : public DbTest {};

TEST_F(ConsentDeclarations, ThreeRecordsGiveThreePagesInOrder)
{
    // Emptied first, so the fixed ids inserted below meet no existing rows.
    truncate({S("tab_rezepte"), S("tab_iknummern"), S("tab_kundendaten_kvk"), S("systab_global_values")});
    const Rows data(db());
    data.ik(1, 1, "123456789").set("AnzeigeRE", "Reha-Zentrum Süd").insert();
    // The key carries the IK number of the row above; this address comes back as the declaration's
    // anschrift.
    data.globalValue("SIG_IK123456789_Adresse", "Hauptstraße 1, 50667 Köln").insert();
    data.insuranceCard("KV00000001", "KD00000002").set("VersichertenNr", "A123456789").insert();
    data.prescription("RR00000001", "KD00000002").card("KV00000001").ik(1).valid("2025-01-02", "2025-12-31").insert();

    Dataset rows;
    rows.addField(S("Rezept_ID"), FieldType::String, 10);
    rows.addField(S("StandortID"), FieldType::Integer);
    rows.addField(S("Vorname"), FieldType::String, 40);
    rows.addField(S("Nachname"), FieldType::String, 40);
    rows.createDataSet();
    // Only RR00000001 has a row in tab_rezepte; the other two records bring nothing but their
    // names and ids.
    for (auto [id, first, last] : {std::tuple{"RR00000009", "Anna", "Becker"},
                                   {"RR00000001", "Jürgen", "Özdemir"},
                                   {"FR00000003", "Ute", "Weiß"}}) {
        rows.append();
        rows.fieldByName(S("Rezept_ID")).setValue(S(id));
        rows.fieldByName(S("StandortID")).setValue(1);
        rows.fieldByName(S("Vorname")).setValue(S(first));
        rows.fieldByName(S("Nachname")).setValue(S(last));
        rows.post();
    }
    // Parks the cursor on the middle record, so a print run that fails to restore it shows up
    // below.
    rows.setRecNo(2);

    TDM dm(nullptr, false);
    dm.connectTo(TestServerParams(databaseName()));
    PresetDialogs dialogs;
    // Must run before a printer is installed: the call then returns false and reports through a
    // message box.
    EXPECT_FALSE(dm.PrintConsentDeclarations(rows, S("Rezept_ID"), S("StandortID"), S("Vorname"), S("Nachname")));
    EXPECT_TRUE(dialogs.wasShown(S("Einverständniserklärung kann nicht gedruckt werden")));

    RecordingPrinter printer;
    SetConsentPrinter(&printer);
    EXPECT_TRUE(dm.PrintConsentDeclarations(rows, S("Rezept_ID"), S("StandortID"), S("Vorname"), S("Nachname")));
    // Uninstalled before the first ASSERT that could leave the test, so no pointer to the local
    // printer remains.
    SetConsentPrinter(nullptr);
    EXPECT_EQ(rows.recNo(), 2) << "the screen's record stays current";
    ASSERT_EQ(printer.printed.size(), 3u);
    EXPECT_EQ(printer.printed[0].nachname, S("Becker"));
    // RR00000009 is not stored, so its kind stays 0, yet it keeps its place in the list.
    EXPECT_EQ(printer.printed[0].rezeptArtId, 0);
    const ConsentDeclaration& d = printer.printed[1];
    EXPECT_EQ(d.vorname, S("Jürgen"));
    EXPECT_EQ(d.rezeptArtId, int(raRehasport));
    EXPECT_EQ(d.versichertenNr, S("A123456789"));
    EXPECT_EQ(d.zeitraum, S("02.01.2025 - 31.12.2025"));
    EXPECT_EQ(d.leistungserbringer, S("Reha-Zentrum Süd"));
    EXPECT_EQ(d.ik, S("123456789"));
    EXPECT_EQ(d.anschrift, S("Hauptstraße 1, 50667 Köln"));

    const PreparedReport pages = ConsentDeclarationReport::Prepare(printer.printed);
    ASSERT_EQ(pages.pageCount(), 3);
    const QStringList lastNames = {S("Becker"), S("Özdemir"), S("Weiß")};
    for (int p = 0; p < 3; ++p) {
        const QStringList texts = pages.pageTexts(p);
        EXPECT_TRUE(texts.contains(lastNames[p])) << p;
        EXPECT_EQ(texts.first(), S("Einverständniserklärung zur Erhebung, Verarbeitung und Nutzung \nmeiner "
                                   "elektronischen Unterschrift"));
        EXPECT_TRUE(texts.contains(S("Erstellt am %1 mit Movanta - Verwaltungs- und Abrechnungssoftware - "
                                     "www.movanta.de")
                                       .arg(QDate::currentDate().toString(S("dd.MM.yyyy")))));
    }
    // Page index 1 belongs to RR00000001, the record whose kind was found as raRehasport.
    EXPECT_TRUE(pages.pageTexts(1).contains(S("Rehabilitationssport")));
}
