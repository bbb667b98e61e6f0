// The SRZH channel of a run against a TLS centre server: what reaches the centre's five tables, the
// confirmation document, which cases are closed here, and what stops the transfer before it writes.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include "billing/centres/centre_login_dialog.h"
#include "billing/run/billing_run_dialog.h"
#include "billing/run/edl/edl_work_folder.h"
#include "billing/run/srzh/srzh_transfer.h"
#include "data/domain/receipt_number.h"
#include "edl_fixture.h"
#include "srzh_centre_fixture.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/shell/test_main_window.h"
#include "support/stage_desk.h"

namespace {

// Joins the local database of EdlRunDb with a centre server that the suite shares. SetUp prepares
// three cases in different states; a test runs them through transfer() or through the run dialog
// and then compares both ends, the local one with stage() and the centre with atCentre(). Rows at
// the centre pile up from test to test, so the queries narrow themselves to lastTransfer().
class SrzhRun : public EdlRunDb {
public:
    // These static functions hide those of the base class, so the base has to be called by name.
    // The teardown goes in the reverse order.
    static void SetUpTestSuite()
    {
        EdlRunDb::SetUpTestSuite();
        s_centre = StartSrzhCentre();
    }
    static void TearDownTestSuite()
    {
        s_centre.reset();
        EdlRunDb::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        // Checked first, so that a centre that did not start ends the setup before any local data
        // is prepared.
        ASSERT_EQ(s_centre->problem(), QString());
        EdlRunDb::SetUp();
        // Stores the address, key and certificate paths of this server for the login to read. The
        // customer number and code are not among them; presetLogin() types those.
        ASSERT_TRUE(WriteSrzhConnectionSettings(SrzhCentreSettings(*s_centre)));
        ASSERT_TRUE(SetBillingWorkFolder(QDir(folder.path()).filePath(S("work"))));
        truncate({S("tab_standorte")});
        const Rows rows(db());
        rows.location(1, S("Mitte"), S("Reha Mitte")).insert();
        // Without this value the transfer stops before the login, as the last test shows. The
        // expected rows of the first test carry the same 5 as bundesland.
        rows.globalValue(S("TARIFBEREICH"), S("5")).at(1).insert();
        // All signed, issued "never" (01.01.1900).
        signedCase("RR00000011", "KN00000011", 604503, {S("2024-04-02"), S("2024-04-09"), S("2024-05-07")}, 3);
        // The first test expects no verschreibungsdatum for this case: 1900-01-01 counts as
        // missing, and the date of the first participation does not take its place.
        db().execute(S("UPDATE tab_rezepte SET Ausstellungsdatum='1900-01-01',Erstteilnahme='2024-01-20' WHERE "
                       "Rezept_ID='RR00000011'"));
        // Two of four signed, billed once before through SRZH.
        signedCase("RR00000012", "KN00000012", 604509,
                   {S("2024-04-03"), S("2024-04-10"), S("2024-04-17"), S("2024-04-24")}, 2, "Meier");
        billed("RR00000012", "2024-03-31", "2024-04-01 09:00:00", "04000001");
        // Only the row already billed, stage TA, gets the old run number. The open provision at
        // bereitTA keeps an empty RN until a transfer closes it.
        db().execute(S("UPDATE tab_rezepte_ar SET RN='SRZH01042024090000' WHERE Rezept_ID='RR00000012' AND "
                       "Stufe='TA'"));
        // Functional training, nothing signed.
        signedCase("FR00000013", "KN00000013", 704505, {S("2024-04-04")}, 0, "Schulz");
    }

