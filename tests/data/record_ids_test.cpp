#include <QLineEdit>
#include <QSet>

#include <gtest/gtest.h>
#include <mutex>

#include "data/session/helper_class.h"
#include "data/session/main_data_module.h"
#include "support/preset_dialogs.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/workstations.h"

class RecordIdsTest : public DbTest {
protected:
    void SetUp() override
    {
        truncate({S("systab_sperrtabelle"), S("tab_kunden"), S("tab_rezepte"), S("tab_aerzte"), S("tab_adressen"),
                  S("systab_benutzer")});
        db().execute(S("INSERT INTO systab_benutzer (Benutzer_ID, Benutzername, Vorname, Nachname) VALUES "
                       "(7, 'anna', 'Anna', 'Albers'), (8, 'bernd', 'Bernd', 'Brandt')"));
        m_dm = std::make_unique<TDM>(nullptr, false);
        m_dm->connectTo(TestServerParams(databaseName()));
        m_helper = std::make_unique<TZorvHelperClass>(m_dm.get());
        m_helper->setCurrentUser(7);
        m_helper->setCurrentStandort(1);
    }
    void reserve(const char* table, const char* id, int standort, int user = 9)
    {
        db().execute(S("INSERT INTO systab_sperrtabelle (Benutzer_ID, Tabellennamen, ID_in_Tabellen, StandortID) "
                       "VALUES (%1, '%2', '%3', %4)")
                         .arg(user)
                         .arg(S(table), S(id))
                         .arg(standort));
    }
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TZorvHelperClass> m_helper;
};

TEST_F(RecordIdsTest, NumberingRangesAndReservations)
{
    EXPECT_EQ(m_helper->NextRecordId(S("tab_kunden"), S("KN"), 0, 7), S("KN00000001"));
    reserve("tab_kunden", "KN00000007", 1);
    EXPECT_EQ(m_helper->NextRecordId(S("tab_kunden"), S("KN"), 0, 7), S("KN00000008"));
    // Another location starts its own range.
    m_helper->setCurrentStandort(2);
    EXPECT_EQ(m_helper->NextRecordId(S("tab_kunden"), S("KN"), 0, 7), S("KN00000001"));

    // RR and FR share one range in tab_rezepte; an RR reservation doesn't raise FR.
    m_helper->setCurrentStandort(1);
    db().execute(S("INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID) "
                   "VALUES ('RR00000041', 1, 'KN00000001', 1)"));
    reserve("tab_rezepte", "RR00000050", 1);
    EXPECT_EQ(m_helper->NextRecordId(S("tab_rezepte"), S("FR"), 0, 7), S("FR00000042"));

    // A global prefix counts every location and is reserved where every location looks.
    db().execute(S("INSERT INTO tab_aerzte (Arzt_ID, Name_2) VALUES ('MD00000003', 'Dr. X')"));
    const QString doctor = m_helper->NextRecordId(S("tab_aerzte"), S("MD"), 0, 7);
    EXPECT_EQ(doctor, S("MD00000004"));
    m_helper->setCurrentStandort(2);
    EXPECT_EQ(m_helper->NextRecordId(S("tab_aerzte"), S("MD"), 0, 7), S("MD00000005"));

    // Mode 1 numbers in the shared location and files its reservation there, so the next one sees it.
    const QString a1 = m_helper->NextRecordId(S("tab_adressen"), S("AD"), 1, 7);
    m_helper->setCurrentStandort(1);
    const QString a2 = m_helper->NextRecordId(S("tab_adressen"), S("AD"), 1, 7);
    EXPECT_EQ(a1, S("AD00000001"));
    EXPECT_EQ(a2, S("AD00000002"));
    EXPECT_EQ(db().scalar(S("SELECT StandortID FROM systab_sperrtabelle WHERE ID_in_Tabellen='AD00000002'")).toInt(),
              SharedLocationId);

    EXPECT_THROW(m_helper->NextRecordId(S("tab_sonstwas"), S("TM"), 0, 7), DataError);
    EXPECT_THROW(m_helper->NextRecordId(S("tab_kunden"), S("XX"), 0, 7), DataError);
}

