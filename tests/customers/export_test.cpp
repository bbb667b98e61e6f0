#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "customers/export/customer_export.h"
#include "support/preset_dialogs.h"
#include "support/shell/customers_db_test.h"
#include "support/test_environment.h"

namespace {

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
        truncate({S("tab_besuchsverlauf"), S("tab_rezepte_pt")});
        db().execute(S("UPDATE tab_krankenkassen_daten SET KassenNrAR = '101234567' WHERE KassenNr = '1234567'"));
        db().execute(S(
            "INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Anrede_ID, Geburtsdatum, Strasse, Ort_ID) "
            "VALUES (1, 'KN00000001', 'Erika', 'Muster/Schmidt', 2, '1958-03-07', 'Lindenweg 3', 1), "
            "(1, 'KN00000002', 'Hans', 'Leer', NULL, NULL, '', NULL), "
            "(1, 'KN00000003', 'Paula', 'Fertig', 1, '1970-01-01', 'Am Ring 1', 2)"));
        db().execute(S("INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, KK_Nummer, VersichertenNr, "
                       "Versichertenstatus, Statusergaenzung, Gueltigkeit, istArchiv) VALUES "
                       "('KV00000001', 1, 'KN00000001', '1234567', 'A123456789', '1', '4', '1226', 0), "
                       "('KV00000002', 1, 'KN00000001', '7654321', 'Z999999999', '3', '', '0120', 1)"));
        db().execute(S("INSERT INTO tab_bankverbindungen (BK_ID, Standort_ID, KLM_ID, BLZ, Kontonummer, Kontoinhaber, "
                       "aktive) VALUES ('BK00000001', 1, 'KN00000001', 10020030, '111', 'Erika Muster', 1), "
                       "('BK00000002', 1, 'KN00000001', 10020030, '222', 'Erika Muster', 1), "
                       "('BK00000003', 1, 'KN00000001', 50010060, '333', 'alt', 0)"));
        db().execute(S("INSERT INTO tab_kontakte (Kontakt_ID, StandortID, KAM_ID, Kontaktart_ID, Kontakt) VALUES "
                       "('KO00000001', 1, 'KN00000001', 1, '030 123456'), ('KO00000002', 1, 'KN00000001', 1, "
                       "'030 999'), ('KO00000003', 1, 'KN00000001', 2, '0170 555'), ('KO00000004', 1, 'KN00000001', "
                       "3, 'erika@example.org')"));
        db().execute(
            S("INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, Genehmigungsdatum, "
              "Ausstellungsdatum, GueltigAb, GueltigBis, Anzahl, RehaPosNr, EmpfAnzProWoche, istFertig) VALUES "
              "('RR00000001', 1, 'KN00000001', 1, '2024-01-05', '2024-01-02', '2024-01-08', '2025-07-07', 50, "
              "'50', 2, 0), "
              "('FR00000002', 1, 'KN00000001', 2, NULL, '2024-03-01', '2024-03-04', NULL, 24, NULL, 1, 0), "
              "('RR00000003', 1, 'KN00000001', 1, '2022-01-01', '2022-01-01', '2022-01-01', '2022-12-31', 50, "
              "'50', 2, 1), "
              "('RR00000004', 1, 'KN00000001', 4, NULL, '2024-02-01', NULL, NULL, 0, NULL, 0, 0), "
              "('RR00000005', 1, 'KN00000003', 1, NULL, '2021-01-01', NULL, NULL, 0, NULL, 0, 2)"));
        // Used units count; excused (1, 128) and unexcused (129) absences do not.
        db().execute(S("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) VALUES "
                       "('BV00000001', 1, 'RR00000001', '2024-01-10 10:00', 2), "
                       "('BV00000002', 1, 'RR00000001', '2024-01-12 10:00', 6), "
                       "('BV00000003', 1, 'RR00000001', '2024-01-15 10:00', 1), "
                       "('BV00000004', 1, 'RR00000001', '2024-01-17 10:00', 128), "
                       "('BV00000005', 1, 'RR00000001', '2024-01-19 10:00', 129), "
                       "('BV00000006', 2, 'RR00000001', '2024-01-22 10:00', 2)"));
    }
    // Exit code of xmllint checking the text against the export's schema.
    int validate(const QString& xml)
    {
        const QString path = QDir(temp.path()).filePath(S("export.xml"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
        file.close();
        QProcess xmllint;
        xmllint.setProcessChannelMode(QProcess::MergedChannels);
        xmllint.start(S("xmllint"), {S("--noout"), S("--schema"),
                                     SourceDir() + S("/customers/export/movanta_kunde_export.xsd"), path});
        EXPECT_TRUE(xmllint.waitForFinished(30000));
        EXPECT_EQ(xmllint.exitStatus(), QProcess::NormalExit) << xmllint.readAll().toStdString();
        return xmllint.exitCode();
    }

    QTemporaryDir temp;
};

TEST_F(ExportTest, TheFileMatchesTheGoldenOneAndTheSchema)
{
    const KundeExport data = KundeExportXml(db(), S("KN00000001"), 1);
    const QString golden = SourceDir() + S("/tests/customers/golden/kunde-export.xml");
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
    const QString empty = KundeExportXml(db(), S("KN00000002"), 1).xml;
    EXPECT_TRUE(empty.contains(S("<Versichertendaten VersichertenNr=\"\" Versichertenstatus=\"\" Statusergaenzung=\"\" "
                                 "Gueltigkeit=\"\" Kostentraegerkennung=\"\"/>")));
    EXPECT_TRUE(empty.contains(S("<Bankverbindung Kontonummer=\"\" BLZ=\"\" Kontoinhaber=\"\"/>")));
    EXPECT_TRUE(empty.contains(S("<Kontaktdaten Telefon=\"\" Mobil=\"\" EMail=\"\"/>")));
    EXPECT_FALSE(empty.contains(S("Verordnungen")));
    EXPECT_EQ(validate(empty), 0);
    EXPECT_FALSE(KundeExportXml(db(), S("KN00000003"), 1).xml.contains(S("Verordnungen")));
    EXPECT_TRUE(KundeExportXml(db(), S("KN00000001"), 2).xml.isEmpty());
}

TEST_F(ExportTest, SavesWhereTheUserSaysAndProposesAPlainName)
{
    struct Case {
        const char* vorname;
        const char* nachname;
        const char* file;
    };
    const Case cases[] = {
        {"Erika", "Muster", "Erika_Muster_Movanta-Export.xml"},
        {"../..", "x", "____x_Movanta-Export.xml"},
        {"A:B", "C\\D*?", "A_B_C_D___Movanta-Export.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KundeExportFileName(S(c.vorname), S(c.nachname)), S(c.file));

    PresetDialogs dialogs;
    const QString path = QDir(temp.path()).filePath(S("gespeichert.xml"));
    dialogs.answerFile(QString()).answerFile(path);
    TMovantaKunde kunde;
    EXPECT_FALSE(kunde.ExportXml(S("KN00000001"), 1));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(kunde.ExportXml(S("KN00000001"), 1));
    EXPECT_EQ(ReadFile(path), KundeExportXml(db(), S("KN00000001"), 1).xml.toUtf8());
    EXPECT_EQ(dialogs.shown().back().caption, S("Kundendaten exportieren"));
    // Nothing is asked for a customer not found.
    dialogs.clear();
    EXPECT_FALSE(kunde.ExportXml(S("KN00000099"), 1));
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
