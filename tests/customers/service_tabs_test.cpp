// The card's prescription and contract tabs on the real server, with frames of the test's own
// making behind the card's interfaces.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>
#include <memory>

#include "components/grid/db_grid.h"
#include "customers/card/card_tab_host.h"
#include "customers/card/customer_card.h"
#include "customers/card/customer_kompakt.h"
#include "customers/card/prescriptions_overview.h"
#include "customers/card/service_tab_rules.h"
#include "customers/card/service_tabs.h"
#include "customers/customers_library.h"
#include "customers/interfaces/contract_tabs.h"
#include "customers/interfaces/course_assignment.h"
#include "customers/interfaces/prescription_dialogs.h"
#include "customers/interfaces/prescription_tabs.h"
#include "data/core/db_error.h"
#include "data/dataset/dataset.h"
#include "reports/run/frame_reports.h"
#include "shell/frames/frame_manager.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/shell/customers_db_test.h"

namespace {

// One log shared by the test frames, factories and services, so the order of calls across them can
// be compared. It lives as long as the program, which is why SetUp empties it for each test.
QStringList& Log()
{
    static QStringList log;
    return log;
}

// A prescription frame that reads its row from the server, looks its insurer number up among the
// card's insurance-card rows by KVK_ID (as the editor frames do) and logs what the card asks.
class TestRezeptFrame : public QWidget, public PrescriptionFrame {
public:
    // The owner must also implement PrescriptionFrameOwner, because the constructor already asks
    // it for the insurance-card rows.
    TestRezeptFrame(QWidget* owner, int kind, int formVersion)
        : QWidget(owner), m_owner(dynamic_cast<PrescriptionFrameOwner*>(owner)), m_kind(kind),
          m_formVersion(formVersion), m_title(new QLabel(this)), m_subtitle(new QLabel(this))
    {
        m_rezept.setObjectName(QStringLiteral("ADOQuery_Rezept"));
        // KassenNummer is no column of the query: the lookup field takes the record's KVK_ID,
        // finds the row with that key among the card's rows and shows its KK_Nummer. KV00000001
        // gives 7654321, for example. It is added before the dataset is opened, and is left out
        // when the card offers no rows.
        if (Dataset* kvk = m_owner->KvkLookupRows()) {
            FieldDef kasse;
            kasse.name = S("KassenNummer");
            kasse.type = FieldType::String;
            kasse.size = 10;
            kasse.kind = FieldKind::Lookup;
            kasse.lookupDataset = kvk;
            kasse.keyFields = S("KVK_ID");
            kasse.lookupKeyFields = S("KVK_ID");
            kasse.lookupResultField = S("KK_Nummer");
            m_rezept.addField(kasse);
        }
        // The object name is read when the post happens, so the entry carries the name the card
        // has given the frame by then, such as RezeptFrame_FR00000002.
        m_rezept.BeforePost = [this](Dataset&) { Log() << S("post ") + objectName(); };
        // Starting to edit is what marks the card as changed. While the frame is muted the state
        // still changes, but the card hears nothing of it.
        connect(&m_rezept, &Dataset::stateChanged, this, [this] {
            if (m_rezept.state() == DatasetState::Edit && !m_muted)
                m_owner->SetDataChangedSubframe();
        });
    }

