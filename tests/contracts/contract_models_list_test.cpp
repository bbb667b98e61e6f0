// The models list on the demo database: providers, the details of a model, the search, faded
// expired models and the deletion of models.
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include "components/grid/db_grid.h"
#include "components/panels/tabs_control.h"
#include "contracts/models/contract_model_dialog.h"
#include "contracts/models/contract_models_frame.h"
#include "contracts_desk_test.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset_model.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/shell/money_reads.h"
#include "support/text.h"
#include "support/typing.h"

namespace {

// The code ConfirmByCode asks for stands at the end of its prompt.
std::optional<QString> CodeOfPrompt(const QString& prompt)
{
    // QString::right returns the whole string when the prompt has fewer than four characters, so a
    // short prompt is answered with all of its text.
    return prompt.right(4);
}

// Every text a window holds, shown or not: labels, edits, drop-down entries and the cells of its
// grids.
QStringList HeldTexts(const QWidget& window)
{
    QStringList texts;
    // findChildren walks the whole tree below the window and also returns hidden widgets, so a
    // price in a hidden grid or on a page in the background still counts. The window itself is not
    // among them. A widget goes into the first branch that fits, and a view without a model is
    // skipped because its model is dereferenced in the loops.
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        else if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            texts << edit->text();
        else if (const auto* box = qobject_cast<const QComboBox*>(widget))
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget); view && view->model())
            for (int row = 0; row < view->model()->rowCount(); ++row)
                for (int column = 0; column < view->model()->columnCount(); ++column)
                    texts << view->model()->index(row, column).data().toString();
    }
    return texts;
}

class ModelsListTest : public ContractsDeskTest {
protected:
    // Opens the models frame and chooses the provider in one step. The result is null when the
    // frame does not open, so a test has to assert it before its first use.
    TFRAME_Vertragsmodelle_ZorvDevCtrl* openList(const char* provider)
    {
        auto* list = desk->open<TFRAME_Vertragsmodelle_ZorvDevCtrl>(S("FRAME_Vertragsmodelle"));
        if (list)
            list->SelectDienstleister(S(provider));
        return list;
    }
    // Reads the single value of a COUNT query. A null value turns into 0 here, as QVariant::toInt
    // does.
    int count(const QString& sql) const { return db().scalar(sql).toInt(); }
};

// The start value "#" chooses no provider: the drop-down shows its prompt and the models list is
// empty, while the provider list is already filled.
TEST_F(ModelsListTest, ModelsOfTheChosenProviderWithTheirDetails)
{
    auto* list = openList("#");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ADOQuery_Dienstleister().recordCount(), 3);
    EXPECT_EQ(list->DBLookupComboBox_Dienstleister()->currentText(), S("--- Dienstleister auswählen ---"));
    EXPECT_EQ(list->ADOQuery_Vertragsmodelle().recordCount(), 0);

    list->SelectDienstleister(S("DL00000001"));
    Dataset& models = list->ADOQuery_Vertragsmodelle();
    // The tester stays connected to the grid's model until the test ends, so it also watches the
    // changes that locate and the search cause below. In Fatal mode the first broken model rule
    // aborts the run.
    QAbstractItemModelTester tester(list->ZorvDevDbGrid_Masterdata()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(models.recordCount(), 5);
    // Services and costs follow the current model, so this locate has to come before they are
    // read: the 2 services and 3 costs below belong to VM00000001.
    ASSERT_TRUE(models.locate(S("VM_ID"), S("VM00000001")));
    EXPECT_EQ(list->ADOQuery_VM_Leistungen().recordCount(), 2);
    ASSERT_TRUE(list->ADOQuery_VM_Leistungen().locate(S("Bezeichnung"), S("Gerätetraining")));
    EXPECT_EQ(list->ADOQuery_VM_Leistungen().fieldByName(S("DPZA")).asString(), S("-"));
    Dataset& costs = list->ADOQuery_VM_Kosten();
    // The rows are collected in the order of the dataset, so the comparison checks the order of
    // the costs as well as their names and intervals.
    QStringList rows;
    for (costs.first(); !costs.eof(); costs.next())
        rows << costs.fieldByName(S("Bezeichnung")).asString() + u'/' +
                    costs.fieldByName(S("Intervall_Anzeige")).asString();
    EXPECT_EQ(rows, (QStringList{S("Mitgliedsbeitrag/monatlich"), S("Aufnahme/einmalig"), S("Chipkarte/einmalig")}));

    // The search ignores case.
    list->Edit_Suchen()->setText(S("fit"));
    EXPECT_EQ(models.recordCount(), 1);
    EXPECT_EQ(models.fieldByName(S("Modellname")).asString(), S("Fitness Plus"));
    // An empty search brings all 5 models back without choosing the provider again.
    list->Edit_Suchen()->clear();
    EXPECT_EQ(models.recordCount(), 5);
}