    // Runs the channel over the cases with this access code; the hints.
    QString transfer(const std::vector<QString>& rezeptIds, const QString& code = kSrzhCode,
                     bool* transferred = nullptr, bool* failed = nullptr, std::function<void(BillingRun&)> step = {})
    {
        std::vector<BillingCase> cases;
        for (const QString& id : rezeptIds)
            cases.push_back({id, 1, 0});
        BillingRun billingRun(db(), runData(cases));
        // Stands in for opening the receipt print and notes the run time it was called with.
        // printedRun stays a null QDateTime as long as nobody asks for the print.
        billingRun.showReceiptPrint = [this](const QDateTime& runTime) { printedRun = runTime; };
        // The login opens as a modal dialog inside TransferSrzh, so its answer must be in place
        // before the channel starts.
        presetLogin(code);
        bool done = false;
        // RunChannel returns the hints, so the result of TransferSrzh leaves the lambda through
        // `done`. It stays false if the transfer ends by an exception. `step` lets a test act
        // while the run is under way.
        const QString hints = RunChannel(
            billingRun, [&done, this](BillingRun& r) { done = TransferSrzh(r, centre); }, failed, std::move(step));
        // Replaces the handler with an empty one, so that the code captured for this run does not
        // answer a later login.
        PresetModal<TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN>({});
        if (transferred)
            *transferred = done;
        return hints;
    }
    // The login dialog answers as a user who types the customer number and this code.
    static void presetLogin(const QString& code)
    {
        // Calls Login() instead of just accepting the dialog, so the real check of the code runs
        // and a wrong one produces its error box.
        PresetModal<TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN>([code](TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN& login) {
            login.findChild<QLineEdit*>(S("Edit_Benutzername"))->setText(kSrzhCustomer);
            login.findChild<QLineEdit*>(S("Edit_Passwort"))->setText(code);
            login.Login();
            return login.result();
        });
    }
    static QString atCentre(const QString& statement) { return s_centre->query(statement, S("srzh")); }
    // Ids grow with each transfer, so the highest belongs to the latest one. A run that stops
    // before writing leaves it unchanged, which the last test relies on.
    static QString lastTransfer() { return atCentre(S("SELECT MAX(id) FROM abrechnung_transfernummer")); }
    // Stage, BN and RN of the case here.
    static QString stage(const char* rezeptId)
    {
        // Takes the newest row, because a case billed before has several. IFNULL keeps the places
        // of BN and RN: CONCAT_WS would skip a NULL, but this way an open case reads "bereitTA"
        // followed by two blanks.
        return db()
            .scalar(S("SELECT CONCAT_WS(' ',Stufe,IFNULL(BN,''),IFNULL(RN,'')) FROM tab_rezepte_ar WHERE Rezept_ID=? "
                      "ORDER BY AR_Datum DESC LIMIT 1"),
                    {S(rezeptId)})
            .toString();
    }
    // The printed receipt number as the centre should hold it, built by the program's own
    // function.
    QString receipt(const char* rezeptId) const { return BuildBelegnummer(S("260000011"), S(rezeptId), 1); }