    QWidget* FrameWidget() override { return this; }
    int RezeptArtID() const override { return m_kind; }
    int FormVersion() const override { return m_formVersion; }
    bool LoadRezept(const QString& kundenId, const QString& standort, int, const QString& rezeptId) override
    {
        Log() << S("load ") + rezeptId;
        m_rezept.close();
        m_rezept.setConnection(&Session().connection());
        // Kinds above 2 are read from tab_rezepte_pt and the others from tab_rezepte: PR00000005
        // has kind 3 and comes from the first, FR00000002 has kind 2 and comes from the second.
        m_rezept.setCommandText(
            S("SELECT Rezept_ID, StandortID, Ausstellungsdatum, korrigiert, KVK_ID FROM %1 WHERE "
              "Rezept_ID = '%2' AND Kunden_ID = '%3' AND StandortID = %4")
                .arg(m_kind > 2 ? S("tab_rezepte_pt") : S("tab_rezepte"), rezeptId, kundenId, standort));
        m_rezept.open();
        // The display format turns the stored 2011-03-02 into the 02.03.2011 that the tab captions
        // are compared with.
        m_rezept.fieldByName(S("Ausstellungsdatum")).setDisplayFormat(S("dd.mm.yyyy"));
        // Loaded means exactly one row; an id that does not belong to this customer and location
        // gives none and so false.
        return m_rezept.recordCount() == 1;
    }
    bool SaveRezept() override
    {
        Log() << S("save ") + objectName();
        // A refused save returns before the post, so the record stays in edit and its changes are
        // kept.
        if (!saves)
            return false;
        // An untouched record has nothing to post: the log then shows a "save" entry without a
        // "post" entry after it.
        if (m_rezept.state() == DatasetState::Edit)
            m_rezept.post();
        return true;
    }
    bool CancelRezeptChanges() override
    {
        Log() << S("cancel ") + objectName();
        // Cancelling brings an edited record back to browsing; without an edit there is nothing to
        // do, and that counts as success too.
        if (m_rezept.state() == DatasetState::Edit)
            m_rezept.cancel();
        return true;
    }
    // Logs whether the card had muted the frame at this moment, as 1 or 0, so a test can check
    // that defaults are filled in silently.
    void ApplyNewRezeptDefaults() override { Log() << S("defaults muted=%1").arg(m_muted); }
    void LoadRezeptverlauf(const QString&, const QString& rezeptId) override
    {
        Log() << S("verlauf ") + rezeptId;
        // Builds an empty dataset with a single column. That is enough to make it active, and
        // RezeptverlaufLoaded answers true from then on.
        m_verlauf.close();
        m_verlauf.addField(S("Verlauf_ID"), FieldType::String, 10);
        m_verlauf.createDataSet();
    }
    bool RezeptverlaufLoaded() const override { return m_verlauf.active(); }
    QLabel* Label_Titel() const override { return m_title; }
    QLabel* Label_Untertitel() const override { return m_subtitle; }
    TZorvDevTabsControl* TabSet_Rezept() const override { return nullptr; }
    QColor BackgroundColor() const override { return m_kind == 1 ? QColor(200, 230, 200) : QColor(230, 210, 180); }
    QColor TextColor() const override { return Qt::black; }
    Dataset& ADOQuery_Rezept() override { return m_rezept; }
    Dataset& ClientDataSet_Rezeptverlauf() override { return m_verlauf; }
    QString ReportDatasetName() const override
    {
        // The name follows the kind in the same way as the table does, and the printing test tells
        // the two groups of prescriptions apart by it.
        return m_kind > 2 ? S("RezeptdatenErgoPhysio") : S("RezeptdatenRehaFunktion");
    }
    std::vector<PrescriptionReportText> BuiltInReports() const override { return {}; }
    bool NotificationsMuted() const override { return m_muted; }
    void SetNotificationsMuted(bool muted) override { m_muted = muted; }

