// The scanned prescriptions that go along with an SFTP delivery: which documents, under which names.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "billing/centres/prescription_pdfs.h"
#include "data/domain/receipt_number.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// Stores documents together with their bytes in the two document tables, lets
// ExportPrescriptionPdfs write the matching ones to a temporary folder, and compares file names,
// contents and hints with what is expected. The bytes of a document carry its own id, so a file
// found under some name can be traced back to its row.
class PrescriptionPdfs : public DbTest {
protected:
    void SetUp() override { truncate({S("tab_kunden_dokumente"), S("tab_kunden_dokumente_daten")}); }

    // Writes the description and the data as two rows that share Dokument_ID and location. The
    // defaults describe an unarchived document of DocType 0, so a call names a type or the archive
    // mark just where it matters.
    void document(const char* id, int standort, const char* rezeptId, const char* bezeichnung, const char* datei,
                  int docType = 0, int archiviert = 0)
    {
        const Rows rows(db());
        rows.row(S("tab_kunden_dokumente"), S("Standort_ID"))
            .at(standort)
            .set({{S("Dokument_ID"), S(id)},
                  {S("Kunden_ID"), S("KN00000001")},
                  {S("Bezeichnung"), S(bezeichnung)},
                  {S("Dateiname"), S(datei)},
                  {S("DocType"), docType},
                  {S("DocZuordnung"), S(rezeptId)},
                  {S("Archiviert"), archiviert}})
            .insert();
        rows.row(S("tab_kunden_dokumente_daten"), S("Standort_ID"))
            .at(standort)
            .set({{S("Dokument_ID"), S(id)}, {S("Data"), QByteArray(QByteArray("%PDF ") + id)}})
            .insert();
    }
};

TEST_F(PrescriptionPdfs, WritesTheScannedPrescriptionsOfEachCase)
{
    // The rows go in out of id order, yet D0000001 is expected as number 1 and this one as number
    // 3. The lower-case "vo-Scan", the extension ".PDF" and the "Foto" with DocType 2 are all
    // expected in the delivery.
    document("D0000003", 1, "RR00000001", "vo-Scan", "scan.pdf");
    document("D0000001", 1, "RR00000001", "Verordnung Seite 1", "s1.PDF");
    document("D0000002", 1, "RR00000001", "Foto", "foto.pdf", 2);
    document("D0000004", 1, "RR00000001", "Verordnung alt", "alt.pdf", 0, 1); // archived
    document("D0000005", 1, "RR00000001", "Verordnung Bild", "bild.jpg");     // no PDF
    document("D0000006", 1, "RR00000001", "Brief", "brief.pdf");              // no prescription
    document("D0000007", 2, "RR00000001", "Verordnung", "n.pdf");             // another location
    document("D0000008", 2, "RR00000002", "Verordnung", "n2.pdf");
    QTemporaryDir folder;
    std::vector<QString> hints;
    ASSERT_TRUE(ExportPrescriptionPdfs(db(), {{S("RR00000001"), 1, 0}, {S("RR00000002"), 2, 0}}, S("260000011"),
                                       folder.path(), [&](const QString& h) { hints.push_back(h); }));
    // A name is VO_, the receipt number built from IK, prescription and location, and a counter
    // that starts again at 1 for the second case.
    const QString first = S("VO_") + BuildBelegnummer(S("260000011"), S("RR00000001"), 1);
    const QString second = S("VO_") + BuildBelegnummer(S("260000011"), S("RR00000002"), 2);
    QStringList files = QDir(folder.path()).entryList(QDir::Files);
    files.sort();
    // Comparing the whole list also catches a file too many, such as the archived one or the JPG.
    EXPECT_EQ(files,
              (QStringList{first + S("_1.pdf"), first + S("_2.pdf"), first + S("_3.pdf"), second + S("_1.pdf")}));
    const std::pair<QString, QByteArray> contents[] = {{first + S("_1.pdf"), "%PDF D0000001"},
                                                       {first + S("_2.pdf"), "%PDF D0000002"},
                                                       {first + S("_3.pdf"), "%PDF D0000003"},
                                                       {second + S("_1.pdf"), "%PDF D0000008"}};
    for (const auto& [file, content] : contents) {
        QFile f(folder.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(f.readAll(), content) << file.toStdString();
    }
    // Two cases were exported, but the hint is expected once.
    EXPECT_EQ(hints, std::vector<QString>{S("Verordnungen werden für die Übermittlung vorbereitet, bitte warten...")});
}

} // namespace
