/*
 * Checks how settings travel between the database table systab_ini, the registry and the controls
 * of a settings page. The first fixture seeds location 1 with two rows and opens a data module on
 * the same database; its tests cover creating a location's row and reading check-in and sound
 * settings out of its XML document. The second fixture adds a page whose properties tie controls
 * to either store. There the path is load, alter a control, report the change with
 * PropertyChanged, save, then read the store directly. The database is shared by the whole suite,
 * so each test first rebuilds the rows it relies on.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QLineEdit>

#include <gtest/gtest.h>
#include <memory>

#include "components/sound/recording_tone_device.h"
#include "components/sound/zorv_dev_jingle.h"
#include "data/core/registry.h"
#include "data/dataset/ado_components.h"
#include "data/session/main_data_module.h"
#include "shell/login/login_dialog.h"
#include "shell/record/config_record.h"
#include "shell/settings/config_rows.h"
#include "shell/settings/settings_page.h"
#include "shell/settings/zorv_dev_property.h"
#include "support/login_test_support.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/workstation_processes.h"

namespace {

// Ignore_Kurszeit is False and MaxMin_vor_Kurs is 15 here, while the built-in defaults are true
// and 30, so a copied document cannot be mistaken for defaults.
const char* kTemplateDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><configuration>"
                                "<CheckIn><Ignore_Kurszeit VALUE=\"False\"/><MaxMin_vor_Kurs VALUE=\"15\"/></CheckIn>"
                                "<Jingle><sounddevice VALUE=\"none\"/></Jingle></configuration>";

class SettingsRows : public DbTest {
public:
    static void SetUpTestSuite()
    {
        // The demo data is loaded once per suite. Whatever a test changes outside systab_ini is
        // therefore still there for the next one.
        DbTest::SetUpTestSuite();
        loadDemo();
    }

protected:
    void SetUp() override
    {
        // Emptying the table comes first, because rows that an earlier test made for locations 2
        // or 7 would otherwise count as existing.
        truncate({S("systab_ini")});
        // No location is given for these two rows; they belong to location 1, as the count of 2 in
        // the first test shows.
        Rows(db()).row("systab_ini", "Standort_ID").set("Terminal_ID", 1).set("Data", S(kTemplateDocument)).insert();
        // The second row has an empty document, so copying the wrong terminal's row would show up
        // as empty data.
        Rows(db()).row("systab_ini", "Standort_ID").set("Terminal_ID", 2).set("Data", "").insert();
        m_dm = std::make_unique<TDM>(nullptr, false);
        m_dm->connectTo(TestServerParams(databaseName()));
        // The services are declared before the login form because the form keeps a pointer to them
        // and has to be destroyed first.
        TestLoginServices services;
        TFORM_LOGIN login(&services);
        ASSERT_TRUE(m_dm->LoadTableList(&login));
    }
    void TearDown() override
    {
        m_dm.reset();
        // The data module brought its own connection, which is gone by now; the suite's connection
        // becomes the main one again for whatever runs next.
        DbConnection::setMain(&db());
    }
    int rows(int standort)
    {
        return db().scalar(S("SELECT COUNT(*) FROM systab_ini WHERE Standort_ID=?"), {standort}).toInt();
    }
    QString data(int standort)
    {
        // The lowest Terminal_ID wins, so for location 1 this returns the template document and
        // not the empty one of terminal 2.
        return db()
            .scalar(S("SELECT Data FROM systab_ini WHERE Standort_ID=? ORDER BY Terminal_ID LIMIT 1"), {standort})
            .toString();
    }
    void setData(int standort, const QString& document)
    {
        // Deleting first leaves the location with exactly one row, whatever the test stored there
        // before.
        db().execute(S("DELETE FROM systab_ini WHERE Standort_ID=?"), {standort});
        Rows(db()).row("systab_ini", "Standort_ID").at(standort).set("Data", document).insert();
    }

    std::unique_ptr<TDM> m_dm;
};

TEST_F(SettingsRows, ANewLocationCopiesTheFirstRowOfLocationOne)
{
    EXPECT_TRUE(EnsureLocationConfigRow(db(), 2));
    EXPECT_EQ(rows(2), 1);
    // The terminal number is copied along with the document: 1, from the first of the two source
    // rows.
    EXPECT_EQ(db().scalar(S("SELECT Terminal_ID FROM systab_ini WHERE Standort_ID=2")).toString(), S("1"));
    EXPECT_EQ(data(2), S(kTemplateDocument));
    // A second start adds nothing; neither does a location that has its row.
    EXPECT_FALSE(EnsureLocationConfigRow(db(), 2));
    EXPECT_EQ(rows(2), 1);
    EXPECT_FALSE(EnsureLocationConfigRow(db(), 1));
    EXPECT_EQ(rows(1), 2);
    // Without a row to copy there is nothing to create.
    db().execute(S("DELETE FROM systab_ini WHERE Standort_ID=1"));
    // Location 2 still has its copied row at this point, yet location 3 gets none: only location 1
    // serves as the source.
    EXPECT_FALSE(EnsureLocationConfigRow(db(), 3));
    EXPECT_EQ(rows(3), 0);
}

// One workstation of several that open the same new location at once; reports whether it made the row.
const bool g_newLocation = RegisterWorkstationRole("new-location", [](const WorkstationContext& context) {
    DbConnection connection(S("workstation"));
    connection.open(TestServerParams(context.arguments.value(0)));
    context.ready();
    context.report(EnsureLocationConfigRow(connection, 7) ? S("created") : S("found"));
    return 0;
});

TEST_F(SettingsRows, WorkstationsOpeningANewLocationAtOnceMakeOneRow)
{
    const auto runs = RunWorkstationProcesses(S("new-location"), 6, {databaseName()});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    // Of six processes one may report "created". Checking the row count as well catches a process
    // that inserted a second row but reported otherwise.
    EXPECT_EQ(ReportedLines(runs).count(S("created")), 1);
    EXPECT_EQ(rows(7), 1);
}

TEST_F(SettingsRows, CheckInSettingsFromTheDocument)
{
    const TCheckInSettings defaults;
    TCheckInSettings expected;
    expected.IgnoreKurszeit = false;
    expected.MaxMinVorKurs = 45;
    expected.MaxMinNachKurs = 10;
    expected.AlwaysIntoInfopanel = true;
    expected.AlwaysToFront = true;
    expected.NoWarnQuery = true;
    expected.InfoVRE = true;
    // The key is the opposite of the field: OnlyErrorJingles with True in the document gives
    // PlayAllJingles false.
    expected.PlayAllJingles = false;
    expected.ZertKursMsg = true;
    expected.WarnOutOfUnits = false;
    expected.WarnVisitsInWeek = false;
    const struct {
        const char* title;
        const char* document;
        TCheckInSettings settings;
        bool fine;
    } cases[] = {
        {"every key, both Boolean forms",
         "<configuration><CheckIn><OnlyErrorJingles VALUE=\"True\"/><Ignore_Kurszeit VALUE=\"0\"/>"
         "<MaxMin_vor_Kurs VALUE=\"45\"/><MaxMin_nach_Kurs VALUE=\"10\"/><NoWarnQuery VALUE=\"-1\"/>"
         "<AlwaysToFront VALUE=\"true\"/><AlwaysIntoInfopanel VALUE=\"True\"/><ZertKursMsg VALUE=\"1\"/>"
         "<WarnOutOfUnits VALUE=\"False\"/><WarnVisitsInWeek VALUE=\"0\"/><InfoVRE VALUE=\"True\"/></CheckIn>"
         "</configuration>",
         expected, true},
        {"no CheckIn section", "<configuration><Jingle/></configuration>", defaults, true},
        {"empty section", "<configuration><CheckIn/></configuration>", defaults, true},
        {"unreadable values keep the defaults",
         "<configuration><CheckIn><MaxMin_vor_Kurs VALUE=\"viel\"/><Ignore_Kurszeit VALUE=\"ja\"/></CheckIn>"
         "</configuration>",
         defaults, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        setData(2, S(c.document));
        TCheckInSettings settings;
        // With 99 set beforehand, a document without MaxMin_vor_Kurs must still end at 30, so
        // loading has to reset the settings before it reads any key.
        settings.MaxMinVorKurs = 99; // whatever was loaded before does not count
        // The result is false only for the case with "viel" and "ja"; a missing section or key
        // counts as fine. No tune player is passed, so the sound settings play no part here.
        EXPECT_EQ(LoadCheckInSettings(m_dm.get(), 2, settings, nullptr), c.fine);
        EXPECT_TRUE(settings == c.settings);
    }
    // The start-up values: course times ignored, 30 minutes either side.
    EXPECT_TRUE(defaults.IgnoreKurszeit);
    EXPECT_EQ(defaults.MaxMinVorKurs, 30);
    EXPECT_EQ(defaults.MaxMinNachKurs, 30);
}

TEST_F(SettingsRows, SoundSettingsReachTheTunePlayer)
{
    auto device = std::make_shared<RecordingToneDevice>();
    // One player serves both loads. The volume of 40 expected after the second load is therefore
    // the value left by the first.
    TZorvDevJingle jingle(device);
    TCheckInSettings settings;
    setData(2,
            S("<configuration><Jingle><sounddevice VALUE=\"none\"/><volume VALUE=\"40\"/></Jingle></configuration>"));
    EXPECT_TRUE(LoadCheckInSettings(m_dm.get(), 2, settings, &jingle));
    EXPECT_EQ(jingle.outputMode(), TZorvDevJingle::OutputNone);
    EXPECT_EQ(jingle.volume(), 40);

    // Missing output: automatic, which finds the sound card; a volume that is no number leaves
    // the volume and says so.
    setData(2, S("<configuration><Jingle><volume VALUE=\"laut\"/></Jingle></configuration>"));
    EXPECT_FALSE(LoadCheckInSettings(m_dm.get(), 2, settings, &jingle));
    EXPECT_EQ(jingle.outputMode(), TZorvDevJingle::OutputSoundCard);
    EXPECT_EQ(jingle.volume(), 40);
}

// A settings page with a check box and an edit in each store.
class SettingsPageTest : public SettingsRows {
protected:
    void SetUp() override
    {
        SettingsRows::SetUp();
        // Registry values outlast a test, so the section is removed to make ctapi_active and Tempo
        // start out missing.
        DeleteRegKey(S("CheckIn"));
        setData(2, S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><configuration><CheckIn>"
                     "<NoWarnQuery VALUE=\"False\"/><MaxMin_vor_Kurs VALUE=\"20\"/></CheckIn><Other><Keep VALUE=\"x\"/>"
                     "</Other></configuration>"));
        page = std::make_unique<TFrame_Einstellungen_Default>();
        regBox = new QCheckBox(page->Panel_Bereich());
        docBox = new QCheckBox(page->Panel_Bereich());
        docEdit = new QLineEdit(page->Panel_Bereich());
        newBox = new QCheckBox(page->Panel_Bereich());
        regCombo = new QComboBox(page->Panel_Bereich());
        regCombo->addItems({S("langsam"), S("normal"), S("schnell")});
        const QString section = S("configuration\\CheckIn");
        regProperty = new TZorvDevProperty(page.get(), psRegistry, S("ctapi_active"), S("CheckIn"), S("0"), regBox);
        docProperty = new TZorvDevProperty(page.get(), psConfigDocument, S("NoWarnQuery"), section, S("0"), docBox);
        editProperty =
            new TZorvDevProperty(page.get(), psConfigDocument, S("MaxMin_vor_Kurs"), section, S("30"), docEdit);
        newProperty = new TZorvDevProperty(page.get(), psConfigDocument, S("ZertKursMsg"), section, S("False"), newBox);
        comboProperty = new TZorvDevProperty(page.get(), psRegistry, S("Tempo"), S("CheckIn"), S(""), regCombo);
        // Must be set before load(): the property then works with the entry's text, so index 2 is
        // stored as "schnell" and not as a number.
        comboProperty->ComboValueType = cvtText;
        all = {regProperty, docProperty, editProperty, newProperty, comboProperty};
        load();
    }
    void load()
    {
        // Filling the controls must not count as a user's change, hence the loading flag around
        // it. The row is opened before the properties load, since those of the document store read
        // from it.
        page->SetLoading(true);
        page->OpenConfigRow(2);
        for (TZorvDevProperty* p : all)
            p->LoadValue();
        page->SetLoading(false);
    }
    QString key(const QString& name)
    {
        // Reads the saved row afresh from the database instead of asking the page, so only what
        // was really written counts. A missing element gives "<fehlt>", which keeps it apart from
        // an element with an empty value.
        QDomDocument document;
        document.setContent(data(2));
        const QDomElement element = document.documentElement().firstChildElement(S("CheckIn")).firstChildElement(name);
        return element.isNull() ? S("<fehlt>") : element.attribute(S("VALUE"));
    }

    std::unique_ptr<TFrame_Einstellungen_Default> page;
    QCheckBox* regBox;
    QCheckBox* docBox;
    QLineEdit* docEdit;
    QCheckBox* newBox;
    QComboBox* regCombo;
    TZorvDevProperty* regProperty;
    TZorvDevProperty* docProperty;
    TZorvDevProperty* editProperty;
    TZorvDevProperty* newProperty;
    TZorvDevProperty* comboProperty;
    QList<TZorvDevProperty*> all;
};

TEST_F(SettingsPageTest, CheckBoxesAreStoredInTheFormOfTheirStore)
{
    EXPECT_FALSE(docBox->isChecked());
    EXPECT_EQ(docEdit->text(), S("20"));
    for (const bool checked : {true, false}) {
        SCOPED_TRACE(checked ? "ticked" : "unticked");
        regBox->setChecked(checked);
        docBox->setChecked(checked);
        page->PropertyChanged(regProperty);
        page->PropertyChanged(docProperty);
        EXPECT_TRUE(page->SaveProperties(all));
        EXPECT_EQ(ReadRegKey(S("CheckIn"), S("ctapi_active")), checked ? S("-1") : S("0"));
        EXPECT_EQ(key(S("NoWarnQuery")), checked ? S("True") : S("False"));
        // Both read back as they were left.
        regBox->setChecked(!checked);
        // The controls are turned to the opposite state without reporting a change, so only a real
        // read from the stores can bring the expected state back.
        docBox->setChecked(!checked);
        load();
        EXPECT_EQ(regBox->isChecked(), checked);
        EXPECT_EQ(docBox->isChecked(), checked);
    }
}

TEST_F(SettingsPageTest, OnlyChangedValuesAreWritten)
{
    // The controls' first values differ from the stores, but nobody changed them.
    const qint64 before = DbConnection::statementCount();
    EXPECT_TRUE(page->SaveProperties(all));
    // Compared before key() is used, because key() runs a query of its own and would raise the
    // count.
    EXPECT_EQ(DbConnection::statementCount(), before);
    EXPECT_EQ(ReadRegKey(S("CheckIn"), S("ctapi_active")), QString());
    EXPECT_EQ(key(S("ZertKursMsg")), S("<fehlt>"));

    // While the page loads, change handlers do not count.
    page->SetLoading(true);
    docEdit->setText(S("25"));
    page->PropertyChanged(editProperty);
    page->SetLoading(false);
    EXPECT_FALSE(editProperty->Changed());

    // The text is already "25" from the step above; what makes it count now is reporting the
    // change after loading has ended.
    docEdit->setText(S("25"));
    page->PropertyChanged(editProperty);
    regCombo->setCurrentIndex(2);
    page->PropertyChanged(comboProperty);
    EXPECT_TRUE(page->SaveProperties(all));
    EXPECT_EQ(key(S("MaxMin_vor_Kurs")), S("25"));
    EXPECT_EQ(key(S("NoWarnQuery")), S("False"));
    EXPECT_EQ(ReadRegKey(S("CheckIn"), S("Tempo")), S("schnell"));
    EXPECT_EQ(ReadRegKey(S("CheckIn"), S("ctapi_active")), QString());
    // Saving updates the location's existing row and adds no second one.
    EXPECT_EQ(rows(2), 1);
    // The other sections stay as they were.
    EXPECT_TRUE(data(2).contains(S("<Other><Keep VALUE=\"x\"/></Other>"))) << data(2).toStdString();
}

TEST_F(SettingsPageTest, MissingKeysAreCreatedMissingSectionsAreNot)
{
    newBox->setChecked(true);
    page->PropertyChanged(newProperty);
    EXPECT_TRUE(page->SaveProperties(all));
    EXPECT_EQ(key(S("ZertKursMsg")), S("True"));
    EXPECT_EQ(key(S("NoWarnQuery")), S("False"));
    EXPECT_EQ(key(S("MaxMin_vor_Kurs")), S("20"));

    // A document without the section: neither loaded from nor written into.
    setData(2, S("<configuration><Jingle/></configuration>"));
    load();
    // The property's default is "0", but the stored value stays empty: a missing section is not
    // filled in with the default.
    EXPECT_EQ(docProperty->StoredValue, QString());
    docBox->setChecked(true);
    page->PropertyChanged(docProperty);
    // Saving still reports success although the change has nowhere to go.
    EXPECT_TRUE(page->SaveProperties(all));
    EXPECT_EQ(data(2), S("<configuration><Jingle/></configuration>"));

    // A page that refuses to write keeps the row.
    class ReadOnlyPage : public TFrame_Einstellungen_Default {
    public:
        bool CanWriteConfig() override { return false; }
    } readOnlyPage;
    // Location 1 holds Ignore_Kurszeit as False, so a save that went through would change it to
    // True and alter the template.
    readOnlyPage.OpenConfigRow(1);
    auto* box = new QCheckBox(readOnlyPage.Panel_Bereich());
    auto* property = new TZorvDevProperty(&readOnlyPage, psConfigDocument, S("Ignore_Kurszeit"),
                                          S("configuration\\CheckIn"), S("0"), box);
    property->LoadValue();
    box->setChecked(true);
    readOnlyPage.PropertyChanged(property);
    readOnlyPage.SaveProperties({property});
    EXPECT_EQ(data(1), S(kTemplateDocument));
    // Read-only mode is separate from CanWriteConfig: it disables the controls on the page, and
    // switching it off enables them again.
    readOnlyPage.SetReadOnly(true);
    EXPECT_FALSE(box->isEnabled());
    readOnlyPage.SetReadOnly(false);
    EXPECT_TRUE(box->isEnabled());
}

} // namespace