    // Set to false by a test to make this frame refuse to save.
    bool saves = true;

private:
    PrescriptionFrameOwner* m_owner;
    int m_kind;
    int m_formVersion;
    QLabel* m_title;
    QLabel* m_subtitle;
    Dataset m_rezept;
    Dataset m_verlauf;
    bool m_muted = false;
};

class TestRezeptFactory : public PrescriptionFrameFactory {
public:
    // Leaves the decision to the shared rule for editor form versions instead of a list of its
    // own, so a refused version never reaches CreateRezeptFrame and logs no "create".
    bool HasRezeptFrame(int kind, int formVersion) const override { return HasEditorFormVersion(kind, formVersion); }
    PrescriptionFrame* CreateRezeptFrame(QWidget* owner, int kind, int formVersion) override
    {
        Log() << S("create %1/%2").arg(kind).arg(formVersion);
        return new TestRezeptFrame(owner, kind, formVersion);
    }
};

// A contract frame without any stored data: it loads every id but one, has a fixed caption and
// logs only saving and reloading.
class TestVertragFrame : public QWidget, public ContractFrame {
public:
    explicit TestVertragFrame(QWidget* owner) : QWidget(owner), m_owner(dynamic_cast<ContractFrameOwner*>(owner))
    {
        // The three datasets are created empty in memory, so they are active and can be offered to
        // the reports without reading the server.
        for (Dataset* d : {&m_daten, &m_leistungen, &m_kosten}) {
            d->addField(S("Rezept_ID"), FieldType::String, 10);
            d->createDataSet();
        }
    }
    QWidget* FrameWidget() override { return this; }
    bool LoadVertrag(const QString&, const QString&, const QString& vertragId) override
    {
        m_id = vertragId;
        // VG00000099 plays the contract that cannot be loaded.
        return vertragId != S("VG00000099");
    }
    // The frame hands its caption to the card instead of returning it, so the card's tab shows
    // this text only after the call.
    void UpdateTabCaption() override { m_owner->SetVertragTabCaption(this, S("Fitness vom 01.01.2024")); }
    bool SaveVertrag() override
    {
        Log() << S("save ") + objectName();
        return true;
    }
    void ReloadVertrag() override { Log() << S("reload ") + objectName(); }
    QColor BackgroundColor() const override { return QColor(210, 220, 240); }
    Dataset& Vertragsdaten() override { return m_daten; }
    Dataset& Vertragsleistungen() override { return m_leistungen; }
    Dataset& Vertragskosten() override { return m_kosten; }

private:
    ContractFrameOwner* m_owner;
    QString m_id;
    Dataset m_daten;
    Dataset m_leistungen;
    Dataset m_kosten;
};

class TestVertragFactory : public ContractFrameFactory {
public:
    // Logs nothing, unlike the prescription factory, so the "create" entries count prescription
    // frames alone.
    ContractFrame* CreateVertragFrame(QWidget* owner) override { return new TestVertragFrame(owner); }
};

// The new-prescription dialog writes a prescription of the given kind and form version.
class TestPrescriptionDialogs : public PrescriptionDialogs {
public:
    explicit TestPrescriptionDialogs(DbConnection& db) : m_db(db) {}
    QString NewRezept(QWidget*, const QString& kundenId, const QString& standort, const QString& person,
                      const QString& anschrift) override
    {
        // Name and address are logged as the card passes them, with a bar between them, for the
        // test to compare.
        Log() << S("new ") + person + u'|' + anschrift;
        // The row is really inserted, because the card loads the prescription from the server by
        // the returned id. It gets no insurance card, so a KVK_ID found later must have come from
        // the card.
        Rows(m_db)
            .prescription(newId, kundenId)
            .at(standort.toInt())
            .formVersion(newFormVersion)
            .issued("2024-06-14")
            .insert();
        return newId;
    }
    QString DuplicateRezept(QWidget*, const QString& rezeptId, int, const QString& kundenName) override
    {
        Log() << S("duplicate ") + rezeptId + u'|' + kundenName;
        // The empty id says that no duplicate was made; the log entry is all this leaves behind.
        return {};
    }
    // This id and the form version below are set by a test before it triggers the action for a new
    // prescription.
    QString newId = S("RR00000020");
    int newFormVersion = 1;

private:
    DbConnection& m_db;
};

class TestCourseAssignment : public CourseAssignmentService {
public:
    bool ShowKurszuweisung(QWidget*, const QString& rkvId, const QString& kundenId, const QString& standortId,
                           const QString& kind) override
    {
        // Joins the ids and the kind with single spaces, so one string shows both the values and
        // their order.
        Log() << S("kuzu ") + QStringList{rkvId, kundenId, standortId, kind}.join(u' ');
        return true;
    }
};

// Each test gets one customer with insurance cards, prescriptions of several kinds and a contract,
// and opens the customer's card through a frame manager of its own.
class ServiceTabsTest : public CustomersDbTest {
protected:
    void SetUp() override
    {
        CustomersDbTest::SetUp();
        truncate({S("tab_rezepte_pt"), S("tab_vertraege"), S("tab_kurse_zuordnungen")});
        Log().clear();
        // The installed objects are members of this fixture and are reached through static
        // functions, so they are put in place before a test opens a card and taken out again in
        // TearDown.
        PrescriptionFrameFactory::Install(&factory);
        ContractFrameFactory::Install(&vertragFactory);
        PrescriptionDialogs::Install(&rezeptDialogs);
        RegisterCustomersLibrary();
        manager.SetDefaultParent(&area);
        const Rows rows(db());
        rows.customer("KN00000001", "Anna", "Müller").address("Hauptstraße 3", 1).salutation(2).insert();
        rows.customerDetails("KN00000001").insert();
        // The archived card names the insurer of the older prescription.
        rows.insuranceCard("KV00000001", "KN00000001")
            .insured("7654321", "M111111111")
            .name("Anna", "Müller")
            .archived()
            .insert();
        rows.insuranceCard("KV00000002", "KN00000001").insured("1234567", "M222222222").name("Anna", "Müller").insert();
        rows.prescription("RR00000001", "KN00000001").formVersion(1).issued("2011-03-02").card("KV00000001").insert();
        rows.prescription("FR00000002", "KN00000001").issued("2024-05-28").card("KV00000002").insert();
        rows.prescription("RR00000003", "KN00000001").issued("2024-01-08").card("KV00000002").corrected().insert();
        // Form version 0 is one the rule does not know for this kind, which makes this row the
        // prescription that must not open.
        rows.prescription("RR00000004", "KN00000001").formVersion(0).issued("2024-02-01").insert();
        rows.prescription("PR00000005", "KN00000001").issued("2024-04-10").insert();
        rows.prescription("ER00000006", "KN00000001").issued("2024-04-11").insert();
        rows.contract("VG00000007", "KN00000001")
            .set("Modellname", "Fitness")
            .valid("2024-01-01")
            .provider("DL00000001")
            .insert();
    }
    void TearDown() override
    {
        // The fixture's members are about to be destroyed, so nothing may go on pointing to them
        // when the next test starts.
        PrescriptionFrameFactory::Install(nullptr);
        ContractFrameFactory::Install(nullptr);
        PrescriptionDialogs::Install(nullptr);
        CourseAssignmentService::Install(nullptr);
        CustomersDbTest::TearDown();
    }
    TFRAME_Kundenstammdaten_ZorvDevCtrl* open(const QString& id = S("KN00000001"))
    {
        TFRAME_Kundenstammdaten_ZorvDevCtrl* card = nullptr;
        // Not an ASSERT, because a fatal assertion cannot be used in a function that returns a
        // value; after a failed opening the caller may get nullptr.
        EXPECT_TRUE(manager.OpenFrame(card, S("FRAME_KundenstammdatenEx_") + id, nullptr, true));
        return card;
    }
    static QStringList Captions(TFRAME_Kundenstammdaten_ZorvDevCtrl* card)
    {
        QStringList captions;
        for (int i = 0; i < card->RezeptTabs().Count(); ++i)
            captions << card->RezeptTabs().Caption(i);
        return captions;
    }
    // Gives nullptr when the card has no tab for the id, so callers open the prescription first.
    static TestRezeptFrame* Frame(TFRAME_Kundenstammdaten_ZorvDevCtrl* card, const char* id)
    {
        return dynamic_cast<TestRezeptFrame*>(card->ServiceTabs().RezeptFrame(S(id)));
    }

