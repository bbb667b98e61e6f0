// Every screen the program offers, walked as the front desk ("empfang", without the money right)
// after its own login and after taking over from the administrator who had them open: the
// screens come from the program's registries (the navigation's openers, the card's records of each
// kind the prescription editors are registered for, every tab of what opened), so a screen added
// later is walked without a case of its own. Each visible text and each cell of every item model is
// scanned for the money planted here, and every save is tried.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

#include "components/grid/db_grid.h"
#include "components/panels/tabs_control.h"
#include "contracts/editor/contract_editor_frame.h"
#include "customers/interfaces/prescription_tabs.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/widget_helpers.h"
#include "data/domain/prescription_kinds.h"
#include "data/session/global_lookup.h"
#include "reports/engine/prepared_report.h"
#include "reports/run/zorv_dev_report.h"
#include "reports/ui/print_reports_dialog.h"
#include "shell/frames/frame_default.h"
#include "shell/frames/frame_manager.h"
#include "shell/login/user_switch_dialog.h"
#include "shell/mainwindow/main_window.h"
#include "shell/navigation/navigation_table.h"
#include "shell/program_frames.h"
#include "support/demo_database.h"
#include "support/login_test_support.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/shell/desk_window.h"
#include "support/text.h"
#include "support/waiting.h"

void RegisterDeskFrames()
{
    RegisterProgramFrames();
}

namespace {

const QString kWalkKunde = QStringLiteral("KN00098001");
const QString kWalkVertrag = QStringLiteral("VG00098001");
const QString kWalkKonto = QStringLiteral("BK00098001");

// The money planted for the walk, as the screens would show it.
const QStringList& PlantedMoney()
{
    static const QStringList money{S("73,19"),     S("73.19"),    S("61,37"),
                                   S("61.37"),     S("88,17"),    S("88.17"),
                                   S("532013000"), S("37040044"), S("DE89370400440532013000"),
                                   S("Kontomann")};
    return money;
}

// What the walk stores of the planted money; a save that writes any of it changes this.
QString StoredMoney(DbConnection& database)
{
    QStringList parts;
    for (const char* sql :
         {"SELECT GROUP_CONCAT(Kosten_Betrag ORDER BY Kosten_LFN) FROM tab_vertraege_kosten WHERE Vertrag_ID=?",
          "SELECT GROUP_CONCAT(CONCAT_WS(' ',ZahlungsBetrag,Status)) FROM tab_vertraege_rechnungen WHERE Vertrag_ID=?",
          "SELECT CONCAT_WS(' ',BK_ID,LastschriftErteilt,LastschriftVon) FROM tab_vertraege WHERE Rezept_ID=?"})
        parts << database.scalar(S(sql), {kWalkVertrag}).toString();
    parts << database
                 .scalar(S("SELECT CONCAT_WS(' ',BLZ,Kontonummer,Kontoinhaber,aktive) FROM tab_bankverbindungen "
                           "WHERE BK_ID=?"),
                         {kWalkKonto})
                 .toString();
    parts << database
                 .scalar(S("SELECT GROUP_CONCAT(CONCAT_WS(' ',Rezeptwert,RezeptwertGesamt1) ORDER BY Rezept_ID) FROM "
                           "tab_rezepte WHERE Kunden_ID=?"),
                         {kWalkKunde})
                 .toString();
    return parts.join(S(" | "));
}

// The kinds and form versions the prescription editors are registered for.
std::vector<std::pair<int, int>> EditorKinds()
{
    std::vector<std::pair<int, int>> kinds;
    PrescriptionFrameFactory* factory = PrescriptionFrameFactory::Installed();
    for (int kind = 1; factory && kind <= 9; ++kind) {
        for (int version = 0; version <= 3; ++version) {
            if (IsPrescriptionKind(kind) && factory->HasRezeptFrame(kind, version))
                kinds.emplace_back(kind, version);
        }
    }
    return kinds;
}

QString WalkRezeptId(int kind, int version)
{
    return KindPrefix(kind) + QStringLiteral("000980%1%2").arg(kind).arg(version);
}

void Settle()
{
    for (int round = 0; round < 3; ++round) {
        WaitUntil([] { return !EventWork::Running(); });
        QCoreApplication::processEvents();
    }
}

// Whatever a widget shows as text, and every cell of its item model.
QStringList TextsOf(QWidget* widget)
{
    QStringList texts;
    if (auto* label = qobject_cast<QLabel*>(widget))
        texts << label->text();
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        texts << edit->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        texts << button->text();
    else if (auto* text = qobject_cast<QTextEdit*>(widget))
        texts << text->toPlainText();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        texts << plain->toPlainText();
    else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column)
                texts << model->index(row, column).data().toString();
        }
    }
    return texts;
}

