// A newcomer's round with the mouse alone: a contract from a model on the customer card, its term
// and direct debit on the editor's page "Verwaltung", the card saved, the contract billed in
// "Verträge abrechnen" and the SEPA file written. Only the file dialog is answered by the test.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "components/calendar/db_date_time_picker.h"
#include "components/grid/db_grid.h"
#include "components/panels/tab_item.h"
#include "components/panels/tabs_control.h"
#include "contracts/editor/contract_editor_frame.h"
#include "contracts/invoices/debit_export_dialog.h"
#include "contracts/invoices/invoices_frame.h"
#include "contracts/newcontract/new_contract_dialog.h"
#include "contracts_desk_test.h"
#include "customers/card/customer_card.h"
#include "data/core/db_connection.h"
#include "sepa_test_support.h"
#include "support/drop_downs.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

// Igor Iwanow of the demo data.
const QString kDemoKunde = QStringLiteral("KN00000013");

// A file dialog of the export: the file in the test's folder, or the folder itself.
class ExportFolderDialogs : public PresetDialogs {
public:
    explicit ExportFolderDialogs(QString folder) : m_folder(std::move(folder)) {}
    QString saveFileName(const QString&, const QString&, const QString&, QString*) override
    {
        return m_folder + QStringLiteral("/lastschrift.xml");
    }
    QString folderName(const QString&, const QString&) override { return m_folder; }

private:
    QString m_folder;
};

void click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// A check box takes a click on its box or text only, not on the room its layout gives it.
void click(QCheckBox* box)
{
    ASSERT_NE(box, nullptr);
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                      box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
}

// The arrow of a tool button with a menu.
void clickMenuArrow(QToolButton* button)
{
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    option.subControls = QStyle::SC_All;
    const QRect arrow =
        button->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, arrow.center());
}

// A click on the grid cell of the row whose field holds the text.
void clickGridCell(TZorvDevDbGrid* grid, const char* field, const QString& text, int column)
{
    Dataset* rows = grid->DataSource();
    for (int row = 0; row < rows->recordCount(); ++row) {
        if (rows->rowDisplayText(row, rows->fieldByName(QLatin1String(field))) != text)
            continue;
        const QModelIndex cell = grid->model()->index(row, column);
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
        return;
    }
    ADD_FAILURE() << "no row " << text.toStdString();
}

class MouseRoundTest : public ContractsDeskTest {};