    TestRezeptFactory factory;
    TestVertragFactory vertragFactory;
    TestPrescriptionDialogs rezeptDialogs{db()};
    PresetDialogs dialogs;
    // Declared before the manager that uses it as the parent of its frames: members are destroyed
    // in reverse order, so the area outlives the manager.
    QWidget area;
    TZorvDevFrameManager manager;
};

// In the table, created holds the kind and form version as the factory logs them: "create 2/2" for
// FR00000002 is kind 2 in version 2.
TEST_F(ServiceTabsTest, IdsOpenTheTabOfTheirKindAndFormVersion)
{
    const struct {
        const char* id;
        const char* created;
        const char* title;
        const char* subtitle;
        const char* caption;
    } cases[] = {
        {"RR00000001", "create 1/1", "Antrag auf Kostenübernahme", "", "Reharezept - 02.03.2011"},
        {"FR00000002", "create 2/2", "Antrag auf Kostenübernahme", "", "Funktionstraining - 28.05.2024"},
        {"PR00000005", "create 3/0", "Heilmittelverordnung 13",
         "Maßnahmen der Physikalischen Therapie/\n\rPodologischen Therapie", "Physiorezept - 10.04.2024"},
        {"ER00000006", "create 5/0", "Heilmittelverordnung 18", "Maßnahmen der Ergotherapie",
         "Ergorezept - 11.04.2024"},
    };
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = open();
    for (const auto& c : cases) {
        Log().clear();
        EXPECT_TRUE(card->LoadKundeRKV(S("KN00000001"), S(c.id))) << c.id;
        // value(0) gives an empty string for an empty log, so a frame that was not created fails
        // the comparison instead of reading past the end.
        EXPECT_EQ(Log().value(0), S(c.created)) << c.id;
        PrescriptionFrame* frame = card->ActiveRezeptFrame();
        ASSERT_TRUE(frame) << c.id;
        EXPECT_EQ(frame->FrameWidget()->objectName(), S("RezeptFrame_") + S(c.id));
        EXPECT_EQ(frame->Label_Titel()->text(), S(c.title));
        EXPECT_EQ(frame->Label_Untertitel()->text(), S(c.subtitle));
        // The area is never shown here, so isVisible would be false for every label; isVisibleTo
        // asks whether the label would show within its frame. A label without text has to be
        // hidden.
        EXPECT_EQ(frame->Label_Untertitel()->isVisibleTo(frame->FrameWidget()), *c.subtitle != 0) << c.id;
        EXPECT_EQ(card->RezeptTabs().Caption(card->RezeptTabs().CurrentIndex()), S(c.caption));
    }
    EXPECT_EQ(card->Sheet(S("Rezepte")), card->findChild<QTabWidget*>(S("PageControl_Kunde"))->currentWidget());

    // A contract opens on its sheet, captioned by its frame.
    EXPECT_TRUE(card->LoadKundeRKV(S("KN00000001"), S("VG00000007")));
    ASSERT_TRUE(card->VertragFrame(S("VG00000007")));
    // The first tab holds no contract, so the first one opened is at index 1 and the count stays
    // at 2 after the refused one.
    EXPECT_EQ(card->VertragTabs().Caption(1), S("Fitness vom 01.01.2024"));
    EXPECT_EQ(card->Sheet(S("Verträge")), card->findChild<QTabWidget*>(S("PageControl_Kunde"))->currentWidget());
    // A contract that does not load gets no tab.
    EXPECT_FALSE(card->OpenVertragFrame(S("KN00000001"), S("VG00000099")));
    EXPECT_EQ(card->VertragTabs().Count(), 2);

    // An id that is no record key is refused; an unknown form version opens nothing, and says why.
    try {
        (void)card->LoadKundeRKV(S("KN00000001"), S("RR0000001"));
        ADD_FAILURE() << "no exception";
    } catch (const DataError& error) {
        EXPECT_TRUE(error.message().startsWith(S("Ungültiger Key: "))) << error.message().toStdString();
    }
    Log().clear();
    EXPECT_FALSE(card->LoadKundeRKV(S("KN00000001"), S("RR00000004")));
    // An empty log shows that the form version was refused before a frame was created, not after.
    EXPECT_TRUE(Log().isEmpty()) << Log().join(u',').toStdString();
    EXPECT_TRUE(dialogs.wasShown(S("Formularversion"))) << dialogs.texts().back().toStdString();
    // The overview and the four prescriptions opened above; neither refused id added a tab.
    EXPECT_EQ(card->RezeptTabs().Count(), 5);
}

TEST_F(ServiceTabsTest, NothingOpensWithoutAStoredCustomerOrAFactory)
{
    // The id 0 stands for a customer not stored yet, so even a prescription that exists in the
    // database is refused and only the overview tab is there.
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = open(S("0"));
    EXPECT_FALSE(card->LoadKundeRKV(S("0"), S("RR00000001")));
    EXPECT_TRUE(Log().isEmpty());
    EXPECT_EQ(card->RezeptTabs().Count(), 1);

    TFRAME_Kundenstammdaten_ZorvDevCtrl* stored = open();
    // Removed only after the card was opened: the card has to ask for the factory when it needs
    // one, not remember it from the start.
    PrescriptionFrameFactory::Install(nullptr);
    ContractFrameFactory::Install(nullptr);
    EXPECT_FALSE(stored->LoadKundeRKV(S("KN00000001"), S("RR00000001")));
    EXPECT_FALSE(stored->LoadKundeRKV(S("KN00000001"), S("VG00000007")));
    // The actions are brought up to date when the context menu is about to show, so the signal is
    // emitted by hand before they are checked.
    Q_EMIT stored->PopupMenu_Frame_Context()->aboutToShow();
    for (const char* name :
         {"Action_Load_Kunde_Rezept", "Action_Load_Kunde_Vertrag", "Action_Neu_Vertrag", "Action_Neu_Rezept"})
        EXPECT_FALSE(stored->Action(S(name))->isEnabled()) << name;
}

TEST_F(ServiceTabsTest, OneFramePerIdAndClosingSelectsANeighbour)
{
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = open();
    ASSERT_TRUE(card->LoadKunde(S("KN00000001")));
    // FR00000002 is asked for twice. The second time its existing tab is selected: three frames
    // are created for four calls, and the current index is 2, its place after the overview and
    // RR00000001.
    for (const char* id : {"RR00000001", "FR00000002", "RR00000003", "FR00000002"})
        ASSERT_TRUE(card->LoadKundeRKV(S("KN00000001"), S(id)));
    EXPECT_EQ(Log().filter(S("create")).size(), 3);
    EXPECT_EQ(card->RezeptTabs().CurrentIndex(), 2);

    // Closing the last of three selects the one before; closing one of two the remaining one.
    card->RezeptTabs().Select(3);
    card->CloseActiveRezept();
    EXPECT_EQ(Captions(card),
              (QStringList{S("Rezeptübersicht"), S("Reharezept - 02.03.2011"), S("Funktionstraining - 28.05.2024")}));
    EXPECT_EQ(card->RezeptTabs().CurrentIndex(), 2);
    card->RezeptTabs().Select(1);
    card->CloseActiveRezept();
    // With the first of two prescriptions gone, the remaining FR00000002 moves from index 2 to
    // index 1 and is selected there.
    EXPECT_EQ(card->RezeptTabs().CurrentIndex(), 1);
    EXPECT_EQ(card->ActiveRezeptFrame(), card->ServiceTabs().RezeptFrame(S("FR00000002")));
    // The overview has no frame to close.
    card->RezeptTabs().Select(0);
    card->CloseActiveRezept();
    EXPECT_EQ(card->RezeptTabs().Count(), 2);
}

TEST_F(ServiceTabsTest, ClosingATabWithChangesAsks)
{
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = open();
    ASSERT_TRUE(card->LoadKundeRKV(S("KN00000001"), S("FR00000002")));
    TestRezeptFrame* frame = Frame(card, "FR00000002");
    // Editing is enough to mark the card as changed, through the frame's stateChanged connection;
    // no value has to be set.
    frame->ADOQuery_Rezept().edit();
    EXPECT_TRUE(card->DataChanged());

    // Abort keeps the tab and the open edit, so the same change is asked about again below.
    dialogs.answer(DlgButton::Abort);
    card->CloseActiveRezept();
    EXPECT_EQ(dialogs.texts().back(), S("Änderung der Rezeptdaten Speichern?"));
    EXPECT_EQ(card->RezeptTabs().Count(), 2);
    // Answering Yes is not enough to close: when the frame refuses to save, the tab stays and the
    // change with it.
    frame->saves = false;
    dialogs.answer(DlgButton::Yes);
    card->CloseActiveRezept();
    EXPECT_EQ(card->RezeptTabs().Count(), 2);
    frame->saves = true;
    dialogs.answer(DlgButton::Yes);
    card->CloseActiveRezept();
    EXPECT_EQ(card->RezeptTabs().Count(), 1);
    EXPECT_TRUE(Log().contains(S("post RezeptFrame_FR00000002")));

    // The earlier frame went with its tab, so this opens a new one with a new record to edit.
    ASSERT_TRUE(card->LoadKundeRKV(S("KN00000001"), S("FR00000002")));
    Frame(card, "FR00000002")->ADOQuery_Rezept().edit();
    Log().clear();
    // No closes the tab without posting, so the change is dropped.
    dialogs.answer(DlgButton::No);
    card->CloseActiveRezept();
    EXPECT_EQ(card->RezeptTabs().Count(), 1);
    EXPECT_FALSE(Log().contains(S("post RezeptFrame_FR00000002")));
}

TEST_F(ServiceTabsTest, SavingTheCardAsksEveryTabAndFailsWithOne)
{
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = open();
    for (const char* id : {"RR00000001", "FR00000002", "RR00000003", "VG00000007"})
        ASSERT_TRUE(card->LoadKundeRKV(S("KN00000001"), S(id)));
    // The frame that refuses is the middle one, which shows whether those after it are still
    // asked.
    Frame(card, "FR00000002")->saves = false;
    Frame(card, "RR00000001")->ADOQuery_Rezept().edit();
    ASSERT_TRUE(card->DataChanged());
    Log().clear();
    EXPECT_FALSE(card->SaveKundeMasterDetailData());
    // RR00000003 is asked although the one before it failed, but the contract is not reached.
    // RR00000001 has already been posted by then, and the card still counts as changed.
    EXPECT_EQ(Log(), (QStringList{S("save RezeptFrame_RR00000001"), S("post RezeptFrame_RR00000001"),
                                  S("save RezeptFrame_FR00000002"), S("save RezeptFrame_RR00000003")}));
    EXPECT_TRUE(card->DataChanged());

    Frame(card, "FR00000002")->saves = true;
    Log().clear();
    EXPECT_TRUE(card->SaveKundeMasterDetailData());
    // Three prescriptions and one contract; this time nothing fails and the save reaches the
    // contract as well.
    EXPECT_EQ(Log().filter(S("save")).size(), 4);
    EXPECT_TRUE(Log().contains(S("save VertragFrame_VG00000007")));
    EXPECT_FALSE(card->DataChanged());

    // Cancelling discards the prescription tabs' changes and reloads the contract tabs.
    Frame(card, "RR00000003")->ADOQuery_Rezept().edit();
    Log().clear();
    card->CancelKundeMasterDetailData();
    // Every open tab is told to drop its changes, edited or not, and in the order of the tabs;
    // RR00000003 was the only one with an edit.
    EXPECT_EQ(Log(), (QStringList{S("cancel RezeptFrame_RR00000001"), S("cancel RezeptFrame_FR00000002"),
                                  S("cancel RezeptFrame_RR00000003"), S("reload VertragFrame_VG00000007")}));
    EXPECT_EQ(Frame(card, "RR00000003")->ADOQuery_Rezept().state(), DatasetState::Browse);
    EXPECT_FALSE(card->DataChanged());
}

TEST_F(ServiceTabsTest, InsurerDataGoIntoThePrescription)
{
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = open();
    ASSERT_TRUE(card->LoadKundeRKV(S("KN00000001"), S("RR00000001")));
    // The reference points into the frame of this tab, so the tab must stay open as long as it is
    // used.
    Dataset& rezept = Frame(card, "RR00000001")->ADOQuery_Rezept();
    // The old prescription shows the insurer of its archived card row.
    EXPECT_EQ(rezept.fieldByName(S("KassenNummer")).asString(), S("7654321"));

    dialogs.answer(DlgButton::No);
    card->ServiceTabs().TakeOverKassenDaten(rezept, true);
    EXPECT_EQ(dialogs.texts().back(), S("Sollen die Krankenkassendaten:\n\rKasse: AOK Test\n\rKassennummer: "
                                        "1234567\n\rin das Rezept übernommen werden?"));
    // A declined takeover must not even begin an edit, or the card would ask about changes nobody
    // made.
    EXPECT_EQ(rezept.state(), DatasetState::Browse);
    EXPECT_EQ(rezept.fieldByName(S("KVK_ID")).asString(), S("KV00000001"));

    dialogs.answer(DlgButton::Yes);
    card->ServiceTabs().TakeOverKassenDaten(rezept, true);
    // The new values wait in an open edit and are not posted; they reach the database only when
    // the card is saved.
    EXPECT_EQ(rezept.state(), DatasetState::Edit);
    EXPECT_EQ(rezept.fieldByName(S("KVK_ID")).asString(), S("KV00000002"));
    // Only the key needs to change for this: the lookup finds the row of KV00000002 and the number
    // goes from 7654321 to 1234567.
    EXPECT_EQ(rezept.fieldByName(S("KassenNummer")).asString(), S("1234567"));

    // Insurance-card data being typed on the card stay while another prescription opens.
    Dataset& kvk = card->ClientDataSet_KVK();
    kvk.edit();
    kvk.fieldByName(S("VersichertenNr")).setValue(S("M333333333"));
    ASSERT_TRUE(card->LoadKundeRKV(S("KN00000001"), S("FR00000002")));
    EXPECT_EQ(kvk.state(), DatasetState::Edit);
    EXPECT_EQ(kvk.fieldByName(S("VersichertenNr")).asString(), S("M333333333"));
    // Drops the typed number, so no edit of the insurance data is left over for the steps below.
    kvk.cancel();

    // The action asks nothing, and only for a prescription that is not corrected.
    ASSERT_TRUE(card->LoadKundeRKV(S("KN00000001"), S("RR00000003")));
    Q_EMIT card->PopupMenu_Frame_Context()->aboutToShow();
    EXPECT_FALSE(card->Action(S("Action_SetKassenNummerActiveRezept"))->isEnabled());
    EXPECT_TRUE(card->Action(S("Action_CloseActiveRezept"))->isEnabled());
    // Index 1 is RR00000001, which is not corrected, so the action is offered there. Index 0 is
    // the overview, where there is no prescription to fill or to close. The signal is needed after
    // each change of tab.
    card->RezeptTabs().Select(1);
    Q_EMIT card->PopupMenu_Frame_Context()->aboutToShow();
    EXPECT_TRUE(card->Action(S("Action_SetKassenNummerActiveRezept"))->isEnabled());
    card->RezeptTabs().Select(0);
    Q_EMIT card->PopupMenu_Frame_Context()->aboutToShow();
    EXPECT_FALSE(card->Action(S("Action_SetKassenNummerActiveRezept"))->isEnabled());
    EXPECT_FALSE(card->Action(S("Action_CloseActiveRezept"))->isEnabled());
}

TEST_F(ServiceTabsTest, NewPrescriptionsTakeTheDefaultsOfTheirFrame)
{
    // Without prescriptions the sheets "Rezepte" and "Anamnese" are hidden.
    db().execute(S("DELETE FROM tab_rezepte"));
    db().execute(S("DELETE FROM tab_rezepte_pt"));
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = open();
    ASSERT_TRUE(card->LoadKunde(S("KN00000001")));
    auto* pages = card->findChild<QTabWidget*>(S("PageControl_Kunde"));
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(card->Sheet(S("Rezepte")))));

    // Only the first case expects its frame to be given defaults; for the second the log must have
    // no such entry.
    const struct {
        const char* id;
        int formVersion;
        bool defaults;
    } cases[] = {{"RR00000020", 1, true}, {"FR00000021", 2, false}};
    for (const auto& c : cases) {
        rezeptDialogs.newId = S(c.id);
        rezeptDialogs.newFormVersion = c.formVersion;
        Log().clear();
        // Answers the question whether the insurer data go into the new prescription.
        dialogs.answer(DlgButton::Yes);
        card->Action(S("Action_Neu_Rezept"))->trigger();
        // The dialog has to be the first thing called, with the family name first and the place
        // above the street.
        EXPECT_EQ(Log().value(0), S("new Müller, Anna|12345 Altstadt\n\rHauptstraße 3"));
        EXPECT_EQ(Log().contains(S("defaults muted=1")), c.defaults) << c.id;
        EXPECT_TRUE(dialogs.wasShown(S("in das Rezept übernommen werden?")));
        PrescriptionFrame* frame = card->ActiveRezeptFrame();
        ASSERT_EQ(frame, card->ServiceTabs().RezeptFrame(S(c.id)));
        // The mute covers only the filling in of defaults; a frame left muted would no longer
        // report the user's own changes to the card.
        EXPECT_FALSE(frame->NotificationsMuted());
        // The dialog inserted the row without an insurance card, so this key was taken over from
        // the customer's current card; the archived one is KV00000001.
        EXPECT_EQ(frame->ADOQuery_Rezept().fieldByName(S("KVK_ID")).asString(), S("KV00000002"));
        // The insurer data wait in the record: the card has changes, so closing it asks.
        EXPECT_TRUE(card->DataChanged()) << c.id;
        // Saving posts the insurer data, so the next round begins with a card without changes.
        EXPECT_TRUE(card->SaveKundeMasterDetailData());
    }
    EXPECT_TRUE(pages->isTabVisible(pages->indexOf(card->Sheet(S("Rezepte")))));
    EXPECT_TRUE(pages->isTabVisible(pages->indexOf(card->Sheet(S("Anamnese")))));
    // Both rounds' prescriptions are in the overview's list, although the card was opened when
    // there were none.
    EXPECT_EQ(card->RezeptUebersicht()->ClientDataSet_Rezepte_Aktuell().recordCount(), 2);
}

