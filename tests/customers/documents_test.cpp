/*
 * Follows a customer's document from the check of the file through the add and edit dialog into
 * the database, and from there to the opened copy, the card's sheet and the overview of all
 * customers. The tests start from emptied document and contract tables with two customers, and
 * documents get in either through the dialog or directly through store(). Message boxes and modal
 * dialogs are answered by presets that must be set before the call that shows them. Results are
 * mostly read back from the tables, where a document is one row of information and one row of
 * bytes that have to appear and disappear together.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include "customers/card/customer_card.h"
#include "customers/card/documents_sheet.h"
#include "customers/customers_library.h"
#include "customers/documents/document_add_dialog.h"
#include "customers/documents/document_files.h"
#include "customers/documents/documents_overview.h"
#include "customers/record/document_store.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/screen_boundary.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/customers_db_test.h"
#include "support/shell/test_main_window.h"

namespace {

// The owner's, group's and others' permissions; the "user" ones say what the test's user may
// do, which for root is everything.
const QFileDevice::Permissions kNotUser = QFileDevice::Permissions(0x7077);

// Records what the desktop was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Keeps the order of the calls and any repeats; the opening test relies on the positions.
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices calls this slot by its name, given as the string "open". Renaming it, or
    // dropping Q_OBJECT or the moc include at the end, breaks the connection without a compile
    // error at the place that registers it.
    void open(const QUrl& url) { opened << url; }
};

// Gives the first customer one open and one finished prescription and an open-ended contract, so
// that the link choices can be told apart. The second customer has none of these.
class DocumentsTest : public CustomersDbTest {
protected:
    void SetUp() override
    {
        CustomersDbTest::SetUp();
        truncate(
            {S("tab_kunden_dokumente"), S("tab_kunden_dokumente_daten"), S("tab_vertraege"), S("tab_vertragsmodelle")});
        // A trigger belongs to the schema and survives truncate(). One left by a run that was
        // stopped would make every later insert of document bytes fail, so it is dropped both here
        // and in TearDown.
        db().execute(S("DROP TRIGGER IF EXISTS Dokument_Fehler"));
        const Rows rows(db());
        rows.customer("KN00000001", "Erika", "Muster").insert();
        rows.customer("KN00000002", "Hans", "Zeller").insert();
        rows.customerDetails("KN00000001").insert();
        rows.customerDetails("KN00000002").insert();
        rows.prescription("RR00000001", "KN00000001").valid("2024-01-08", "2025-07-07").insert();
        rows.prescription("FR00000002", "KN00000001").valid("2022-01-03", "2023-01-02").finished().insert();
        rows.contractModel("VM00000001", "Fitness 12").insert();
        rows.contract("VG00000001", "KN00000001").model("VM00000001").valid("2024-02-01").insert();
        RegisterCustomersLibrary();
        ASSERT_TRUE(m_lookup->LoadDoctypes());
        ASSERT_TRUE(files.isValid());
    }
    void TearDown() override
    {
        db().execute(S("DROP TRIGGER IF EXISTS Dokument_Fehler"));
        CustomersDbTest::TearDown();
    }
    // Writes a file of exactly the given size into the temporary folder; the content is filler,
    // since the tests look at name and size. The file is closed when the function returns, so the
    // caller finds all bytes on disk. It uses EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    QString file(const QString& name, qint64 size)
    {
        const QString path = QDir(files.path()).filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(size, 'x'));
        return path;
    }
    // A stored document with its bytes.
    QString store(const char* bezeichnung, const QString& dateiname, const QByteArray& data, int docType = 3,
                  const char* kundenId = "KN00000001")
    {
        // Goes past the dialog and its checks, which lets a test store file names such as
        // "../../x". The last field stays empty, so a test that needs a link sets DocZuordnung
        // itself.
        NewDokument dokument{S(kundenId), 1, S(bezeichnung), dateiname, docType, {}};
        return InsertDokument(context, dokument, data);
    }
    int documents() { return count(S("SELECT COUNT(*) FROM tab_kunden_dokumente")); }
    // Counted apart from documents(), so that bytes left without their document, or the reverse,
    // are noticed.
    int contents() { return count(S("SELECT COUNT(*) FROM tab_kunden_dokumente_daten")); }

    PresetDialogs dialogs;
    QTemporaryDir files;
};

TEST_F(DocumentsTest, FilesAreTakenByExtensionAndSize)
{
    struct Case {
        const char* name;
        qint64 size;
        const char* problem;
    };
    // The limit includes its last byte: 2048000 bytes (2048 times 1000) pass, 2048001 do not. The
    // extension is compared without regard to case, as "Scan.PNG" shows. A name without an
    // extension puts an empty text into the message, hence the two blanks in the "ohne" case.
    const Case cases[] = {
        {"exakt.pdf", 2048000, ""},
        {"zu-gross.pdf", 2048001, "Die maximal zulässige Dateigröße beträgt 2 MB (2048 kb)!"},
        {"Scan.PNG", 10, ""},
        {"Foto.jpeg", 10, ""},
        {"Scan.tif", 10, "Der Dateityp tif wird nicht unterstützt!"},
        {"ohne", 10, "Der Dateityp  wird nicht unterstützt!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DokumentFileProblem(file(S(c.name), c.size)), S(c.problem)) << c.name;
    // The extension would be accepted here, so the message can only come from the missing file.
    EXPECT_EQ(DokumentFileProblem(QDir(files.path()).filePath(S("fehlt.pdf"))), S("Datei existiert nicht!"));
}

TEST_F(DocumentsTest, ANewDocumentNeedsATypeAndKeepsTheChosenLink)
{
    // The name has a dot of its own. Only the last suffix may be cut for the proposed title,
    // otherwise "Arztbrief Dr" would be left.
    const QString path = file(S("Arztbrief Dr. Weber.pdf"), 1000);
    auto dialog = TForm_DLG_Dokument_Add::CreateForFile(nullptr, S("Muster, Erika"), path, 1, S("KN00000001"));
    EXPECT_EQ(dialog->windowTitle(), S("Dokument hinzufügen [Muster, Erika]"));
    EXPECT_EQ(dialog->ComboBox_Bezeichnung()->currentText(), S("Arztbrief Dr. Weber"));
    // The dialog is never executed modally. The click runs its OK handler directly, and result()
    // tells whether it accepted.
    dialog->BitBtn_OK()->click();
    EXPECT_TRUE(dialogs.wasShown(S("Dokumententyp muss ausgewählt werden!")));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(documents(), 0);

    // Only the open prescription is offered; the finished one is not.
    dialog->SetLinkMode(DokumentLink::Verordnung);
    // RR00000001 is open and FR00000002 is finished, so one of the customer's two prescriptions
    // remains.
    ASSERT_EQ(dialog->DBLookupComboBox_Verknuepfung()->count(), 1);
    EXPECT_EQ(dialog->DBLookupComboBox_Verknuepfung()->itemText(0), S("Rehasport 2024-01-08  -  2025-07-07"));
    dialog->ChooseLink(S("RR00000001"));
    dialog->SetDocType(4);
    dialog->CheckBox_DeleteFile()->setChecked(true);
    dialog->BitBtn_OK()->click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(QFileInfo::exists(path));
    // The join returns a row only when information and bytes share document ID and location, so
    // one row proves that both were written and belong together.
    const SqlRows rows = db().select(
        S("SELECT d.Dokument_ID, d.Bezeichnung, d.Dateiname, d.DocType, d.DocZuordnung, d.Erfasser_ID, "
          "LENGTH(dd.Data) Laenge FROM tab_kunden_dokumente d JOIN tab_kunden_dokumente_daten dd USING (Dokument_ID, "
          "Standort_ID)"));
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.value(0, S("Dokument_ID")).toString(), dialog->DokumentId());
    EXPECT_EQ(rows.value(0, S("Dateiname")).toString(), S("Arztbrief Dr. Weber.pdf"));
    EXPECT_EQ(rows.value(0, S("DocType")).toInt(), 4);
    EXPECT_EQ(rows.value(0, S("DocZuordnung")).toString(), S("RR00000001"));
    EXPECT_EQ(rows.value(0, S("Erfasser_ID")).toInt(), 7);
    EXPECT_EQ(rows.value(0, S("Laenge")).toInt(), 1000);
    // No row may stay behind in systab_sperrtabelle after a successful save; the next test asks
    // the same after a failed one.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);

    // The card's list shows the link with the prescription's validity.
    Dataset list;
    list.setConnection(&db());
    list.setCommandText(SqlKundeDokumente(S("KN00000001"), 1, false).join(S("\r\n")));
    list.open();
    EXPECT_EQ(list.fieldByName(S("Zuordnung")).asString(), S("Verordnung"));
    // The date is not stored with the document. It comes from prescription RR00000001 through the
    // link.
    EXPECT_EQ(list.fieldByName(S("GueltigBis")).asDate(), QDate(2025, 7, 7));
}

TEST_F(DocumentsTest, AFailingWriteKeepsTheDialogTheOriginalAndNothingElse)
{
    // Lets the insert of the bytes fail while the information could still be written. Whatever was
    // written before the failure has to be gone again, which the two counts below check. SQLSTATE
    // 45000 is the state MySQL reserves for errors raised by the user.
    db().execute(S("CREATE TRIGGER Dokument_Fehler BEFORE INSERT ON tab_kunden_dokumente_daten FOR EACH ROW "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Speicher voll'"));
    const QString path = file(S("Vertrag.pdf"), 500);
    auto dialog = TForm_DLG_Dokument_Add::CreateForFile(nullptr, S("Muster, Erika"), path, 1, S("KN00000001"));
    dialog->SetDocType(7);
    dialog->CheckBox_DeleteFile()->setChecked(true);
    dialog->BitBtn_OK()->click();
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.wasShown(S("Das Dokument konnte nicht gespeichert werden.")));
    EXPECT_EQ(documents(), 0);
    EXPECT_EQ(contents(), 0);
    // The box for deleting the file is ticked, yet the original stays. It may go only after the
    // document has been stored, or the failure would lose the last copy.
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
}

TEST_F(DocumentsTest, EditingChangesTheInformationAndOhneDropsTheLink)
{
    const QString id = store("Vertrag", S("Vertrag.pdf"), "pdf");
    // Needs no WHERE, as the document stored above is the only one in the table.
    db().execute(S("UPDATE tab_kunden_dokumente SET DocZuordnung = 'VG00000001'"));
    auto dialog = TForm_DLG_Dokument_Add::CreateForEdit(nullptr, S("Muster, Erika"), id, 1, S("KN00000001"));
    EXPECT_EQ(dialog->windowTitle(), S("Dokument bearbeiten [Muster, Erika]"));
    // The dialog is given no link. Mode and choice must come from the stored DocZuordnung.
    EXPECT_EQ(dialog->LinkMode(), DokumentLink::Vertrag);
    EXPECT_EQ(dialog->ChosenLink(), S("VG00000001"));
    // The contract has no end date, so nothing follows the dash.
    EXPECT_EQ(dialog->DBLookupComboBox_Verknuepfung()->currentText(), S("Vertrag Fitness 12 2024-02-01  - "));

    dialog->ComboBox_Bezeichnung()->setEditText(S("Mitgliedsvertrag"));
    dialog->SetLinkMode(DokumentLink::Ohne);
    EXPECT_FALSE(dialog->DBLookupComboBox_Verknuepfung()->isEnabled());
    dialog->BitBtn_OK()->click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    const SqlRows rows = db().select(S("SELECT Bezeichnung, DocZuordnung, DocType FROM tab_kunden_dokumente"));
    EXPECT_EQ(rows.value(0, S("Bezeichnung")).toString(), S("Mitgliedsvertrag"));
    // The dropped link is stored as NULL, not as an empty string. The type was not touched and
    // keeps the 3 that store() gave it.
    EXPECT_TRUE(rows.value(0, S("DocZuordnung")).isNull());
    EXPECT_EQ(rows.value(0, S("DocType")).toInt(), 3);
}

TEST_F(DocumentsTest, OpeningWritesAReadOnlyCopyInsideTheWorkFolder)
{
    QTemporaryDir cache;
    // Moves the cache location, and with it the work folder, into a temporary directory. It has to
    // be set before the first document is opened, and the folder has to be asked for before the
    // variable is unset again.
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    UrlRecorder desktop;
    // File URLs now go to the recorder, so no program is started. The handler is taken back before
    // the checks, because one of them may leave the test early.
    QDesktopServices::setUrlHandler(S("file"), &desktop, "open");
    store("Brief", S("../../x"), "erste Fassung");
    store("Rechnung", S("a\\b.pdf"), "zweite");
    Dataset list;
    list.setConnection(&db());
    list.setCommandText(SqlKundeDokumente(S("KN00000001"), 1, false).join(S("\r\n")));
    list.open();

    ASSERT_TRUE(list.locate(S("Bezeichnung"), S("Brief")));
    EXPECT_TRUE(OpenStoredDocument(list, db()));
    // The bytes change between two openings of the same document, and the list is not reloaded.
    // The second opening must therefore read the database again, and it must replace a copy that
    // the first one left read-only.
    db().execute(S("UPDATE tab_kunden_dokumente_daten d JOIN tab_kunden_dokumente k USING (Dokument_ID, Standort_ID) "
                   "SET d.Data = 'neue Fassung' WHERE k.Bezeichnung = 'Brief'"));
    EXPECT_TRUE(OpenStoredDocument(list, db()));
    ASSERT_TRUE(list.locate(S("Bezeichnung"), S("Rechnung")));
    EXPECT_TRUE(OpenStoredDocument(list, db()));
    const QString folder = DokumentWorkFolder();
    QDesktopServices::unsetUrlHandler(S("file"));
    qunsetenv("XDG_CACHE_HOME");
    EXPECT_TRUE(folder.startsWith(cache.path()));

    // The three openings are "Brief", "Brief" again and "Rechnung". Positions 0 and 1 must be the
    // same path, and position 2 is the other document.
    ASSERT_EQ(desktop.opened.size(), 3);
    const QFileInfo first(desktop.opened.at(1).toLocalFile());
    const QFileInfo second(desktop.opened.at(2).toLocalFile());
    // The name is made of document ID, location and the cleaned file name: "../../x" becomes "x"
    // and then "DM00000001_1_x". The prefix keeps documents with equal file names apart.
    EXPECT_EQ(first.fileName(), S("DM00000001_1_x"));
    EXPECT_EQ(second.fileName(), S("DM00000002_1_b.pdf"));
    for (const QFileInfo& opened : {first, second}) {
        EXPECT_EQ(opened.absolutePath(), folder);
        // The mask removes the "user" bits, which would differ when the test runs as root. What
        // remains must be read permission for the owner and nothing for group or others.
        EXPECT_EQ(opened.permissions() & kNotUser, QFileDevice::ReadOwner);
    }
    EXPECT_EQ(desktop.opened.at(0), desktop.opened.at(1));
    QFile copy(first.absoluteFilePath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("neue Fassung"));
    EXPECT_EQ(QFileInfo(first.absolutePath()).permissions() & kNotUser,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(DocumentsTest, SafeFileNamesStayInTheFolder)
{
    struct Case {
        const char* stored;
        const char* safe;
    };
    // Only the part after the last slash or backslash counts, on every platform. Double dots
    // shrink to one and line breaks are dropped. When nothing usable is left, as with ".." or an
    // empty name, the result is "Dokument", so that a file name always comes out.
    const Case cases[] = {
        {"Befund.pdf", "Befund.pdf"},
        {"../../x", "x"},
        {"a\\b.pdf", "b.pdf"},
        {"..", "Dokument"},
        {"a..b.pdf", "a.b.pdf"},
        {"Zeile\nUmbruch.pdf", "ZeileUmbruch.pdf"},
        {"", "Dokument"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeDokumentFileName(S(c.stored)), S(c.safe)) << c.stored;
}

TEST_F(DocumentsTest, FilesDroppedOnTheCardBecomeDocuments)
{
    // Declared before the manager and so destroyed after it; the frames' parent outlives the
    // manager.
    QWidget area;
    TZorvDevFrameManager manager;
    manager.SetDefaultParent(&area);
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = nullptr;
    ASSERT_TRUE(manager.OpenFrame(card, S("FRAME_KundenstammdatenEx_KN00000001"), nullptr, true));
    ASSERT_TRUE(card->LoadKunde(S("KN00000001")));
    QStringList captions;
    // Stands in for the modal run of the dialog and is called once for each dropped file. It holds
    // captions by reference, so captions has to live as long as dialogs may appear.
    PresetModal<TForm_DLG_Dokument_Add>([&captions](TForm_DLG_Dokument_Add& dialog) {
        captions << dialog.windowTitle();
        dialog.SetDocType(3);
        dialog.BitBtn_OK()->click();
        return dialog.result();
    });
    card->FilesDropped({file(S("Scan 1.png"), 20), file(S("Scan 2.jpg"), 30)});
    EXPECT_EQ(captions,
              (QStringList{S("Dokument hinzufügen [Muster, Erika]"), S("Dokument hinzufügen [Muster, Erika]")}));
    EXPECT_EQ(documents(), 2);
    // The sheet shows both documents without being asked to reload.
    EXPECT_EQ(card->DocumentsSheet().ADOQuery_Dokumente().recordCount(), 2);

    // Archived documents show only with the check box; deleting asks and may be aborted.
    CustomerDocumentsSheet& sheet = card->DocumentsSheet();
    ASSERT_TRUE(sheet.ADOQuery_Dokumente().locate(S("Bezeichnung"), S("Scan 1")));
    // Works on the current row, which is why the document is located first. "Scan 1" leaves the
    // list, but its row stays in the table.
    sheet.ToggleArchiv();
    EXPECT_EQ(sheet.ADOQuery_Dokumente().recordCount(), 1);
    sheet.CheckBox_Archiv()->setChecked(true);
    EXPECT_EQ(sheet.ADOQuery_Dokumente().recordCount(), 2);
    // Setting the check box reloaded the list, so the row to delete is looked up again.
    ASSERT_TRUE(sheet.ADOQuery_Dokumente().locate(S("Bezeichnung"), S("Scan 2")));
    dialogs.answer(DlgButton::Abort);
    sheet.DeleteDokument();
    EXPECT_EQ(dialogs.texts().back(), S("Soll das Dokument Scan 2 entfernt werden?"));
    EXPECT_EQ(documents(), 2);
    dialogs.answer(DlgButton::Yes);
    sheet.DeleteDokument();
    EXPECT_EQ(documents(), 1);
    // One document and one row of bytes remain: the deletion took both parts of "Scan 2", while
    // the archived "Scan 1" is untouched.
    EXPECT_EQ(contents(), 1);

    // A new customer takes no documents.
    TFRAME_Kundenstammdaten_ZorvDevCtrl* fresh = nullptr;
    ASSERT_TRUE(manager.OpenFrame(fresh, S("FRAME_KundenstammdatenEx_0"), nullptr, true));
    ASSERT_TRUE(fresh->LoadKunde(S("0")));
    // Forgets the earlier questions, so that the message found below can only come from this drop.
    // The preset for the add dialog is still active; an unchanged count shows that no document got
    // through it.
    dialogs.clear();
    RunAtScreenBoundary([&] { fresh->FilesDropped({file(S("Scan 3.pdf"), 10)}); });
    EXPECT_TRUE(dialogs.wasShown(S("Sie müssen den neuen Kunden erst speichern")));
    EXPECT_EQ(dialogs.shown().back().type, DlgType::Hint) << "guidance, not a fault";
    EXPECT_EQ(documents(), 1);
}

// Opens the overview on four documents, three of the first customer and one of the second. They
// are stored before the frame is opened and loaded. The registered main window records the calls
// made to it.
class DocumentsOverviewTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        SetMainWindow(&window);
        manager.SetDefaultParent(&area);
        for (const char* name : {"Anamnesebogen", "Befund", "Consent"})
            store(name, S("d.pdf"), "x");
        store("Zeller Vertrag", S("v.pdf"), "x", 7, "KN00000002");
        ASSERT_TRUE(manager.OpenFrame(overview, S("FRAME_Dokumentenuebersicht"), nullptr, true));
        ASSERT_TRUE(overview->LoadDokumente());
    }
    void TearDown() override
    {
        // The window is a member and dies with the fixture. Unregistering it first keeps the
        // global pointer from outliving it.
        SetMainWindow(nullptr);
        DocumentsTest::TearDown();
    }
    // Flips marks and does not set them. All rows end up marked only because none is marked after
    // loading.
    void markAll() { overview->FlipAllMarks(); }
    // Reads the table itself, so it also tells when the overview's list and the database disagree.
    QStringList names()
    {
        QStringList list;
        for (const QVariantList& row :
             db().select(S("SELECT Bezeichnung FROM tab_kunden_dokumente ORDER BY Bezeichnung")).rows)
            list << row.value(0).toString();
        return list;
    }

    TestMainWindow window;
    QWidget area;
    TZorvDevFrameManager manager;
    // Set by OpenFrame() in SetUp; the fixture does not delete it.
    TFRAME_Dokumentenuebersicht* overview = nullptr;
};

TEST_F(DocumentsOverviewTest, ListsSearchesAndOpensTheCustomer)
{
    Dataset& list = overview->ADOQuery_Dokumente();
    EXPECT_EQ(list.recordCount(), 4);
    EXPECT_EQ(list.fieldByName(S("Bezeichnung")).asString(), S("Anamnesebogen"));
    EXPECT_EQ(list.fieldByName(S("Kunde")).asString(), S("Muster, Erika"));
    EXPECT_EQ(list.fieldByName(S("DocType_Display")).asString(), S("Sonstiges"));
    // Part of a word in lower case is enough: of the four documents only the one of "Zeller"
    // matches.
    overview->Edit_Suchen()->setText(S("zell"));
    overview->Action_Search()->trigger();
    ASSERT_EQ(list.recordCount(), 1);
    overview->OpenKunde();
    EXPECT_EQ(window.calls.back(), S("ShowKundeWithVerordnung KN00000002 1 "));
    // A backslash is searched as it was typed.
    store("Ablage C:\\", S("a.pdf"), "x");
    overview->Edit_Suchen()->setText(S("c:\\"));
    overview->Action_Search()->trigger();
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.fieldByName(S("Bezeichnung")).asString(), S("Ablage C:\\"));
}

TEST_F(DocumentsOverviewTest, YesToAllDeletesEveryMarkedDocument)
{
    markAll();
    dialogs.answer(DlgButton::YesToAll);
    overview->DeleteMarked();
    // The first answer covers all four documents, so a single question is shown.
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.texts().front(), S("Dokument Anamnesebogen löschen?"));
    EXPECT_TRUE(names().isEmpty());
    EXPECT_EQ(contents(), 0);
}

TEST_F(DocumentsOverviewTest, AbortLeavesTheRemainingOnesAndArchivingAsksNothing)
{
    markAll();
    // The answers are used in the order of the list: "Anamnesebogen" is kept, "Befund" is deleted,
    // and at "Consent" the run stops, so "Zeller Vertrag" is never asked about. Three of four
    // remain, and the deletion made before the abort is not undone.
    dialogs.answer(DlgButton::No).answer(DlgButton::Yes).answer(DlgButton::Abort);
    overview->DeleteMarked();
    EXPECT_EQ(names(), (QStringList{S("Anamnesebogen"), S("Consent"), S("Zeller Vertrag")}));
    EXPECT_EQ(contents(), 3);
    EXPECT_EQ(overview->ADOQuery_Dokumente().recordCount(), 3);

    ASSERT_TRUE(overview->ADOQuery_Dokumente().locate(S("Bezeichnung"), S("Consent")));
    // ToggleMark() marks "Consent" only if the marks of the aborted deletion are gone. Had they
    // stayed, it would take this mark away and the other documents would be archived.
    overview->ToggleMark();
    dialogs.clear();
    overview->ArchiveMarked();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(overview->ADOQuery_Dokumente().recordCount(), 2);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden_dokumente WHERE Archiviert = 1")), 1);
    overview->CheckBox_Archiv()->setChecked(true);
    EXPECT_EQ(overview->ADOQuery_Dokumente().recordCount(), 3);
}

} // namespace

#include "documents_test.moc"