// The planted money any window of the program holds, as "window: widget: value".
QStringList MoneyShown()
{
    QStringList found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QList<QWidget*> widgets = top->findChildren<QWidget*>();
        widgets.prepend(top);
        for (QWidget* widget : widgets) {
            for (const QString& text : TextsOf(widget)) {
                const QString plain = QString(text).remove(u' ');
                for (const QString& money : PlantedMoney()) {
                    if (plain.contains(money))
                        found << top->objectName() + S(": ") + widget->objectName() + S(": ") + money;
                }
            }
        }
    }
    found.removeDuplicates();
    return found;
}

// Selects every tab of every tab control in the widget, including those a tab brings.
void EveryTab(QWidget* root)
{
    QList<QObject*> done;
    // Each tab of a control not walked yet; true when it was new.
    const auto walk = [&done](QObject* control, int count, const std::function<void(int)>& select) {
        if (done.contains(control))
            return false;
        done << control;
        for (int i = 0; i < count; ++i) {
            select(i);
            Settle();
        }
        return true;
    };
    for (bool more = true; more && root;) {
        more = false;
        for (auto* tabs : root->findChildren<QTabWidget*>()) {
            done << tabs->tabBar();
            more = walk(tabs, tabs->count(), [tabs](int i) { tabs->setCurrentIndex(i); }) || more;
        }
        for (auto* bar : root->findChildren<QTabBar*>())
            more = walk(bar, bar->count(), [bar](int i) { bar->setCurrentIndex(i); }) || more;
        for (auto* tabs : root->findChildren<TZorvDevTabsControl*>())
            more = walk(tabs, tabs->TabCount(), [tabs](int i) { tabs->SetTabIndex(i); }) || more;
    }
}

// Chooses every entry of every drop-down of a list (its modes and filters), one after the other.
void EveryMode(QWidget* list)
{
    for (const QPointer<QComboBox> combo : list->findChildren<QComboBox*>()) {
        if (!combo || !combo->isVisible() || !combo->isEnabled())
            continue;
        for (int i = 0; combo && i < combo->count(); ++i) {
            combo->setCurrentIndex(i);
            Settle();
        }
    }
}

// The planted money in the previews of every report the print menu (Ctrl+P) offers for the frame in
// front, each chosen in the menu and previewed as the user does.
QStringList MoneyPrinted(TFORM_HF& window)
{
    QStringList texts;
    ZorvDevReport::SetPreviewHandler([&texts](ZorvDevReport&, const PreparedReport& prepared) {
        for (int page = 0; page < prepared.pageCount(); ++page)
            texts << prepared.pageTexts(page);
    });
    const ScopeGuard noPreview([] { ZorvDevReport::SetPreviewHandler({}); });
    const auto menu = WhenUp<TForm_Print_Reports_Dlg>([](TForm_Print_Reports_Dlg& dialog) {
        auto* reports = dialog.findChild<QTreeWidget*>(S("ListView_Reports"));
        for (int row = 0; row < reports->topLevelItemCount(); ++row) {
            if (!dialog.reportOfRow(row))
                continue;
            reports->setCurrentItem(reports->topLevelItem(row));
            dialog.findChild<QPushButton*>(S("BitBtn_Preview"))->click();
        }
        dialog.reject();
    });
    window.action("Action_Print_Preview")->trigger();
    Settle();
    QStringList found;
    for (const QString& text : texts) {
        for (const QString& money : PlantedMoney()) {
            if (QString(text).remove(u' ').contains(money))
                found << S("Druck: ") + money;
        }
    }
    return found;
}

