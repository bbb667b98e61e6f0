/*
 * Checks the XML export of one customer, from the text built out of database rows to the file
 * saved on disk. The fixture seeds customers with surplus, missing and finished data;
 * KundeExportXml turns them into text that is compared with a golden file, checked against the
 * schema and searched for single elements. ExportXml runs the same data through a file dialog, so
 * each test that saves queues its dialog answers first and then compares the saved bytes with
 * KundeExportXml's text.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "customers/export/customer_export.h"
#include "support/file_modes.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/customers_db_test.h"
#include "support/test_environment.h"
#include "support/xml_schema.h"

namespace {

// A file that cannot be opened reads as empty, just like an empty file, so a comparison proves
// something only while the expected text is not empty.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Erika Muster has everything twice where one is exported; Hans Leer has nothing; Paula Fertig
// only finished prescriptions.
class ExportTest : public CustomersDbTest {
protected:
    void SetUp() override
    {
        CustomersDbTest::SetUp();
        // Both tables are emptied first, so that the fixed keys below cannot collide with rows
        // already there and the prescriptions exported are the ones set up here.
        truncate({S("tab_besuchsverlauf"), S("tab_rezepte_pt")});
        // The insurer gets a KassenNrAR that differs from its KassenNr, so an export that took one
        // number for the other would no longer match the golden file.
        db().execute(S("UPDATE tab_krankenkassen_daten SET KassenNrAR = '101234567' WHERE KassenNr = '1234567'"));
        const Rows rows(db());
        // The slash in the surname is deliberate: it may stand in the XML but not in a file name,
        // where it is expected as an underscore.
        rows.customer("KN00000001", "Erika", "Muster/Schmidt")
            .salutation(2)
            .born("1958-03-07")
            .address("Lindenweg 3", 1)
            .insert();
        rows.customer("KN00000002", "Hans", "Leer").insert();
        rows.customer("KN00000003", "Paula", "Fertig")
            .salutation(1)
            .born("1970-01-01")
            .address("Am Ring 1", 2)
            .insert();
        rows.insuranceCard("KV00000001", "KN00000001")
            .insured("1234567", "A123456789")
            .set("Versichertenstatus", "1")
            .set("Statusergaenzung", "4")
            .validUntil("1226")
            .insert();
        // This second card is archived and carries a different insurer, number and status, so
        // taking the wrong card changes several attributes at once.
        rows.insuranceCard("KV00000002", "KN00000001")
            .insured("7654321", "Z999999999")
            .set("Versichertenstatus", "3")
            .validUntil("0120")
            .archived()
            .insert();
        // Two accounts are active and one is not. Dropping the inactive one is therefore not
        // enough: the export still has to settle on one of 111 and 222 for its single
        // Bankverbindung element.
        const struct {
            const char* id;
            int blz;
            const char* konto;
            const char* inhaber;
            bool aktiv;
        } accounts[] = {{"BK00000001", 10020030, "111", "Erika Muster", true},
                        {"BK00000002", 10020030, "222", "Erika Muster", true},
                        {"BK00000003", 50010060, "333", "alt", false}};
        for (const auto& a : accounts)
            rows.bankAccount(a.id, "KN00000001")
                .set("BLZ", a.blz)
                .set("Kontonummer", a.konto)
                .set("Kontoinhaber", a.inhaber)
                .set("aktive", a.aktiv)
                .insert();
        // Kind 1 comes twice and kinds 2 and 3 once, while the Kontaktdaten element has one
        // attribute each for Telefon, Mobil and EMail.
        rows.contact("KO00000001", "KN00000001", 1, "030 123456").insert();
        rows.contact("KO00000002", "KN00000001", 1, "030 999").insert();
        rows.contact("KO00000003", "KN00000001", 2, "0170 555").insert();
        rows.contact("KO00000004", "KN00000001", 3, "erika@example.org").insert();
        rows.prescription("RR00000001", "KN00000001")
            .set("Genehmigungsdatum", "2024-01-05")
            .issued("2024-01-02")
            .valid("2024-01-08", "2025-07-07")
            .units(50)
            .set("RehaPosNr", "50")
            .perWeek(2)
            .insert();
        // Unlike the first prescription, this one has neither an approval date nor an end of
        // validity, so the export also meets missing dates.
        rows.prescription("FR00000002", "KN00000001")
            .issued("2024-03-01")
            .valid("2024-03-04")
            .units(24)
            .perWeek(1)
            .insert();
        // Finished, but otherwise filled like RR00000001, so nothing except the finished mark
        // gives a reason to leave it out.
        rows.prescription("RR00000003", "KN00000001")
            .set("Genehmigungsdatum", "2022-01-01")
            .issued("2022-01-01")
            .valid("2022-01-01", "2022-12-31")
            .units(50)
            .set("RehaPosNr", "50")
            .perWeek(2)
            .finished()
            .insert();
        rows.prescription("RR00000004", "KN00000001").kind(4).issued("2024-02-01").insert();
        // The customer's only prescription is finished with an explicit 2, where RR00000003 uses
        // the default, so both forms have to be left out.
        rows.prescription("RR00000005", "KN00000003").issued("2021-01-01").finished(2).insert();
        // Used units count; excused (1, 128) and unexcused (129) absences do not.
        rows.visits({
            {"BV00000001", "RR00000001", "2024-01-10 10:00", 2},
            {"BV00000002", "RR00000001", "2024-01-12 10:00", 6},
            {"BV00000003", "RR00000001", "2024-01-15 10:00", 1},
            {"BV00000004", "RR00000001", "2024-01-17 10:00", 128},
            {"BV00000005", "RR00000001", "2024-01-19 10:00", 129},
            {"BV00000006", "RR00000001", "2024-01-22 10:00", 2, 2},
        });
    }
    // Exit code of xmllint checking the text against the export's schema.
    static int validate(const QString& xml)
    {
        const XmlSchemaVerdict verdict =
            CheckXmlSchema(xml.toUtf8(), SourceDir() + S("/customers/export/movanta_kunde_export.xsd"));
        // The validator's own output is attached here, because the caller sees just the number. It
        // has to be EXPECT, as a fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(verdict.exitCode, 0) << verdict.output.toStdString();
        return verdict.exitCode;
    }

    // The directory is removed with its contents when the fixture object goes. Each test gets its
    // own object, so no test finds a file saved by another.
    QTemporaryDir temp;
};

TEST_F(ExportTest, TheFileMatchesTheGoldenOneAndTheSchema)
{
    // The last argument decides whether the bank account is included; with true the golden file
    // covers it too.
    const KundeExport data = KundeExportXml(db(), S("KN00000001"), 1, true);
    const QString golden = SourceDir() + S("/tests/customers/golden/kunde-export.xml");
    // With the variable set to 1 the golden file is rewritten from the current output, and the
    // comparison below then passes whatever the text is. The inner block matters: leaving it
    // closes and flushes the file before ReadFile opens it again.
    if (qEnvironmentVariable("MOVANTA_WRITE_GOLDEN") == QLatin1String("1")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data.xml.toUtf8());
    }
    EXPECT_EQ(data.xml.toUtf8(), ReadFile(golden));
    EXPECT_EQ(validate(data.xml), 0);
    EXPECT_EQ(KundeExportFileName(data.vorname, data.nachname), S("Erika_Muster_Schmidt_Movanta-Export.xml"));
}

TEST_F(ExportTest, EmptyPartsStayAsElementsAndFinishedPrescriptionsAreLeftOut)
{
    const QString empty = KundeExportXml(db(), S("KN00000002"), 1, true).xml;
    EXPECT_TRUE(empty.contains(S("<Versichertendaten VersichertenNr=\"\" Versichertenstatus=\"\" Statusergaenzung=\"\" "
                                 "Gueltigkeit=\"\" Kostentraegerkennung=\"\"/>")));
    EXPECT_TRUE(empty.contains(S("<Bankverbindung Kontonummer=\"\" BLZ=\"\" Kontoinhaber=\"\"/>")));
    EXPECT_TRUE(empty.contains(S("<Kontaktdaten Telefon=\"\" Mobil=\"\" EMail=\"\"/>")));
    EXPECT_FALSE(empty.contains(S("Verordnungen")));
    EXPECT_EQ(validate(empty), 0);
    EXPECT_FALSE(KundeExportXml(db(), S("KN00000003"), 1, true).xml.contains(S("Verordnungen")));
    // A customer not found under 2 gives no text at all, unlike a customer without data, who gives
    // the elements with empty attributes.
    EXPECT_TRUE(KundeExportXml(db(), S("KN00000001"), 2, true).xml.isEmpty());
}

TEST_F(ExportTest, SavesWhereTheUserSaysAndProposesAPlainName)
{
    struct Case {
        const char* vorname;
        const char* nachname;
        const char* file;
    };
    // The name is first name, underscore, surname and a fixed ending. "../.." shrinks to three
    // underscores, and the fourth before the x is the separator. In "C\D*?" three characters are
    // replaced one by one, so D is followed by two underscores plus the one of the ending.
    const Case cases[] = {
        {"Erika", "Muster", "Erika_Muster_Movanta-Export.xml"},
        {"../..", "x", "____x_Movanta-Export.xml"},
        {"A:B", "C\\D*?", "A_B_C_D___Movanta-Export.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KundeExportFileName(S(c.vorname), S(c.nachname)), S(c.file));

    PresetDialogs dialogs;
    const QString path = QDir(temp.path()).filePath(S("gespeichert.xml"));
    // Answers are used in order: the empty path is a cancelled dialog, so the first export returns
    // false and writes nothing, and the second one saves to the path.
    dialogs.answerFile(QString()).answerFile(path);
    TMovantaKunde kunde;
    EXPECT_FALSE(kunde.ExportXml(S("KN00000001"), 1));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(kunde.ExportXml(S("KN00000001"), 1));
    // The suite's user holds no money right: the file carries no account.
    EXPECT_EQ(ReadFile(path), KundeExportXml(db(), S("KN00000001"), 1, false).xml.toUtf8());
    EXPECT_TRUE(ReadFile(path).contains("<Bankverbindung Kontonummer=\"\" BLZ=\"\" Kontoinhaber=\"\"/>"));
    // The counter-check: with the account allowed the number is filled, so the empty attributes
    // above come from the missing right and not from missing data.
    EXPECT_FALSE(KundeExportXml(db(), S("KN00000001"), 1, true).xml.contains(S("Kontonummer=\"\"")));
    EXPECT_EQ(dialogs.shown().back().caption, S("Kundendaten exportieren"));
    // Nothing is asked for a customer not found.
    dialogs.clear();
    EXPECT_FALSE(kunde.ExportXml(S("KN00000099"), 1));
    EXPECT_TRUE(dialogs.shown().empty());
}

// A name typed without its ending is saved as the XML file the dialog offered, not as "keller".
TEST_F(ExportTest, ANameTypedWithoutEndingIsSavedAsXml)
{
    PresetDialogs dialogs;
    dialogs.answerFile(QDir(temp.path()).filePath(S("keller")));
    TMovantaKunde kunde;
    ASSERT_TRUE(kunde.ExportXml(S("KN00000001"), 1));
    // The ending has to be added before writing; a bare "keller" left beside "keller.xml" would
    // fail here.
    EXPECT_FALSE(QFile::exists(QDir(temp.path()).filePath(S("keller"))));
    EXPECT_EQ(ReadFile(QDir(temp.path()).filePath(S("keller.xml"))),
              KundeExportXml(db(), S("KN00000001"), 1, false).xml.toUtf8());
}

// The file holds the insurance number, the insurer and the bank: whatever the umask it is its
// user's only, also where it replaces a file others could read.
TEST_F(ExportTest, TheFileIsTheUsersOnly)
{
    // Under this mask a file created in the usual way ends up as 0644, so a mode of 0600 can come
    // only from the export itself.
    const Umask usual(022);
    const QString path = QDir(temp.path()).filePath(S("Erika.xml"));
    // The order counts: the first pass creates the file, and the second opens it up to 0644 and
    // exports over it, so permissions kept from the old file would show.
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "over a readable file" : "new file");
        if (again)
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        PresetDialogs dialogs;
        dialogs.answerFile(path);
        TMovantaKunde kunde;
        ASSERT_TRUE(kunde.ExportXml(S("KN00000001"), 1));
        EXPECT_EQ(FileMode(path), 0600);
    }
}

} // namespace