TEST_F(MouseRoundTest, ANewcomerMakesBillsAndDebitsAContractWithTheMouse)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ExportFolderDialogs dialogs(folder.path());
    TFORM_HF& window = desk->window();
    window.resize(1280, 900);
    window.showMainWindow();
    ASSERT_TRUE(ShowSettled(window));

    // The customer's card; "Neuen Vertrag erfassen" from the menu of "Neu".
    window.ShowKunde(kDemoKunde);
    auto* card = qobject_cast<TFRAME_Kundenstammdaten_ZorvDevCtrl*>(desk->manager().CurrentFrame());
    ASSERT_NE(card, nullptr);
    const auto menu = WhenUp<QMenu>([](QMenu& shown) {
        for (QAction* action : shown.actions()) {
            if (action->objectName() == QLatin1String("Action_Neu_Vertrag"))
                QTest::mouseClick(&shown, Qt::LeftButton, Qt::NoModifier, shown.actionGeometry(action).center());
        }
        shown.close(); // the entry was missing: the test goes on to report it
    });
    // The provider from its list, a click on the model's tick, "Anlegen".
    const auto newContract = WhenUp<TFORM_DLG_NEW_VERTRAG>([](TFORM_DLG_NEW_VERTRAG& dialog) {
        EXPECT_TRUE(PickFromDropDown(dialog.findChild<QComboBox*>(QStringLiteral("DBLookupComboBox_Anbieter")),
                                     S("Movanta Gesundheitsstudio")));
        clickGridCell(dialog.findChild<TZorvDevDbGrid*>(QStringLiteral("ZorvDevDbGrid_Vertragsmodelle")), "Modellname",
                      S("Gesundheitsstudio 12 Monate"), 0);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BitBtn_Anlegen")), Qt::LeftButton);
        if (dialog.isVisible())
            dialog.reject(); // not created: the test goes on to report it
    });
    const auto contracts = [] {
        return db().scalar(S("SELECT COUNT(*) FROM tab_vertraege WHERE Kunden_ID=?"), {kDemoKunde}).toInt();
    };
    const int before = contracts();
    clickMenuArrow(card->ToolButton_New());
    ASSERT_EQ(contracts(), before + 1)
        << QStringList(dialogs.texts().begin(), dialogs.texts().end()).join(u'|').toStdString();
    const QString vertragId =
        db().scalar(S("SELECT MAX(Rezept_ID) FROM tab_vertraege WHERE Kunden_ID=?"), {kDemoKunde}).toString();
    auto* editor = dynamic_cast<TFRAME_Vertrag_Default*>(card->VertragFrame(vertragId));
    ASSERT_NE(editor, nullptr);

    // Page "Verwaltung": the begin today, the customer's account, the mandate from the begin on.
    TZorvDevTabsControl* pages = editor->TabSet_Vertrag_Default();
    click(pages->TabItem(2));
    ASSERT_TRUE(PickShownDay(editor->findChild<TZorvDevDbDateTimePicker*>(S("DBDateTimePicker_GueltigAb"))));
    ASSERT_TRUE(PickFromDropDown(editor->findChild<QComboBox*>(S("DBLookupComboBox_Konto")),
                                 S("BLZ 37040044 / KTO 532013013")));
    click(editor->findChild<QCheckBox*>(S("DBCheckBox_LastschriftErteilt")));
    click(card->ToolButton_Save());
    const QDate heute = db().scalar(S("SELECT CURDATE()")).toDate();
    EXPECT_EQ(db().scalar(S("SELECT CONCAT_WS(' ',GueltigAb,BK_ID,ZahlungsArt,LastschriftErteilt,LastschriftVon) "
                            "FROM tab_vertraege WHERE Rezept_ID=?"),
                          {vertragId})
                  .toString(),
              heute.toString(Qt::ISODate) + S(" BK00000103 2 1 ") + heute.toString(Qt::ISODate));

    // "Verträge abrechnen" from the navigation: the provider, its first account ticked, only debits.
    QTreeWidget* navigation = window.TreeView_Navigation();
    const QList<QTreeWidgetItem*> found = navigation->findItems(S("Rechnungen"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    navigation->scrollToItem(found.front());
    // A double click is a click and a second one within the double-click time.
    const QPoint node = navigation->visualItemRect(found.front()).center();
    QTest::mouseClick(navigation->viewport(), Qt::LeftButton, Qt::NoModifier, node);
    QTest::mouseDClick(navigation->viewport(), Qt::LeftButton, Qt::NoModifier, node);
    auto* invoices = qobject_cast<TFRAME_VERTRAEGE_RECHNUNGEN*>(desk->manager().CurrentFrame());
    ASSERT_NE(invoices, nullptr);
    ASSERT_TRUE(PickFromDropDown(invoices->DBLookupComboBoxDienstleister(), S("Movanta Gesundheitsstudio")));
    for (const char* box : {"CheckBox_Konto1", "CheckBox_AndereKonten", "CheckBox_Barzahlung", "CheckBox_Rechnung",
                            "CheckBox_Kartenzahlung"})
        click(invoices->CheckBox(S(box)));
    Dataset& liste = invoices->ADOQuery_Vertraege_Rechnungen();
    ASSERT_TRUE(liste.locate(S("Vertrag_ID"), vertragId)) << "the new contract is due";
    EXPECT_EQ(liste.fieldByName(S("FSEL")).asInteger(), 1) << "selected for the file";

    // The export: the file's place through "...", then "Export starten" and " Schließen".
    const auto exportDialog = WhenUp<TFORM_DLG_VERTRAG_RECHNUNG_DTA>([](TFORM_DLG_VERTRAG_RECHNUNG_DTA& dialog) {
        QTest::mouseClick(dialog.findChild<QToolButton*>(QStringLiteral("ButtonFile")), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("ButtonExport")), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("ButtonClose")), Qt::LeftButton);
        if (dialog.isVisible())
            dialog.reject(); // the export did not end: the test goes on to report it
    });
    click(invoices->findChild<QToolButton*>(S("ToolButtonExportDTA")));

    // Whatever the files are named: each one in the folder is a message the bank takes.
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty())
        << QStringList(dialogs.texts().begin(), dialogs.texts().end()).join(u'|').toStdString();
    bool debited = false;
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray xml = file.readAll();
        EXPECT_EQ(ValidatePain008(xml), 0) << name.toStdString();
        debited = debited || ValuesAt(ReadElements(xml), S("CstmrDrctDbtInitn/PmtInf/DrctDbtTxInf/PmtId/EndToEndId"))
                                 .contains(vertragId);
    }
    EXPECT_TRUE(debited) << "the new contract is in a file";
    EXPECT_EQ(db().scalar(S("SELECT Status FROM tab_vertraege_rechnungen WHERE Vertrag_ID=?"), {vertragId}).toInt(), 4)
        << "a debit in the file is stored as paid";
    for (const PresetDialogs::Shown& shown : dialogs.shown())
        EXPECT_TRUE(shown.type != DlgType::Error && shown.type != DlgType::Warning) << shown.text.toStdString();
}

} // namespace