class MoneyWalk : public DemoDbTest {
public:
    static void SetUpTestSuite()
    {
        DemoDbTest::SetUpTestSuite();
        RegisterProgramFrames();
        const Rows rows(db());
        rows.customer(kWalkKunde, S("Wanda"), S("Walk")).at(1).insert();
        rows.bankAccount(kWalkKonto, kWalkKunde)
            .at(1)
            .set({{"BLZ", 37040044}, {"Kontonummer", S("0532013000")}, {"Kontoinhaber", S("Otto Kontomann")}})
            .insert();
        rows.contract(kWalkVertrag, kWalkKunde)
            .at(1)
            .model(S("VM00000001"))
            .valid(D("2026-01-01"), D("2026-12-31"))
            .set({{"BK_ID", kWalkKonto}, {"LastschriftErteilt", 1}, {"LastschriftVon", D("2026-01-01")}})
            .insert();
        rows.contractTerm(kWalkVertrag, 1)
            .at(1)
            .set({{"LaufzeitStatus", S("0")},
                  {"VertragGueltigAb", D("2026-01-01")},
                  {"VertragGueltigBis", D("2026-12-31")}})
            .insert();
        rows.contractCost(kWalkVertrag, 1)
            .at(1)
            .set({{"Kosten_Betrag", S("73.19")}, {"Kosten_Von", D("2026-02-01")}})
            .insert();
        rows.invoice(kWalkVertrag, D("2026-01-31")).at(1).set({{"ZahlungsBetrag", S("61.37")}}).insert();
        for (const auto& [kind, version] : EditorKinds()) {
            auto row = rows.prescription(WalkRezeptId(kind, version), kWalkKunde);
            row.kind(kind).at(1);
            if (IsRehaKind(kind))
                row.formVersion(version).set({{"Rezeptwert", S("88.17")}, {"RezeptwertGesamt1", S("88.17")}});
            row.insert();
        }
    }

protected:
    void SetUp() override
    {
        desk = std::make_unique<MasterdataDesk>(databaseName());
        lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
        ASSERT_TRUE(lookup->LoadAll());
        // A dialog a screen opens is closed unanswered; a message box takes its default.
        PresetAnyModal([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
        stored = StoredMoney(db());
    }
    void TearDown() override
    {
        ResetModalPresets();
        lookup.reset();
        desk.reset();
    }

    TFORM_HF& window() { return desk->window(); }
    void logIn(const char* user)
    {
        ASSERT_TRUE(desk->logIn(S(user)));
        window().showMainWindow();
        Settle();
    }
    // Every screen of the navigation the user is offered and the walk customer's card with each of
    // its records, every tab of each; the money found after each screen, by screen.
    QStringList openEverything()
    {
        QStringList found;
        for (const FrameOpener& opener : FrameOpeners()) {
            QAction* action = window().action(opener.action);
            if (!action || !action->isVisible() || !action->isEnabled())
                continue;
            action->trigger();
            Settle();
            TFRAME_DEFAULT* frame = window().CurrentFrameManager()->CurrentFrame();
            if (!frame)
                continue;
            const QPointer<TFRAME_DEFAULT> list(frame);
            opened << frame->ClassName();
            EveryTab(frame);
            for (const QString& money : MoneyShown())
                found << list->ClassName() + S(" / ") + money;
            if (list)
                EveryMode(list);
            for (const QString& money : MoneyShown() + (list ? MoneyPrinted(window()) : QStringList()))
                found << opened.last() + S(" / ") + money;
        }
        QStringList records{kWalkVertrag};
        for (const auto& [kind, version] : EditorKinds())
            records << WalkRezeptId(kind, version);
        for (const QString& record : records) {
            if (!window().ShowKundeWithVerordnung(kWalkKunde, 1, record))
                continue;
            Settle();
            cards << record;
            EveryTab(window().CurrentFrameManager()->CurrentFrame());
            for (const QString& money : MoneyShown())
                found << record + S(" / ") + money;
        }
        found.removeDuplicates();
        return found;
    }
    // The walk customer's contract brought to the front, a new price typed into every contract
    // editor that still offers one, then every screen's save.
    void typePricesAndSaveEverything()
    {
        (void)window().ShowKundeWithVerordnung(kWalkKunde, 1, kWalkVertrag);
        Settle();
        window().activateWindow();
        QApplication::setActiveWindow(&window());
        for (auto* editor : window().findChildren<TFRAME_Vertrag_Default*>()) {
            if (!editor->TabSet_Vertrag_Default()->TabItems().contains(S("Kalkulation")))
                continue;
            editor->ShowPage(S("Kalkulation"));
            Settle();
            auto* grid = editor->findChild<TZorvDevDbGrid*>(S("DBGrid_Vertragskosten"));
            if (!grid || !grid->isVisible())
                continue;
            grid->SetSelectedIndex(2); // "Betrag (EUR)"
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_F2);
            if (QWidget* betrag = grid->indexWidget(grid->currentIndex())) {
                QTest::keyClick(betrag, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(betrag, S("29,90"));
                QTest::keyClick(betrag, Qt::Key_Tab);
            }
            (void)editor->SaveVertrag();
        }
        for (TFRAME_DEFAULT* frame : window().CurrentFrameManager()->Frames()) {
            const QPointer<TFRAME_DEFAULT> alive(frame);
            if (alive && alive->ExtSave()->isEnabled())
                alive->ExtSave()->trigger();
            Settle();
        }
    }
    bool switchTo(const char* user)
    {
        const auto poll = WhenUp<TFORM_USERSWITCH>([user](TFORM_USERSWITCH& dialog) {
            dialog.findChild<QLineEdit*>(S("Edit_Username"))->setText(S(user));
            dialog.findChild<QLineEdit*>(S("Edit_Passwort"))->setText(TestPassword());
            dialog.findChild<QPushButton*>(S("BitBtn_Anmelden"))->click();
        });
        const bool switched = window().SwitchUser();
        Settle();
        return switched;
    }
    static std::string lines(const QStringList& list) { return list.join(S("\n")).toStdString(); }

    std::unique_ptr<MasterdataDesk> desk;
    std::unique_ptr<TDM_GlobalLookup> lookup;
    QString stored;
    QStringList opened;
    QStringList cards;
};

TEST_F(MoneyWalk, TheFrontDeskFindsNoMoneyOnAnyScreenAfterItsLogin)
{
    PresetDialogs dialogs;
    logIn("empfang");
    const QStringList found = openEverything();
    EXPECT_TRUE(found.isEmpty()) << lines(found);
    EXPECT_TRUE(opened.contains(S("TFRAME_Vertraege"))) << lines(opened);
    EXPECT_EQ(cards.size(), static_cast<qsizetype>(EditorKinds().size() + 1)) << lines(cards);
    typePricesAndSaveEverything();
    EXPECT_EQ(StoredMoney(db()), stored);
    EXPECT_TRUE(MoneyShown().isEmpty()) << lines(MoneyShown());

    // The administrator takes over: the card the front desk opened shows the accounts again.
    ASSERT_TRUE(switchTo("admin"));
    ASSERT_TRUE(window().ShowKundeWithVerordnung(kWalkKunde, 1, kWalkVertrag));
    Settle();
    EveryTab(window().CurrentFrameManager()->CurrentFrame());
    EXPECT_TRUE(MoneyShown().join(u'\n').contains(S("DE89370400440532013000"))) << lines(MoneyShown());
}

TEST_F(MoneyWalk, TheFrontDeskFindsNoMoneyTheAdministratorLeftOpen)
{
    PresetDialogs dialogs;
    logIn("admin");
    // The same walk finds the money for the administrator: the scan sees what is planted.
    const QStringList seen = openEverything();
    for (const char* money : {"73,19", "532013000", "37040044", "DE89370400440532013000", "Kontomann"})
        EXPECT_TRUE(seen.join(u'\n').contains(S(money))) << money;
    EXPECT_EQ(cards.size(), static_cast<qsizetype>(EditorKinds().size() + 1)) << lines(cards);

    ASSERT_TRUE(switchTo("empfang"));
    EXPECT_TRUE(window().windowTitle().contains(S("Benutzer: empfang")));
    EXPECT_TRUE(MoneyShown().isEmpty()) << lines(MoneyShown());
    typePricesAndSaveEverything();
    EXPECT_EQ(StoredMoney(db()), stored);

    opened.clear();
    cards.clear();
    const QStringList after = openEverything();
    EXPECT_TRUE(after.isEmpty()) << lines(after);
    EXPECT_TRUE(opened.contains(S("TFRAME_Vertraege"))) << lines(opened);
    typePricesAndSaveEverything();
    EXPECT_EQ(StoredMoney(db()), stored);
}

} // namespace