TEST_F(ServiceTabsTest, PrintingOffersTheSelectedTabsData)
{
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = open();
    ASSERT_TRUE(card->LoadKundeRKV(S("KN00000001"), S("PR00000005")));
    // Opened after PR00000005, so it sits at index 2 and stays the selected prescription while the
    // contract opens on its own sheet.
    ASSERT_TRUE(card->LoadKundeRKV(S("KN00000001"), S("RR00000001")));
    ASSERT_TRUE(card->LoadKundeRKV(S("KN00000001"), S("VG00000007")));
    // Collects the names anew on every call, because the set of datasets changes with the selected
    // tab.
    auto names = [card] {
        QStringList list;
        for (const auto& [name, dataset] : card->Reports().ReportDataSets())
            list << name;
        return list;
    };
    // CanPrint brings the report datasets up to date, so it must be called before the names are
    // read, and again after every change of tab.
    ASSERT_TRUE(card->CanPrint());
    EXPECT_TRUE(Log().contains(S("verlauf RR00000001")));
    QStringList registered = names();
    for (const char* name : {"Kundendaten", "RezeptdatenRehaFunktion", "Besuchsverlauf", "Vertragsdaten",
                             "Vertragsleistungen", "Vertragskosten"})
        EXPECT_TRUE(registered.contains(S(name))) << name;
    // The tab of PR00000005 is open but not selected, and its data must not be offered.
    EXPECT_FALSE(registered.contains(S("RezeptdatenErgoPhysio")));

    card->RezeptTabs().Select(1);
    ASSERT_TRUE(card->CanPrint());
    registered = names();
    EXPECT_TRUE(registered.contains(S("RezeptdatenErgoPhysio")));
    // The second call has to take out what the first one offered: the visits belonged to the tab
    // selected before.
    EXPECT_FALSE(registered.contains(S("Besuchsverlauf")));
}