    static inline std::unique_ptr<TlsCentreServer> s_centre;
    DbConnection centre{S("ADOConnection_Abrechnungszentrum")};
    PresetDialogs dialogs;
    QDateTime printedRun;
};

// The full run with all three cases. It follows the data outwards: the hints, the transfer row,
// the case rows, the positions, the visits, and at last the PDF files against the documents stored
// at the centre.
TEST_F(SrzhRun, WritesEveryValueClosesTheCasesAndOffersTheReceiptPrint)
{
    // Answers the question about the receipt print. With Yes the callback runs, which the test
    // sees by printedRun holding the run time.
    dialogs.answer(DlgButton::Yes);
    bool transferred = false;
    const QString hints = transfer({S("RR00000011"), S("RR00000012"), S("FR00000013")}, kSrzhCode, &transferred);
    EXPECT_TRUE(transferred);
    EXPECT_EQ(hints, S("Datentransfer an das Rechenzentrum der SRZH GmbH wird vorbereitet...\r\n"
                       "Datenübertragung an die SRZH GmbH läuft - bitte warten...\r\n"
                       "Datenübertragung an die SRZH GmbH abgeschlossen...\r\n"
                       "Belegnummerndruck wird initialisert...\r\n"));
    EXPECT_TRUE(dialogs.wasShown(S("Zum Belegnummerdruck wechseln?")));
    EXPECT_EQ(printedRun, kRunTime);

    const QString transfer = lastTransfer();
    EXPECT_EQ(atCentre(S("SELECT CONCAT_WS('|', ik, srzh_abrechnungsnummer) FROM abrechnung_transfernummer WHERE "
                         "id=") +
                       transfer),
              S("260000011|K1001"));
    // One list for three uses: it builds the SELECT, gives the number of fields each row must
    // have, and names the column when a comparison fails.
    const QString columns = S("belegnummer, belegnummerdruck, name, vorname, plz, ort, strasse, geburtsdatum, versnr, "
                              "verschreibungsdatum, genehmigungsdatum, genehmigungskennzeichen, "
                              "betriebsstaettennummer, lebenslangearztnummer, kassenik, abrechnungscode, laenderkz, "
                              "bruttogesamt, status, verordnungstyp, verordnungsart, verordnungsmuster, bundesland, "
                              "ideinlieferungsart, idabrechnungsart");
    const QStringList names = columns.split(S(", "));
    QStringList orEmpty; // an empty column shows as "-"
    // CONCAT_WS leaves out NULL values, which would move the later columns one place to the left.
    // The dash keeps each value in its place.
    for (const QString& name : names)
        orEmpty << S("IFNULL(%1,'-')").arg(name);
    // The answer has one line per case. Skipping empty parts drops what a line break at the end
    // would add, and ordering by id gives the order in which the cases were passed in.
    const QStringList rows = atCentre(S("SELECT CONCAT_WS('|', %1) FROM abrechnung_verordnung WHERE "
                                        "id_transfernummer=%2 ORDER BY id")
                                          .arg(orEmpty.join(u','), transfer))
                                 .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3) << rows.join(u'\n').toStdString();
    // Column by column, in the order above, behind the receipt number.
    const QString expected[] = {
        receipt("RR00000011") + S("|Müller|Anna|50667|Köln|Lindenweg 3|1958-03-07|A123456789|-|-|K1|011234500|"
                                  "123456701|101234567|61|D|37.50|10001|1|2|1|5|1|1"),
        receipt("RR00000012") + S("|Meier|Anna|50667|Köln|Lindenweg 3|1958-03-07|A123456789|2024-01-10|-|K1|"
                                  "011234500|123456701|101234567|61|D|50.00|10001|1|1|1|5|3|2"),
        receipt("FR00000013") + S("|Schulz|Anna|50667|Köln|Lindenweg 3|1958-03-07|A123456789|2024-01-10|-|K1|"
                                  "011234500|123456701|101234567|62|D|12.50|10001|1|1|1|5|2|1"),
    };
    const char* ids[] = {"RR00000011", "RR00000012", "FR00000013"};
    for (int r = 0; r < 3; ++r) {
        // Splitting keeps empty parts, so an empty text is still counted and the size check holds.
        const QStringList actual = rows[r].split(u'|');
        ASSERT_EQ(actual.size(), names.size()) << rows[r].toStdString();
        // The receipt number is the one the case was closed with here.
        const QString closed = stage(ids[r]);
        // The centre gets the receipt number as a plain number, while the local BN has eight
        // digits: 42 there would be 00000042 here. RN is "SRZH" and the run time, 14.06.2024
        // 09:30:15 written without separators.
        EXPECT_EQ(closed, S("TA %1 SRZH14062024093015").arg(actual[0].toLongLong(), 8, 10, QChar(u'0')));
        // The expected texts leave out belegnummer, which was compared just above, so column c
        // matches part c - 1: belegnummerdruck, column 1, is part 0.
        for (int c = 1; c < names.size(); ++c)
            EXPECT_EQ(actual[c], expected[r].split(u'|').value(c - 1)) << ids[r] << ' ' << names[c].toStdString();
    }
    // Each visit costs 12.50, so the sums are 3 x 12.50 = 37.50, 4 x 12.50 = 50.00 and 12.50.
    // Nothing behind the last bar means that the third case has an empty name for its position;
    // NULL would show as "-".
    EXPECT_EQ(atCentre(S("SELECT GROUP_CONCAT(CONCAT_WS('|', h.positionsnummer, h.gesamtpreis, h.anzahl, "
                         "IFNULL(h.bezeichnung,'-')) ORDER BY h.id SEPARATOR ';') FROM abrechnung_verordnungheilmittel "
                         "h JOIN abrechnung_verordnung v ON v.id=h.id_verordnung WHERE v.id_transfernummer=") +
                       transfer),
              S("604503|37.50|3|Rehabilitationssport;604509|50.00|4|Rehabilitationssport im Wasser;704505|12.50|1|"));
    // Unsigned visits are transferred as well and differ only in eTNB: three of three signed in
    // the first case, two of four in the second, none in the third.
    EXPECT_EQ(atCentre(S("SELECT GROUP_CONCAT(CONCAT_WS('|', t.behandlungsdatum, t.einzelpreis, t.eTNB) ORDER BY "
                         "t.id SEPARATOR ';') FROM abrechnung_verordnungtermine t JOIN abrechnung_verordnungheilmittel "
                         "h ON h.id=t.id_heilmittel JOIN abrechnung_verordnung v ON v.id=h.id_verordnung WHERE "
                         "v.id_transfernummer=") +
                       transfer),
              S("2024-04-02|12.5000000000|1;2024-04-09|12.5000000000|1;2024-05-07|12.5000000000|1;2024-04-03|"
                "12.5000000000|1;2024-04-10|12.5000000000|1;2024-04-17|12.5000000000|0;2024-04-24|12.5000000000|0;"
                "2024-04-04|12.5000000000|0"));