// The last valid day still counts as valid: a model with AktivBis yesterday is faded, one with
// AktivBis today keeps the normal text colour.
TEST_F(ModelsListTest, ExpiredModelsAreDrawnFaded)
{
    const Rows rows(db());
    // Today comes from the database, so the inserted dates fit its CURDATE() even when its clock
    // or time zone differs from that of the test process.
    const QDate today = db().scalar(S("SELECT CURDATE()")).toDate();
    rows.contractModel("VM00000901", "Gestern abgelaufen")
        .set("Dienstleister_ID", "DL00000261")
        .set("AktivAb", "2024-01-01")
        .set("AktivBis", today.addDays(-1))
        .insert();
    rows.contractModel("VM00000902", "Heute zuletzt")
        .set("Dienstleister_ID", "DL00000261")
        .set("AktivAb", "2024-01-01")
        .set("AktivBis", today)
        .insert();
    auto* list = openList("DL00000261");
    ASSERT_TRUE(list);
    Dataset& models = list->ADOQuery_Vertragsmodelle();
    const QColor text(Qt::black);
    const QColor back(Qt::white);
    // Faded is the middle between text and background: (0 + 255) / 2 gives 127 in each channel for
    // black on white.
    const QColor faded(127, 127, 127);
    // The first two models are inserted above; the other two are already in the data of this
    // provider.
    for (const auto& [name, expected] :
         {std::pair{"Gestern abgelaufen", faded}, std::pair{"Heute zuletzt", text},
          std::pair{"Aqua-Fitness 6 Monate", text}, std::pair{"Sommer-Special Aqua", faded}}) {
        ASSERT_TRUE(models.locate(S("Modellname"), S(name))) << name;
        // recNo counts from 1 while the row passed to RowTextColor counts from 0, hence the
        // subtraction.
        EXPECT_EQ(list->RowTextColor(models.recNo() - 1, text, back), expected) << name;
    }
}

// The refusals come first and the one successful deletion last, so the count of three models in
// between shows that no refused call removed anything.
TEST_F(ModelsListTest, OnlyAdministratorsDeleteModelsThatNoRunningContractUses)
{
    const Rows rows(db());
    for (const auto& [vm, name] : {std::pair{"VM00000911", "Zwei Standorte"}, std::pair{"VM00000912", "Ein Standort"},
                                   std::pair{"VM00000913", "Nur beendete"}}) {
        // Each model gets a cost row and a service row, so that the empty counts after the
        // deletion prove that the dependent tables were emptied too.
        rows.contractModel(vm, name).set("Dienstleister_ID", "DL00000261").set("AktivAb", "2024-01-01").insert();
        rows.modelCost(vm, 1, "10.00", 12).insert();
        rows.modelService(vm, 4).insert();
    }
    // VM00000911 has two contracts at the default location and one at location 2. The number
    // VG00000911 occurs at both locations and counts twice, which gives 3 contracts at 2
    // locations.
    rows.contract("VG00000911", "KN00000001").set("VM_ID", "VM00000911").insert();
    rows.contract("VG00000912", "KN00000001").set("VM_ID", "VM00000911").insert();
    rows.contract("VG00000911", "KN00000005").set("VM_ID", "VM00000911").at(2).insert();
    // With all three contracts at one location the message leaves out the number of locations.
    for (const char* id : {"VG00000913", "VG00000914", "VG00000915"})
        rows.contract(id, "KN00000001").set("VM_ID", "VM00000912").insert();
    // Contracts with istFertig 1 and with istFertig 2 both count as ended, so neither blocks the
    // deletion.
    rows.contract("VG00000916", "KN00000001").set("VM_ID", "VM00000913").set("istFertig", 1).insert();
    rows.contract("VG00000917", "KN00000001").set("VM_ID", "VM00000913").set("istFertig", 2).insert();

    auto* list = openList("DL00000261");
    ASSERT_TRUE(list);
    PresetDialogs dialogs;
    // VM00000913 has no running contract, so this refusal can only come from the missing
    // administrator right.
    desk->window().currentUser().IstAdmin = false;
    list->DeleteVertragsmodell(S("VM00000913"));
    EXPECT_TRUE(dialogs.wasShown(S("Löschen nur durch Administratoren!")));
    EXPECT_EQ(dialogs.shown().back().type, DlgType::Hint);
    desk->window().currentUser().IstAdmin = true;

    list->DeleteVertragsmodell(S("VM00000911"));
    EXPECT_TRUE(dialogs.wasShown(S("Zu diesem Vertragsmodell gibt es noch 3 aktive Verträge (an 2 Standorten).\n\r"
                                   "Löschen daher nicht möglich!")));
    list->DeleteVertragsmodell(S("VM00000912"));
    EXPECT_TRUE(dialogs.wasShown(S("Zu diesem Vertragsmodell gibt es noch 3 aktive Verträge.\n\r"
                                   "Löschen daher nicht möglich!")));
    EXPECT_EQ(dialogs.shown().back().type, DlgType::Hint);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_vertragsmodelle WHERE VM_ID IN ('VM00000911', 'VM00000912', "
                      "'VM00000913')")),
              3);

    // The answer is set just before the only call that should ask for the code. allAnswersUsed
    // then shows that the question was really asked.
    dialogs.answerInputWith(CodeOfPrompt);
    list->DeleteVertragsmodell(S("VM00000913"));
    EXPECT_TRUE(dialogs.allAnswersUsed());
    for (const char* table : {"tab_vertragsmodelle", "tab_vertragsmodelle_kosten", "tab_vm_dienstleistungen"})
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM %1 WHERE VM_ID = 'VM00000913'").arg(S(table))), 0) << table;
    // Both ended contracts still carry the VM_ID of the deleted model, so a contract may name a
    // model that has no row any more.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_vertraege WHERE VM_ID = 'VM00000913'")), 2) << "contracts keep it";
    EXPECT_FALSE(list->ADOQuery_Vertragsmodelle().locate(S("VM_ID"), S("VM00000913")));
}

} // namespace