TEST_F(ServiceTabsTest, SheetsCarryACompactCustomerHeader)
{
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = open();
    ASSERT_TRUE(card->LoadKunde(S("KN00000001")));
    auto* pages = card->findChild<QTabWidget*>(S("PageControl_Kunde"));
    // Brings each sheet to the front once, as a user would who looks through them, before the
    // headers are checked.
    for (const char* sheet : {"Rezepte", "Anamnese", "Dokumente", "Etiketten"})
        pages->setCurrentWidget(card->Sheet(S(sheet)));
    for (const char* name : {"TabSheet_Rezepte", "TabSheet_Anamnese", "TabSheet_Dokumente", "TabSheet_Etiketten"}) {
        TFRAME_Kunde_Kompakt* header = card->KundeKompakt(S(name));
        ASSERT_TRUE(header) << name;
        EXPECT_EQ(header->Label_Person()->text(), S("Müller, Anna"));
        EXPECT_EQ(header->Label_Anschrift()->text(), S("12345 Altstadt\nHauptstraße 3"));
    }
    // The contract sheet was not visited above and has no header; the count below rules out extra
    // ones elsewhere.
    EXPECT_FALSE(card->KundeKompakt(S("TabSheet_Vertraege")));
    EXPECT_EQ(card->findChildren<TFRAME_Kunde_Kompakt*>().size(), 4);

    // A change of the customer shows on every header once the card reloads.
    db().execute(S("UPDATE tab_kunden SET Name_1 = 'Anne' WHERE Kunden_ID = 'KN00000001'"));
    // The dataset is closed so that LoadKunde reads the changed row from the server.
    card->ADOQuery_Kunde_Stammdaten().close();
    ASSERT_TRUE(card->LoadKunde(S("KN00000001")));
    // This sheet was not the last one visited, so its header has to be refreshed even though it is
    // not the one in front.
    EXPECT_EQ(card->KundeKompakt(S("TabSheet_Dokumente"))->Label_Person()->text(), S("Müller, Anne"));
}

