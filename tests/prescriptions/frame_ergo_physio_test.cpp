/*
 * Drives TFRAME_Rezept_ERGO_PHYSIO through its own widgets and compares the outcome in the dataset
 * fields, on the labels and in the stored rows. A test opens a frame by prescription id, clicks,
 * selects or types, and reads the fields before a save and the database after it. Message boxes
 * are looked up in the shared dialogs object, and modal search dialogs are answered by callbacks
 * that must be set before the click that opens them. Several checks compare differences of
 * DbConnection::statementCount(), so an extra query in the frame fails them even when the
 * displayed result is right.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include "components/panels/tabs_control.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "older_frames_test_support.h"
#include "prescriptions/physio/hml_find_dialog.h"
#include "prescriptions/physio/rezept_frame_ergo_physio.h"
#include "reports/engine/report_data.h"
#include "reports/engine/report_output.h"
#include "reports/run/zorv_dev_report.h"
#include "support/rows.h"

namespace {

// Widgets and fields are looked up by their string names, so renaming one in the frame is noticed
// only when these tests run, not when they are compiled.
class FrameErgoPhysio : public OlderFramesTest {
protected:
    TFRAME_Rezept_ERGO_PHYSIO* frame(const char* id)
    {
        // The first letter of the id chooses the second argument: "ER00000022" opens with 5,
        // "PR00000021" with 3.
        return openFrame<TFRAME_Rezept_ERGO_PHYSIO>(S(id), QString::fromLatin1(id).startsWith(u'E') ? 5 : 3, 0);
    }
    static Field& field(TFRAME_Rezept_DEFAULT* frame, const char* name)
    {
        // This is the live dataset: unsaved changes already show here, so what was really stored
        // has to be checked with a query.
        return frame->ADOQuery_Rezept().fieldByName(S(name));
    }
    static QString label(QWidget* frame, const char* name) { return frame->findChild<QLabel*>(S(name))->text(); }
    // Types the text into the number edit of a position as the user does, one character at a time.
    static void type(TFRAME_Rezept_ERGO_PHYSIO* frame, int position, const QString& text)
    {
        auto* edit = frame->findChild<QLineEdit*>(S("DBEdit_HMP%1").arg(position));
        // QLineEdit::setText does not emit textEdited, which Qt reserves for user input, so the
        // signal is emitted by hand to reach the frame's handling of typed text. The whole text
        // arrives in a single signal: "20501" is one edit here, not five.
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }
    // Index 1 is the second tab, "Heilmittel gemäß Katalog", which holds the positions and their
    // catalogue labels.
    void showRemedies(TFRAME_Rezept_ERGO_PHYSIO* frame) { frame->TabSet_Rezept()->SetTabIndex(1); }
};

TEST_F(FrameErgoPhysio, PagesColoursFlagsAndTheCountsOfThePositions)
{
    auto* pt = frame("PR00000021");
    ASSERT_NE(pt, nullptr);
    EXPECT_EQ(pt->TabSet_Rezept()->TabItems(),
              (QStringList{S("Basisdaten"), S("Heilmittel gemäß Katalog"), S("Diagnose - Therapieziele - MBAR"),
                           S("Rezeptverlauf"), S("Verwaltung")}));
    EXPECT_EQ(pt->BackgroundColor(), QColor(185, 230, 251));
    EXPECT_EQ(pt->TextColor(), QColor(238, 29, 38));
    EXPECT_EQ(frame("ER00000022")->BackgroundColor(), QColor(203, 232, 211));

    // Visits with Leistung 22 (positions I and II, home visit I), 129 (nothing), 2 and 18 at
    // the location; the visit of the other location does not count.
    Dataset& rezept = pt->ADOQuery_Rezept();
    EXPECT_EQ(rezept.fieldByName(S("Count_HM1")).asInteger(), 3);
    EXPECT_EQ(rezept.fieldByName(S("Count_HM2")).asInteger(), 1);
    EXPECT_EQ(rezept.fieldByName(S("Count_Hausbesuch1")).asInteger(), 2);
    EXPECT_EQ(rezept.fieldByName(S("Count_Hausbesuch2")).asInteger(), 0);
    EXPECT_EQ(label(pt, "DBText_Count_HM1"), S("03"));
    EXPECT_EQ(label(pt, "DBText_Count_Hausbesuch2"), S("00"));

    // Zuzahlungsbefreiung 1: not subject to co-payment; the prescription type is one choice.
    auto* gebuehr = pt->findChild<QCheckBox*>(S("DBCheckBox_Gebuehrpflicht"));
    EXPECT_FALSE(gebuehr->isChecked());
    EXPECT_TRUE(frame("ER00000022")->findChild<QCheckBox*>(S("DBCheckBox_Gebuehrpflicht"))->isChecked());
    EXPECT_TRUE(pt->findChild<QCheckBox*>(S("DBCheckBox_Erstverordnung"))->isChecked());
    // Both boxes write the same field, Erstverordnung. Ticking this one stores 3, which unticks
    // the other without a click on it.
    pt->findChild<QCheckBox*>(S("DBCheckBox_AusserhalbRegelfall"))->click();
    EXPECT_EQ(field(pt, "Erstverordnung").asInteger(), 3);
    EXPECT_FALSE(pt->findChild<QCheckBox*>(S("DBCheckBox_Erstverordnung"))->isChecked());
    // The box shows the inverse of its field: a 1 in Zuzahlungsbefreiung leaves it unticked, and
    // ticking it writes 0.
    gebuehr->click();
    EXPECT_EQ(field(pt, "Zuzahlungsbefreiung").asInteger(), 0);

    // A cleared quantity is stored as 0; the quantities show two digits.
    auto* vm1 = pt->findChild<QComboBox*>(S("ComboBox_VM1"));
    EXPECT_EQ(vm1->currentText(), S("06"));
    // Entry 0 is the empty quantity. It makes the field null in the dataset, and only the save
    // turns that into 0.
    vm1->setCurrentIndex(0);
    EXPECT_TRUE(field(pt, "VM1").isNull());
    pt->findChild<QComboBox*>(S("ComboBox_DPW2"))->setCurrentIndex(12);
    ASSERT_TRUE(pt->SaveRezept());
    // In MySQL, CONCAT gives NULL as soon as one part is NULL, so the expected text also proves
    // that none of the four columns was left null.
    EXPECT_EQ(text(S("SELECT CONCAT(VM1, '/', DPW2, '/', Erstverordnung, '/', Zuzahlungsbefreiung) FROM "
                     "tab_rezepte_pt WHERE Rezept_ID = 'PR00000021'")),
              S("0/12/3/0"));
    EXPECT_EQ(pt->findChild<QComboBox*>(S("ComboBox_DPW2"))->currentText(), S("12"));
}

TEST_F(FrameErgoPhysio, EachVisitTicksItsOwnServicesAndTheCountsFollow)
{
    auto* pt = frame("PR00000021");
    ASSERT_NE(pt, nullptr);
    pt->ShowPage(pt->Page_Rezeptverlauf());
    Dataset& list = pt->ClientDataSet_Rezeptverlauf();
    auto* group = pt->findChild<QWidget*>(S("Panel_Leistung_PT"));
    auto* hm2 = pt->findChild<QCheckBox*>(S("DBCheckBox_Leistung_HM2"));
    auto* hb1 = pt->findChild<QCheckBox*>(S("DBCheckBox_Leistung_HB1"));
    list.first(); // the issue date: no services
    EXPECT_TRUE(group->isHidden());
    ASSERT_TRUE(list.locate(S("Verlauf_ID"), S("BV00000021")));
    EXPECT_FALSE(group->isHidden());
    EXPECT_TRUE(hm2->isChecked());
    EXPECT_TRUE(hb1->isChecked());

    // A new visit starts without services; each box adds its own bit.
    ASSERT_TRUE(pt->AddVisit());
    // The visit being edited lives in a dataset of its own, and the service boxes act on it until
    // PostVisitEdit writes it.
    Dataset& visit = pt->ClientDataSet_Rezeptverlauf_Edit();
    EXPECT_FALSE(group->isHidden());
    EXPECT_EQ(visit.fieldByName(S("Leistung")).asInteger(), 0);
    // The query below looks for 2024-06-14, so the test depends on Today() being that day.
    visit.fieldByName(S("Datum")).setValue(QDateTime(Today(), QTime(8, 0)));
    hm2->click();
    hb1->click();
    pt->findChild<QCheckBox*>(S("DBCheckBox_Leistung_Wege"))->click();
    // Three ticked boxes give 4 + 16 + 64 = 84. Unticking the home visit takes away only its 16
    // and leaves 68.
    EXPECT_EQ(visit.fieldByName(S("Leistung")).asInteger(), 4 + 16 + 64);
    hb1->click();
    EXPECT_EQ(visit.fieldByName(S("Leistung")).asInteger(), 4 + 64);
    ASSERT_TRUE(pt->PostVisitEdit());
    // count() returns the value the query selects, here the stored Leistung itself and not a
    // number of rows.
    EXPECT_EQ(count(S("SELECT Leistung FROM tab_besuchsverlauf WHERE RKV_ID = 'PR00000021' AND "
                      "DATE(Datum) = '2024-06-14'")),
              68);
    // 68 contains the bit 4, so the count for position II rises from 1 to 2 in the frame that is
    // already open.
    EXPECT_EQ(pt->ADOQuery_Rezept().fieldByName(S("Count_HM2")).asInteger(), 2);
    EXPECT_EQ(label(pt, "DBText_Count_HM2"), S("02"));
}

TEST_F(FrameErgoPhysio, TextsLongerThanTheirColumnsAreRefusedAndStayTyped)
{
    auto* pt = frame("PR00000021");
    ASSERT_NE(pt, nullptr);
    const QString tooLong = S("Der Text im Feld „%1“ ist zu lang: höchstens %2 Zeichen (jetzt %3).");
    // Only lengths are compared. CHAR_LENGTH counts characters and not bytes, as the column widths
    // do, and IFNULL keeps an empty column from turning the whole result into NULL.
    const QString stored = S("SELECT CONCAT(CHAR_LENGTH(IFNULL(Diagnose1, '')), '/', CHAR_LENGTH(IFNULL(HM1, ''))) "
                             "FROM tab_rezepte_pt WHERE Rezept_ID = 'PR00000021'");
    const QString before = text(stored);
    const struct {
        const char* memo;
        const char* field;
        int width;
    } memos[] = {{"DBMemo_Diagnose1", "Diagnose1", 500}, {"DBMemo_HM1", "HM1", 255}};
    for (const auto& m : memos) {
        auto* memo = pt->findChild<QPlainTextEdit*>(S(m.memo));
        // One character over the limit is the smallest text that must be refused: 501 for
        // Diagnose1, 256 for HM1.
        const QString typed(m.width + 1, u'd');
        memo->setPlainText(typed);
        dialogs->clear();
        EXPECT_FALSE(pt->SaveRezept()) << m.memo;
        EXPECT_TRUE(dialogs->wasShown(tooLong.arg(S(m.field)).arg(m.width).arg(m.width + 1))) << m.memo;
        EXPECT_EQ(memo->toPlainText(), typed) << m.memo;
        EXPECT_EQ(text(stored), before) << m.memo;
        // Cutting the text to exactly the permitted width matters for the next pass too: a first
        // memo left too long would still block the save when the second one is tested. It also
        // sets up the accepted save after the loop, which stores 500 and 255 characters.
        memo->setPlainText(typed.left(m.width));
    }
    ASSERT_TRUE(pt->SaveRezept());
    EXPECT_EQ(text(stored), S("500/255"));

    // The remark of a visit.
    pt->ShowPage(pt->Page_Rezeptverlauf());
    ASSERT_TRUE(pt->AddVisit());
    Dataset& visit = pt->ClientDataSet_Rezeptverlauf_Edit();
    visit.fieldByName(S("Datum")).setValue(QDateTime(Today(), QTime(8, 0)));
    pt->findChild<QCheckBox*>(S("DBCheckBox_Leistung_HM2"))->click();
    auto* remark = pt->findChild<QPlainTextEdit*>(S("DBMemo_Bemerkung"));
    remark->setPlainText(QString(256, u'b'));
    dialogs->clear();
    EXPECT_FALSE(pt->PostVisitEdit());
    EXPECT_TRUE(dialogs->wasShown(tooLong.arg(S("Bemerkung")).arg(255).arg(256)));
    EXPECT_EQ(remark->toPlainText(), QString(256, u'b'));
    // The refused post leaves the new visit in insert state, so shortening the remark is enough
    // for the second PostVisitEdit to go through.
    EXPECT_EQ(visit.state(), DatasetState::Insert);
    remark->setPlainText(QString(255, u'b'));
    ASSERT_TRUE(pt->PostVisitEdit());
    EXPECT_EQ(count(S("SELECT CHAR_LENGTH(Bemerkung) FROM tab_besuchsverlauf WHERE RKV_ID = 'PR00000021' AND "
                      "DATE(Datum) = '2024-06-14'")),
              255);
}

// The catalogue's price of a position is what the prescription is billed for, shown as its
// "Rezeptwert": a user without the money right (a group that hides a money screen) sees neither
// the value nor its caption; the co-payment per session, which the desk collects, stays.
TEST_F(FrameErgoPhysio, TheValueOfThePrescriptionNeedsTheMoneyRight)
{
    Rows(db())
        .row("systab_benutzergruppe_rechte")
        .set("Benutzergruppe_ID", 7)
        .set("Rootobject", "TFORM_HF")
        .set("Definition", "<TFORM_HF><VOA Visible=\"False\"/></TFORM_HF>")
        .insert();
    window->user.Benutzergruppen_ID = 7;
    QString zuzahlung;
    // The administrator has to come first: that pass records the co-payment text which the front
    // desk pass is compared with. In the reverse order the comparison would run against an empty
    // string.
    for (const bool admin : {true, false}) {
        SCOPED_TRACE(admin ? "administrator" : "front desk");
        window->user.IstAdmin = admin;
        // A new frame is opened in each pass, after IstAdmin has changed, so that it is set up
        // under the rights of that pass.
        auto* pt = frame("PR00000021");
        ASSERT_NE(pt, nullptr);
        showRemedies(pt);
        QStringList texts;
        for (const QLabel* shown : pt->findChildren<QLabel*>())
            texts << shown->text();
        // findChildren also returns hidden labels. For the front desk the price must therefore be
        // absent from the label texts altogether; hiding the label that holds it would not be
        // enough.
        EXPECT_EQ(texts.contains(S("25,36 EUR")), admin);
        for (const char* name : {"Label_Ep_1", "DBText_Ep_1", "Label_Ep_2", "DBText_Ep_2"})
            EXPECT_EQ(pt->findChild<QLabel*>(S(name))->isHidden(), !admin) << name;
        EXPECT_TRUE(label(pt, "DBText_Ez_1").endsWith(S(" EUR")));
        if (admin)
            zuzahlung = label(pt, "DBText_Ez_1");
        EXPECT_EQ(label(pt, "DBText_Ez_1"), zuzahlung);
    }
}

TEST_F(FrameErgoPhysio, TypedPositionsAreCheckedAtTheFifthDigitOnly)
{
    auto* pt = frame("PR00000021");
    ASSERT_NE(pt, nullptr);
    showRemedies(pt);
    EXPECT_EQ(label(pt, "DBText_Bez_1"), S("Krankengymnastik (KG)"));
    EXPECT_EQ(label(pt, "DBText_Ep_1"), S("25,36 EUR"));
    EXPECT_EQ(label(pt, "DBText_MAV_1"), S("6"));
    // Position 2 empty: zeros.
    EXPECT_EQ(label(pt, "DBText_PosNr_2"), S("0"));
    EXPECT_EQ(label(pt, "DBText_Ep_2"), S("0,00 EUR"));
    EXPECT_EQ(pt->ADOQuery_HMK_Daten().recordCount(), 1);

    pt->ADOQuery_Rezept().edit();
    // A typed zero counts as no position, so the field becomes null and not 0.
    type(pt, 1, S("0"));
    EXPECT_TRUE(field(pt, "HMP1").isNull());
    qint64 before = DbConnection::statementCount();
    // Fewer than five digits go into the field unchecked, so an unfinished number such as 2050 can
    // stand there without an error box.
    type(pt, 1, S("2050"));
    EXPECT_EQ(DbConnection::statementCount(), before) << "four digits run no statement";
    EXPECT_EQ(field(pt, "HMP1").asInteger(), 2050);
    type(pt, 1, S("20501"));
    EXPECT_EQ(DbConnection::statementCount(), before + 2) << "the check and the catalogue row";
    EXPECT_EQ(field(pt, "HMP1").asInteger(), 20501);
    before = DbConnection::statementCount();
    // Position 1 still holds 20501, so after the check the catalogue rows of both positions are
    // read: 1 + 2 = 3 statements.
    type(pt, 2, S("21201"));
    EXPECT_EQ(field(pt, "HMP2").asInteger(), 21201);
    EXPECT_EQ(DbConnection::statementCount(), before + 3) << "the check and the two catalogue rows";
    EXPECT_EQ(label(pt, "DBText_Bez_2"), S("Manuelle Therapie (MT)"));
    EXPECT_EQ(label(pt, "DBText_Ez_2"), S("3,01 EUR"));

    // Only whole numbers reach the statement; a category is only a value.
    before = DbConnection::statementCount();
    // Text that is not a whole number is rejected before any SQL runs, which the unchanged
    // statement count shows.
    EXPECT_FALSE(pt->PositionInCatalogue(S("AK00000002"), S("1 OR 1=1")));
    EXPECT_EQ(DbConnection::statementCount(), before);
    EXPECT_FALSE(pt->PositionInCatalogue(S("x' OR '1'='1"), S("20501")));
    EXPECT_TRUE(pt->PositionInCatalogue(S("AK00000002"), S("20501")));

    // A number the category does not price: the error box, and the position is emptied.
    before = DbConnection::statementCount();
    type(pt, 1, S("29999"));
    EXPECT_TRUE(dialogs->wasShown(S("Die Positionsnummer 29999 ist nicht\n\rim Heilmittelkatalog der "
                                    "Abrechnungskategorie enthalten!")));
    EXPECT_TRUE(field(pt, "HMP1").isNull());
    // The field and the visible text are both emptied; the rejected number must not stay in the
    // edit while the field is already null.
    EXPECT_TRUE(pt->findChild<QLineEdit*>(S("DBEdit_HMP1"))->text().isEmpty());
    EXPECT_EQ(DbConnection::statementCount(), before + 2) << "the check and position 2's row";
    type(pt, 2, S("0"));
    EXPECT_TRUE(field(pt, "HMP2").isNull());
    EXPECT_FALSE(pt->ADOQuery_HMK_Daten().active()) << "no positions, no catalogue rows";

    // A position the catalogue lost since: no catalogue row at all.
    type(pt, 1, S("20102"));
    // 20102 must be saved while the catalogue still lists it; once the row is deleted, typing the
    // number would be rejected like 29999. The second frame then has to cope with a stored
    // position that has no catalogue row.
    ASSERT_TRUE(pt->SaveRezept());
    exec(S("DELETE FROM tab_hmk_abrechnungskatalog WHERE Positionsnummer = 20102"));
    auto* again = frame("PR00000021");
    showRemedies(again);
    EXPECT_EQ(again->ADOQuery_HMK_Daten().recordCount(), 0);
    EXPECT_TRUE(label(again, "DBText_Bez_1").isEmpty());
}

TEST_F(FrameErgoPhysio, CategoriesOfTheInsurerAndTheRemedySearch)
{
    auto* pt = frame("PR00000021");
    ASSERT_NE(pt, nullptr);
    showRemedies(pt);
    auto* category = pt->findChild<QComboBox*>(S("ComboBox_AbrechnungsKat_ID"));
    QStringList offered;
    for (int i = 0; i < category->count(); ++i)
        offered << category->itemText(i);
    EXPECT_EQ(offered,
              (QStringList{S("--- keine HMK-Zuordnung** ---"), S("AOK Ergotherapie"), S("AOK Physiotherapie")}));
    EXPECT_EQ(category->currentText(), S("AOK Physiotherapie"));
    EXPECT_FALSE(pt->RezeptEditing()) << "filling the list changes nothing";

    // An insurer number with a quote is only a value.
    pt->LoadCatalogueCategories(S("10'00001"));
    EXPECT_EQ(pt->ClientDataSet_Kategorien().recordCount(), 1);

    // The search lists the category's positions; a quote or a percent sign is typed text.
    int listed = -1;
    QStringList filtered;
    // The callback runs while the click below is being handled, and the dialog is not available
    // afterwards. What it sees is therefore copied into locals and checked after the click.
    PresetModal<TForm_DLG_HML_FIND>([&](TForm_DLG_HML_FIND& dialog) {
        Dataset& rows = dialog.ADOQuery_HML();
        listed = rows.recordCount();
        // Quotes and the percent sign are matched literally, which leaves one row; the added
        // apostrophe in the next search leaves none. Blanks around "Manuelle" do not count, and
        // clearing the text brings back all four rows.
        dialog.Edit_HML_Suche()->setText(S("\"gerät\" 100%"));
        filtered << QString::number(rows.recordCount());
        dialog.Edit_HML_Suche()->setText(S("100%'"));
        filtered << QString::number(rows.recordCount());
        dialog.Edit_HML_Suche()->setText(S("  Manuelle "));
        filtered << QString::number(rows.recordCount());
        dialog.Edit_HML_Suche()->clear();
        filtered << QString::number(rows.recordCount());
        dialog.Edit_HML_Suche()->setText(S("therapie"));
        return int(QDialog::Accepted);
    });
    pt->findChild<QToolButton*>(S("Button_HMP2_Suchen"))->click();
    EXPECT_EQ(listed, 4);
    EXPECT_EQ(filtered, (QStringList{S("1"), S("0"), S("1"), S("4")}));
    // "therapie" keeps two rows; the first (20102) is taken and checked.
    EXPECT_EQ(field(pt, "HMP2").asInteger(), 20102);
    EXPECT_TRUE(pt->RezeptEditing());
    EXPECT_EQ(label(pt, "DBText_Bez_2"), S("Klassische Massagetherapie"));

    // Without a category the button asks for one; Ctrl+Enter opens the search all the same.
    auto* ergo = frame("ER00000022");
    showRemedies(ergo);
    // Back to -1, so that a dialog that never opened (-1) can be told from one that opened with an
    // empty list (0).
    listed = -1;
    PresetModal<TForm_DLG_HML_FIND>([&](TForm_DLG_HML_FIND& dialog) {
        listed = dialog.ADOQuery_HML().recordCount();
        return int(QDialog::Rejected);
    });
    ergo->findChild<QToolButton*>(S("Button_HMP1_Suchen"))->click();
    EXPECT_TRUE(dialogs->wasShown(S("Bitte erst einen Heilmittelkatalog zuweisen")));
    EXPECT_EQ(listed, -1);
    QKeyEvent ctrlEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    // sendEvent delivers the key synchronously, so the dialog has come and gone before the next
    // line. Without a category it lists no rows, and rejecting it leaves the prescription out of
    // edit state.
    QApplication::sendEvent(ergo->findChild<QLineEdit*>(S("DBEdit_HMP1")), &ctrlEnter);
    EXPECT_EQ(listed, 0);
    EXPECT_FALSE(ergo->RezeptEditing());
}

TEST_F(FrameErgoPhysio, TheBuiltInReportPrintsThePrescription)
{
    auto* pt = frame("PR00000021");
    ASSERT_NE(pt, nullptr);
    EXPECT_EQ(pt->ReportDatasetName(), S("RezeptdatenErgoPhysio"));
    const std::vector<PrescriptionReportText> reports = pt->BuiltInReports();
    // This has to be an ASSERT, because front() on an empty vector is undefined.
    ASSERT_EQ(reports.size(), 1u);
    ZorvDevReport report;
    QString error;
    ASSERT_TRUE(report.LoadDefinition(reports.front().definition, &error)) << error.toStdString();
    // The source is registered under the name the frame itself reports and before Prepare, which
    // builds the pages. It gets a pointer to the frame's own dataset, so the frame has to stay
    // open until then.
    report.AddDataSource(std::make_unique<DatasetReportSource>(pt->ReportDatasetName(), &pt->ADOQuery_Rezept()));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(S("heilmittel.pdf"));
    WriteReportPdf(report.Prepare(), pdf);
    // The check runs on text read back from the finished PDF, so it covers loading the definition,
    // filling it with data and writing the file. The temporary directory removes the file at the
    // end of the test.
    const QString printed = PdfText(pdf);
    for (const char* part : {"Heilmittelverordnung", "Müller, Anna", "AOK Test", "PR00000021 vom 30.05.2024",
                             "Lumbalgie", "20501", "260000044"})
        EXPECT_TRUE(printed.contains(S(part))) << part << "\n" << printed.toStdString();
}

} // namespace