TEST_F(RecordIdsTest, NoIdIsHandedOutTwiceAcrossWorkstations)
{
    constexpr int kWorkstations = 4;
    constexpr int kIds = 20;
    std::mutex mutex;
    QStringList all;
    const QString database = databaseName();
    const QStringList errors = RunWorkstationsAtOnce(kWorkstations, [&](int w) {
        TDM dm(nullptr, false);
        dm.connectTo(TestServerParams(database));
        TZorvHelperClass helper(&dm);
        helper.setCurrentUser(100 + w);
        helper.setCurrentStandort(1);
        QStringList mine;
        for (int i = 0; i < kIds; ++i) {
            // Alternate the normal and the shared numbering of one table.
            mine << helper.NextRecordId(S("tab_adressen"), S("AD"), i % 2, 100 + w);
        }
        std::lock_guard lock(mutex);
        all << mine;
    });
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    ASSERT_EQ(all.size(), kWorkstations * kIds);
    // Ids of the two numberings are different records; within each no duplicates.
    const int shared =
        db().scalar(S("SELECT COUNT(DISTINCT ID_in_Tabellen) FROM systab_sperrtabelle WHERE StandortID=60000")).toInt();
    const int local =
        db().scalar(S("SELECT COUNT(DISTINCT ID_in_Tabellen) FROM systab_sperrtabelle WHERE StandortID=1")).toInt();
    EXPECT_EQ(shared, kWorkstations * kIds / 2);
    EXPECT_EQ(local, kWorkstations * kIds / 2);
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle")).toInt(), kWorkstations * kIds);
}

TEST_F(RecordIdsTest, LocksBetweenUsers)
{
    PresetDialogs dialogs;
    EXPECT_EQ(m_helper->CheckRecordLock(S("tab_kunden"), S("KN00000001"), true), 1);
    EXPECT_TRUE(m_helper->LockRecord(S("tab_kunden"), S("KN00000001"), true, 7));
    EXPECT_TRUE(m_helper->LockRecord(S("tab_kunden"), S("KN00000001"), true, 7)); // held: no second row
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle")).toInt(), 1);
    EXPECT_EQ(m_helper->CheckRecordLock(S("tab_kunden"), S("KN00000001"), true), 2);

    // Bernd at the same location sees Anna's lock, with her name.
    m_helper->setCurrentUser(8);
    EXPECT_FALSE(m_helper->LockRecord(S("tab_kunden"), S("KN00000001"), true, 8));
    EXPECT_TRUE(dialogs.wasShown(S("Der Benutzer Anna Albers bearbeitet derzeit den Datensatz.")));
    dialogs.clear();
    EXPECT_EQ(m_helper->CheckRecordLock(S("tab_kunden"), S("KN00000001"), false), 3);
    EXPECT_TRUE(dialogs.shown().empty());
    // Bernd can't remove Anna's lock; removing nothing is no failure.
    EXPECT_TRUE(m_helper->UnlockRecord(S("tab_kunden"), S("KN00000001"), true, 8));
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle")).toInt(), 1);

    // Locks of records without a location hold at every location.
    m_helper->setCurrentUser(7);
    EXPECT_TRUE(m_helper->LockRecord(S("tab_aerzte"), S("MD00000001"), true, 7));
    m_helper->setCurrentUser(8);
    m_helper->setCurrentStandort(2);
    EXPECT_EQ(m_helper->CheckRecordLock(S("tab_aerzte"), S("MD00000001"), false), 3);
    // Shared records are locked in the shared location, seen from everywhere.
    m_helper->setCurrentUser(7);
    EXPECT_TRUE(m_helper->LockRecord(S("tab_adressen"), S("AD00000001"), true, 7, SharedLocationId));
    m_helper->setCurrentUser(8);
    m_helper->setCurrentStandort(1);
    EXPECT_EQ(m_helper->CheckRecordLock(S("tab_adressen"), S("AD00000001"), false, SharedLocationId), 3);

    m_helper->setCurrentUser(7);
    EXPECT_TRUE(m_helper->UnlockRecord(S("tab_kunden"), S("KN00000001"), true, 7));
    EXPECT_EQ(m_helper->CheckRecordLock(S("tab_kunden"), S("KN00000001"), false), 1);
}

TEST_F(RecordIdsTest, SaveQuestionAndDigitFilter)
{
    PresetDialogs dialogs;
    dialogs.answer(DlgButton::No).answer(DlgButton::Yes).answer(DlgButton::Cancel);
    EXPECT_EQ(m_helper->AskSaveChanges(1), 2);
    EXPECT_EQ(dialogs.shown().back().text, S("Es wurden Daten geändert. Wollen Sie die Daten speichern?"));
    EXPECT_EQ(dialogs.shown().back().caption, S("Änderung speichern?"));
    EXPECT_EQ(m_helper->AskSaveChanges(0, S("Text"), S("Titel")), 1);
    EXPECT_EQ(m_helper->AskSaveChanges(7), 3);
    EXPECT_EQ(dialogs.shown().back().caption, S("Kein Titel vorhanden"));

    QLineEdit edit;
    QWidget other;
    EXPECT_EQ(TZorvHelperClass::FilterDigitKey(&edit, u'7'), QChar(u'7'));
    EXPECT_EQ(TZorvHelperClass::FilterDigitKey(&edit, u'\b'), QChar(u'\b'));
    EXPECT_EQ(TZorvHelperClass::FilterDigitKey(&edit, u'a'), QChar());
    EXPECT_EQ(TZorvHelperClass::FilterDigitKey(&other, u'a'), QChar(u'a'));
}