    // The confirmations of the cases with signed visits, in the run's folder and as the document rows.
    const QDir documents(QDir(folder.path()).filePath(S("work/SRZH/2024-06-14-09-30-15")));
    // Two files for three cases: FR00000013 has no signed visit, so there is nothing to confirm.
    EXPECT_EQ(files(documents.path()), (QStringList{S("ZRW_") + receipt("RR00000011") + S(".PDF"),
                                                    S("ZRW_") + receipt("RR00000012") + S(".PDF")}));
    // A connection of its own, logged in as the customer, fetches the documents as bytes. The
    // lambda ends that connection right after the query, while the rows live on.
    const SqlRows blobs = [&] {
        DbConnection reader(S("srzh-reader"));
        reader.open(SrzhCentreParams(*s_centre));
        return reader.select(S("SELECT v.belegnummerdruck, d.dokument, d.lfd_dokNr FROM abrechnung_verordnungdokument "
                               "d JOIN abrechnung_verordnung v ON v.id=d.id_verordnung WHERE v.id_transfernummer=? "
                               "ORDER BY d.id"),
                             {transfer});
    }();
    ASSERT_EQ(blobs.rows.size(), 2u);
    // Finds the file by the receipt number of its row, so a document stored under the wrong case
    // is noticed by the comparison of the bytes.
    for (const QVariantList& row : blobs.rows) {
        SCOPED_TRACE(row.value(0).toString().toStdString());
        EXPECT_EQ(row.value(2).toInt(), 1);
        QFile stored(documents.filePath(S("ZRW_") + row.value(0).toString() + S(".PDF")));
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_EQ(stored.readAll(), row.value(1).toByteArray());
        const QString pdf = stored.fileName();
        ToolOutput(S("qpdf"), {S("--check"), pdf});
        const QString info = ToolOutput(S("pdfinfo"), {pdf});
        // One or two pages are accepted, since the length depends on the layout.
        EXPECT_TRUE(QRegularExpression(S("Pages:\\s+[12]\\n")).match(info).hasMatch()) << info.toStdString();
        const QString text = ToolOutput(S("pdftotext"), {S("-layout"), pdf, S("-")});
        // The text is taken out of the finished PDF, which shows that the receipt number and the
        // insurance number can be read there and were not merely passed in.
        EXPECT_TRUE(text.contains(row.value(0).toString())) << text.toStdString();
        EXPECT_TRUE(text.contains(S("A123456789")));
        // The participant's signature of each visit is a picture of 440 x 110.
        const QString pictures = ToolOutput(S("pdfimages"), {S("-list"), pdf});
        EXPECT_TRUE(QRegularExpression(S("\\b440\\s+110\\b")).match(pictures).hasMatch()) << pictures.toStdString();
    }
}