TEST_F(ServiceTabsTest, CourseAssignmentOpensForTheFocusedService)
{
    TestCourseAssignment courses;
    CourseAssignmentService::Install(&courses);
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = open();
    ASSERT_TRUE(card->LoadKunde(S("KN00000001")));
    // A widget can take the focus only in a visible, active window, so this test shows the area
    // and activates it below.
    area.show();
    card->findChild<QTabWidget*>(S("PageControl_Kunde"))->setCurrentWidget(card->Sheet(S("Rezepte")));
    TZorvDevDbGrid* grid = card->RezeptUebersicht()->ZorvDevDbGrid_Rezepte_Aktuell();
    Dataset& list = card->RezeptUebersicht()->ClientDataSet_Rezepte_Aktuell();
    // Makes FR00000002 the current row, since the action works on the service selected in the
    // focused grid.
    ASSERT_TRUE(list.locate(S("Rezept_ID"), S("FR00000002")));
    grid->setFocus();
    QApplication::setActiveWindow(&area);
    // Stops the test here when the focus did not arrive, as the checks that follow depend on it.
    ASSERT_EQ(QApplication::focusWidget(), grid);
    Q_EMIT card->PopupMenu_Frame_Context()->aboutToShow();
    QAction* assign = card->Action(S("Action_Load_DLGKuzu"));
    ASSERT_TRUE(assign->isEnabled());
    EXPECT_TRUE(card->Action(S("Action_Rezept_Duplikation"))->isEnabled());
    assign->trigger();
    // Prescription, customer, location 1 and kind 2, the kind FR00000002 also has in its tab. It
    // is the only entry: the assignment is opened from the list without creating a prescription
    // frame.
    EXPECT_EQ(Log(), QStringList{S("kuzu FR00000002 KN00000001 1 2")});
}

} // namespace