// The models and their dialog for the administrator and for the front desk (without the money
// right): the front desk reads and sees no price of the demo's model (49,90 EUR a month) and no
// account of its provider (BLZ 10010010 / KTO 1234567890), is offered no page "Kosten", and its
// save of the model leaves the prices and the account as they are.
TEST_F(ModelsListTest, TheFrontDeskSeesTheModelsWithoutPricesOrAccounts)
{
    // The character class covers the displayed form 49,90 as well as the database form 49.90.
    const QRegularExpression money(S("49[,.]9|1234567890|10010010"));
    // The administrator's pass is the counter-check: the same searches must find money there,
    // otherwise an empty result for the front desk would prove nothing.
    const struct {
        const char* user;
        bool geld;
    } users[] = {{"admin", true}, {"empfang", false}};
    for (const auto& u : users) {
        SCOPED_TRACE(u.user);
        ASSERT_TRUE(desk->logIn(S(u.user)));
        PresetDialogs dialogs;
        MoneyReads reads;
        auto* list = openList("DL00000001");
        ASSERT_TRUE(list);
        ASSERT_TRUE(list->ADOQuery_Vertragsmodelle().locate(S("VM_ID"), S("VM00000001")));
        EXPECT_EQ(HeldTexts(*list).filter(money).isEmpty(), !u.geld)
            << HeldTexts(*list).filter(money).join(u'|').toStdString();
        // isHidden tells whether the grid itself was hidden, whatever the state of its parents;
        // isVisible would also be false under a parent that is not shown.
        EXPECT_EQ(list->findChild<QWidget*>(S("ZorvDevDbGrid_Kosten"))->isHidden(), !u.geld);

        QStringList shown;
        QStringList pages;
        // The name differs for each user, so the check in the database cannot pass on the name the
        // previous user saved.
        const QString name = S("Flatrate ") + S(u.user);
        // The handler has to be in place before the action is triggered, because it operates the
        // dialog in the user's stead. It copies texts and pages before it types the new name and
        // closes the dialog.
        PresetModal<TFORM_DLG_NEW_VERTRAGSMODELL>([&](TFORM_DLG_NEW_VERTRAGSMODELL& dialog) {
            shown = HeldTexts(dialog);
            pages = dialog.findChild<TZorvDevTabsControl*>(S("TabSet_Vertragsmodell"))->TabItems();
            RetypeText(dialog.findChild<QLineEdit*>(S("DBEdit_Modellname")), name);
            QTest::mouseClick(dialog.findChild<QPushButton*>(S("BitBtn_Schliessen")), Qt::LeftButton);
            return dialog.result();
        });
        list->Action_Edit_Vertragsmodell()->trigger();
        EXPECT_EQ(reads.reads().isEmpty(), !u.geld) << reads.reads().join(S("\n")).toStdString();
        EXPECT_EQ(shown.filter(money).isEmpty(), !u.geld) << shown.filter(money).join(u'|').toStdString();
        EXPECT_EQ(pages.contains(S("Kosten")), u.geld);
        EXPECT_EQ(db().scalar(S("SELECT Modellname FROM tab_vertragsmodelle WHERE VM_ID = 'VM00000001'")).toString(),
                  name);
        // The save must go through without any message; the text of the first one is printed if
        // there was one.
        EXPECT_TRUE(dialogs.shown().empty())
            << (dialogs.texts().empty() ? QString() : dialogs.texts().front()).toStdString();
    }
    // Read after both users have saved. CONCAT_WS and GROUP_CONCAT skip NULL, so a lost account or
    // price would shorten the text and fail the comparison.
    EXPECT_EQ(db().scalar(S("SELECT CONCAT_WS(' ', vm.BK_ID_Dienstleister, GROUP_CONCAT(k.Kosten_Betrag ORDER BY "
                            "k.Kosten_LFN)) FROM tab_vertragsmodelle vm JOIN tab_vertragsmodelle_kosten k USING "
                            "(VM_ID) WHERE VM_ID = 'VM00000001'"))
                  .toString(),
              S("BK00000001 49.90,25.00,9.00"));
}