// Three cases that cannot go through, each for another reason, stand before a good one. The good
// one comes last, so its arrival proves that the run went on after each of them.
TEST_F(SrzhRun, ACaseTheCentreRefusesOrWithoutCaseDataOrVisitsStaysOpen)
{
    // Of the prepared cases only RR00000011 has a visit on 2024-05-07, so the trigger hits that
    // case alone.
    ASSERT_TRUE(s_centre->sql(S("DELIMITER //\nCREATE TRIGGER refuse_may_visit BEFORE INSERT ON "
                                "abrechnung_verordnungtermine FOR EACH ROW IF NEW.behandlungsdatum='2024-05-07' THEN "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF//\nDELIMITER ;\n"),
                              S("srzh")))
        << s_centre->problem().toStdString();
    // An insurer unknown here: the case has no case data.
    db().execute(S("UPDATE tab_kundendaten_kvk SET KK_Nummer='7654321' WHERE KVK_ID='KV00000013'"));
    // A provided case with an empty list of visits, the third reason for staying open.
    signedCase("RR00000014", "KN00000014", 604503, {}, 0, "Lehmann");
    // The print is still offered because one case went through. Declining it keeps printedRun
    // null, which is checked below.
    dialogs.answer(DlgButton::No);
    const QString hints = transfer({S("RR00000011"), S("FR00000013"), S("RR00000014"), S("RR00000012")});
    // The server outlives this test, and other tests transfer the same case, so the trigger must
    // go before any check can end the test early.
    ASSERT_TRUE(s_centre->sql(S("DROP TRIGGER refuse_may_visit"), S("srzh")));
    // The centre's refusal stands inside the sentence of the exec path.
    EXPECT_TRUE(hints.contains(S("RR000000110010 wurde nicht übertragen:\r\nDer Datenbankserver hat die Anweisung "
                                 "nicht ausgeführt. (Meldung des Datenbankservers: „refused“)")))
        << hints.toStdString();
    EXPECT_TRUE(hints.contains(S("Keine Falldaten zu FR000000130010 - nicht übertragen"))) << hints.toStdString();
    // Refused cases do not break off the run: it still ends with its normal closing line.
    EXPECT_TRUE(hints.endsWith(S("Datenübertragung an die SRZH GmbH abgeschlossen...\r\n")));
    EXPECT_EQ(printedRun, QDateTime());
    // Only the last case reached the centre, with all its rows, and only it is closed.
    const QString transfer = lastTransfer();
    EXPECT_EQ(atCentre(S("SELECT GROUP_CONCAT(belegnummerdruck) FROM abrechnung_verordnung WHERE id_transfernummer=") +
                       transfer),
              receipt("RR00000012"));
    // All four visits of RR00000012 count, the two unsigned ones included.
    EXPECT_EQ(atCentre(S("SELECT COUNT(*) FROM abrechnung_verordnungtermine t JOIN abrechnung_verordnungheilmittel h "
                         "ON h.id=t.id_heilmittel JOIN abrechnung_verordnung v ON v.id=h.id_verordnung WHERE "
                         "v.id_transfernummer=") +
                       transfer),
              S("4"));
    // The blanks at the end are the empty BN and RN: no number was assigned to a case that did not
    // reach the centre.
    for (const char* open : {"RR00000011", "FR00000013", "RR00000014"})
        EXPECT_EQ(stage(open), S("bereitTA  ")) << open;
    EXPECT_TRUE(stage("RR00000012").endsWith(S(" SRZH14062024093015")));
}

// After the run read its cases, desk B, a process of its own, takes the partial provision of
// RR00000012 back and provides it for the final billing: that case is not closed, B's provision
// stays, and the run says so.
TEST_F(SrzhRun, ACaseProvidedAnewAfterTheRunReadItIsNotClosed)
{
    dialogs.answer(DlgButton::No);
    bool failed = false;
    // The step hands control to the test while the run is working. At index 1 the change of desk B
    // falls between the reading of the case and its closing.
    const QString hints = transfer({S("RR00000011"), S("RR00000012")}, kSrzhCode, nullptr, &failed, [](BillingRun& r) {
        if (r.CaseIndex == 1)
            EXPECT_TRUE(AllWorkstationsSucceeded(
                {RunStageDesk(databaseName(), {S("take back RR00000012"), S("provide RR00000012 1 EA 2024-06-13")})}));
    });
    EXPECT_TRUE(hints.contains(S("Die Verordnung konnte nicht aktualisiert werden"))) << hints.toStdString();
    // The stage is the one desk B set, and BN and RN are still empty, so the run has overwritten
    // nothing.
    EXPECT_EQ(stage("RR00000012"), S("bereitEA  "));
}

// After the run read its cases, desk B, a process of its own, enters a visit of RR00000012 inside its
// provided period: the centre gets nothing of that case, which stays provided for the next transfer
// with the run saying why, and the other case is transferred and closed with what the centre got.
TEST_F(SrzhRun, ACaseWhoseVisitsChangedAfterTheRunReadItIsNotTransferred)
{
    dialogs.answer(DlgButton::No);
    bool failed = false;
    // The same moment as in the test before, but now the visits change and not the provision. This
    // is noticed before the case is written to the centre, not only when it is closed.
    const QString hints = transfer({S("RR00000011"), S("RR00000012")}, kSrzhCode, nullptr, &failed, [](BillingRun& r) {
        if (r.CaseIndex == 1)
            EXPECT_TRUE(
                AllWorkstationsSucceeded({RunStageDesk(databaseName(), {S("visit RR00000012 2024-05-02T10:00:00")})}));
    });
    // Changed visits only leave out the one case; the run itself does not count as failed.
    EXPECT_FALSE(failed);
    EXPECT_TRUE(hints.contains(S("RR000000120010 wurde nicht übertragen:\r\nDie Besuche der Verordnung wurden an "
                                 "einem anderen Arbeitsplatz geändert")))
        << hints.toStdString();
    EXPECT_EQ(stage("RR00000012"), S("bereitTA  "));
    EXPECT_EQ(atCentre(S("SELECT GROUP_CONCAT(belegnummerdruck) FROM abrechnung_verordnung WHERE id_transfernummer=") +
                       lastTransfer()),
              receipt("RR00000011"));
    // The local row holds the number of visits and the price in cents: 3 and 1250, the same three
    // visits at 12.50 that the centre gets for this case.
    EXPECT_EQ(db().scalar(S("SELECT CONCAT(Stufe,' ',ATN,' ',EP) FROM tab_rezepte_ar WHERE Rezept_ID='RR00000011'"))
                  .toString(),
              S("TA 3 1250"));
}

// The same transfer started from the dialog a user sees. With both cases through, the dialog
// accepts itself.
TEST_F(SrzhRun, TheRunDialogTransfersAndClosesAfterwards)
{
    TestMainWindow window;
    // Registers a window that lives on this function's stack, so the pointer has to be taken back
    // before the function ends.
    SetMainWindow(&window);
    TForm_Abrechnung_GKV dialog;
    prepareRunDialog(dialog, {{S("RR00000011"), 1, 0}, {S("RR00000012"), 1, 0}});
    dialog.show();
    dialog.ComboBoxFormat()->setCurrentIndex(dialog.ComboBoxFormat()->findText(kChannelSrzh));
    // Both answers must be ready before the start button is pressed, because the click returns
    // only after the run has finished.
    presetLogin(kSrzhCode);
    dialogs.answer(DlgButton::No);
    dialog.ButtonStartClick();
    PresetModal<TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN>({});
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << dialog.MemoHints()->toPlainText().toStdString();
    // toPlainText() gives line breaks as a single \n, so the \r\n of the hints does not appear
    // here.
    EXPECT_TRUE(dialog.MemoHints()->toPlainText().endsWith(S("Datenübertragung an die SRZH GmbH abgeschlossen...\n")));
    EXPECT_TRUE(stage("RR00000012").endsWith(S(" SRZH14062024093015")));
    EXPECT_TRUE(KeepWidgetPicture(dialog, S("billing-srzh-uebertragung.png"), dialog.size()));
    SetMainWindow(nullptr);
}

// Refused cases keep the dialog open with how many went and which did not; the receipt print is
// offered only when some went.
TEST_F(SrzhRun, TheRunDialogKeepsRefusedCasesOnScreen)
{
    // Each row is a round of its own. The condition becomes part of a trigger: "IS NOT NULL" hits
    // every visit and thus both cases, while the single date hits only RR00000011. `asked` tells
    // whether the receipt print should be offered, which needs at least one transferred case.
    const struct {
        const char* name;
        const char* refused; // the visit dates the centre refuses
        const char* caption;
        const char* summary;
        bool asked;
    } cases[] = {
        {"all refused", "behandlungsdatum IS NOT NULL", " Abrechnungsdaten wurden nicht exportiert ",
         "Keiner der 2 Fälle wurde exportiert.\n", false},
        {"one refused", "behandlungsdatum='2024-05-07'",
         " Abrechnungsdaten wurden nur teilweise exportiert (1 von 2 Fällen) ",
         "1 von 2 Fällen wurden exportiert. Nicht exportiert:\nRR000000110010\n", true},
    };
    TestMainWindow window;
    SetMainWindow(&window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest prepares the fixture only once per test, so each further round has to reset
        // it by hand. Otherwise the second round would find the case that the first one left
        // behind.
        TearDown();
        SetUp();
        // Created anew for each round with its own condition. The text is put behind "NEW.", which
        // gives for example "IF NEW.behandlungsdatum='2024-05-07' THEN".
        ASSERT_TRUE(s_centre->sql(S("DELIMITER //\nCREATE TRIGGER refuse_visits BEFORE INSERT ON "
                                    "abrechnung_verordnungtermine FOR EACH ROW IF NEW.%1 THEN SIGNAL SQLSTATE '45000' "
                                    "SET MESSAGE_TEXT='refused'; END IF//\nDELIMITER ;\n")
                                      .arg(S(c.refused)),
                                  S("srzh")))
            << s_centre->problem().toStdString();
        TForm_Abrechnung_GKV dialog;
        prepareRunDialog(dialog, {{S("RR00000011"), 1, 0}, {S("RR00000012"), 1, 0}});
        dialog.show();
        dialog.ComboBoxFormat()->setCurrentIndex(dialog.ComboBoxFormat()->findText(kChannelSrzh));
        presetLogin(kSrzhCode);
        // An answer is laid out only where the question is expected, so allAnswersUsed() below
        // also proves that it was really asked.
        if (c.asked)
            dialogs.answer(DlgButton::No);
        dialog.ButtonStartClick();
        PresetModal<TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN>({});
        // Comes before the checks: the next round creates a trigger of the same name, and that
        // fails while the old one exists.
        ASSERT_TRUE(s_centre->sql(S("DROP TRIGGER refuse_visits"), S("srzh")));
        const QString hints = dialog.MemoHints()->toPlainText();
        EXPECT_TRUE(dialog.isVisible());
        // The counterpart to the test before: with a refused case the dialog must not accept
        // itself, or the summary would vanish with it.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.GroupBoxProgress()->title(), S(c.caption));
        // Compares the colour of the caption, a dark red, because the caption has to stand out as
        // well as change its text.
        EXPECT_EQ(dialog.GroupBoxProgress()->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
        EXPECT_TRUE(hints.contains(S("RR000000110010 wurde nicht übertragen:\nDer Datenbankserver hat die Anweisung "
                                     "nicht ausgeführt. (Meldung des Datenbankservers: „refused“)")))
            << hints.toStdString();
        EXPECT_TRUE(hints.endsWith(S(c.summary))) << hints.toStdString();
        EXPECT_EQ(dialogs.wasShown(S("Zum Belegnummerdruck wechseln?")), c.asked);
        EXPECT_TRUE(dialogs.allAnswersUsed());
        EXPECT_EQ(dialog.ButtonExit()->text(), S("&Schließen"));
    }
    SetMainWindow(nullptr);
}

// The damaged signature belongs to the second of three cases. The case before it shows what stays
// done, the one after it that the run does not go on.
TEST_F(SrzhRun, AnUnreadableVisitSignatureStopsTheTransferBeforeTheCaseIsWritten)
{
    // Breaks the stored signature of a single visit, the one of 10.04.2024 that the message below
    // names. The other signature of the case stays readable.
    db().execute(S("UPDATE tab_besuchsverlauf_dsig SET DS='kaputt' WHERE Verlauf_ID='BV00001201'"));
    bool failed = false;
    const QString hints = transfer({S("RR00000011"), S("RR00000012"), S("FR00000013")}, kSrzhCode, nullptr, &failed);
    // Unlike a refusal by the centre, which concerns one case, this error ends the whole run as
    // failed.
    EXPECT_TRUE(failed);
    EXPECT_TRUE(dialogs.wasShown(S("Fehler bei der Verarbeitung der digitalen Unterschrift:\nvon Anna Meier vom "
                                   "10.04.2024\nNehmen sie die Bereitstellung für diesen Abrechnungsfall zurück.")));
    // The closing line must be missing, since the run broke off in the middle.
    EXPECT_FALSE(hints.contains(S("abgeschlossen"))) << hints.toStdString();
    // The case before stays closed and transferred; the broken one and the rest are neither.
    EXPECT_EQ(atCentre(S("SELECT GROUP_CONCAT(belegnummerdruck) FROM abrechnung_verordnung WHERE id_transfernummer=") +
                       lastTransfer()),
              receipt("RR00000011"));
    EXPECT_TRUE(stage("RR00000011").endsWith(S(" SRZH14062024093015")));
    // Both remain provided with empty BN and RN, so they can go into a later transfer.
    for (const char* open : {"RR00000012", "FR00000013"})
        EXPECT_EQ(stage(open), S("bereitTA  ")) << open;
}

// Two reasons that stop the channel before it writes: a missing tariff area and a login the centre
// rejects. Each must show exactly one box, leave no transfer row and keep the case open.
TEST_F(SrzhRun, StopsBeforeWritingWithoutTariffAreaOrLogin)
{
    // `arrange` changes the data after SetUp, and `code` is what the login types. The wrong code
    // differs from the right one only in its last character.
    const struct {
        const char* what;
        std::function<void()> arrange;
        QString code;
        const char* box;  // shown to the user; empty: none
        const char* hint; // the hints; empty: none
    } cases[] = {
        {"no tariff area", [] { db().execute(S("DELETE FROM systab_global_values WHERE name='TARIFBEREICH'")); },
         kSrzhCode, "Ergänzen Sie den Tarifbereich für:\n\nReha Mitte", ""},
        {"wrong code", [] {}, S("Z-7;x\"2"), "Fehler beim Verbindungsaufbau\nAccess denied for user 'K1001'",
         "Übertragung an die SRZH GmbH abgebrochen...\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // `dialogs` is a member that the manual reset does not build anew. Without clearing it the
        // box of the first round would count in the second, where exactly one text is expected.
        dialogs.clear();
        // Has to follow SetUp, which enters the tariff area that the first round deletes.
        c.arrange();
        const QString before = lastTransfer();
        // Starts as true, so the false expected below can only come from the transfer.
        bool transferred = true;
        EXPECT_EQ(transfer({S("RR00000011")}, c.code, &transferred), S(c.hint));
        EXPECT_FALSE(transferred);
        ASSERT_EQ(dialogs.texts().size(), 1u);
        // Only the beginning is compared, because the server's message goes on after the
        // customer's name.
        EXPECT_TRUE(dialogs.texts()[0].startsWith(S(c.box))) << dialogs.texts()[0].toStdString();
        // The highest id has not moved, so not even the transfer row, the first thing a run writes
        // at the centre, was created.
        EXPECT_EQ(lastTransfer(), before) << "nothing written";
        EXPECT_EQ(stage("RR00000011"), S("bereitTA  "));
    }
}

} // namespace
