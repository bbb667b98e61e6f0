/*
 * Checks the login against a set of accounts that each stand for a certain state: blocked, not yet
 * or no longer valid, without a group, or entered twice. The accounts are created once for the
 * suite, and the server clock is set to a fixed day so that the validity dates give the same
 * result on any date. Each login goes through CheckUserLogin, which returns a code, fills the user
 * object on success and replaces an old password hash. The tests cover the order of its checks,
 * the data it fills in, the change of hash and the message shown for each code. A test that gives
 * an account another password has to put the shared one back.
 */
#include <gtest/gtest.h>

#include "data/session/login_check.h"
#include "data/session/password_hash.h"
#include "support/login_test_support.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// Stands for today: the validity dates are counted from it and the server clock is set to it.
const QDate kLoginDay(2026, 3, 10);
} // namespace

// Locations 1 Mitte and 2 Nord; group 1 exists at both, group 2 only at Mitte.
class LoginCheck : public DbTest {
public:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        const Rows rows(db());
        rows.location(1, "Mitte").insert();
        rows.location(2, "Nord").insert();
        // A group has one row per location, so group 1 needs two rows under the same number.
        rows.userGroup(1, "Verwaltung").insert();
        rows.userGroup(1, "Verwaltung").at(2).insert();
        rows.userGroup(2, "Empfang").insert();
        struct User {
            const char* name;
            // 0 means that no group is assigned.
            int group;
            int admin, supervisor, blocked;
            const char* from; // NULL, or days relative to today
            const char* until;
            // May name a location twice: doppelt_eingetragen gets two identical assignment rows.
            // It is empty for the supervisor, who needs none.
            std::vector<int> standorte;
        };
        // "anna" is the plain valid account that the others are measured against. The two
        // "doppelt" rows are identical on purpose, to make the name ambiguous.
        const User users[] = {
            {"anna", 2, 0, 0, 0, "-100", nullptr, {1}},
            {"gesperrt", 2, 0, 0, 1, "-100", nullptr, {1}},
            {"ab_morgen", 2, 0, 0, 0, "1", nullptr, {1}},
            {"ab_heute", 2, 0, 0, 0, "0", nullptr, {1}},
            {"ohne_beginn", 2, 0, 0, 0, nullptr, nullptr, {1}},
            {"bis_gestern", 2, 0, 0, 0, "-100", "-1", {1}},
            {"bis_heute", 2, 0, 0, 0, "-100", "0", {1}},
            {"ohne_gruppe", 0, 0, 0, 0, "-100", nullptr, {1}},
            {"admin_ohne_gruppe", 0, 1, 0, 0, "-100", nullptr, {1}},
            {"gruppe_nur_mitte", 2, 0, 0, 0, "-100", nullptr, {1, 2}},
            {"admin_gruppe_nur_mitte", 2, 1, 0, 0, "-100", nullptr, {1, 2}},
            {"doppelt_eingetragen", 1, 0, 0, 0, "-100", nullptr, {1, 1}},
            {"supervisor", 1, 0, 1, 0, "-100", nullptr, {}},
            {"doppelt", 1, 0, 0, 0, "-100", nullptr, {1}},
            {"doppelt", 1, 0, 0, 0, "-100", nullptr, {1}},
        };
        // One hash is shared by all accounts, so each of them logs in with the same password.
        const QString hash = HashPassword(TestPassword());
        for (const User& u : users) {
            // Turns an offset into a date: "-1" gives 9 March, "0" the login day itself and "1" 11
            // March 2026. A null pointer becomes a null QVariant that still has the type QDate,
            // which is stored as NULL and means that no limit is set.
            auto day = [](const char* offset) {
                return offset ? QVariant(kLoginDay.addDays(QByteArray(offset).toInt()))
                              : QVariant(QMetaType(QMetaType::QDate));
            };
            // With 0 as the id the database assigns the next free one, which is read back below.
            rows.user(0, u.name, "Vor", "Nach", u.group)
                .set("Passwort", hash)
                .set("IstAdmin", u.admin)
                .set("Supervisor", u.supervisor)
                .set("gesperrt", u.blocked)
                .set("gueltig_von", day(u.from))
                .set("gueltig_bis", day(u.until))
                .insert();
            // Has to be read before the assignment rows are inserted, since a later insert could
            // replace the value.
            const int id = db().lastInsertId().toInt();
            for (int standort : u.standorte)
                rows.userLocation(id, standort).insert();
        }
        // Half past eight, not midnight: an account valid until today must still be let in during
        // the day, so the limits have to be compared by date.
        SetServerClock(db(), QDateTime(kLoginDay, QTime(8, 30)));
    }
};

// Where an account fails several checks, the code shows which one comes first. "doppelt" with a
// wrong password is reported as ambiguous, so uniqueness precedes the password; "gesperrt" with a
// wrong password counts as wrong data, so the password precedes the block. "anna" has neither
// access to location 2 nor her group there, and the missing access is reported.
TEST_F(LoginCheck, ResultCodesFollowTheOrderOfTheChecks)
{
    struct Case {
        const char* name;
        QString password;
        int standort;
        int expected;
    };
    const QString pw = TestPassword();
    // Exactly one assignment row is needed for access, so the account entered twice at location 1
    // is refused. A supervisor gets in at both locations without any row. An administrator needs
    // no group, nor does an assigned group have to exist at the location.
    const Case cases[] = {
        {"anna", pw, 1, LoginOk},
        {"ANNA", pw, 1, LoginOk},                    // names compare as the database does
        {"anna", S(" ") + pw + S("  "), 1, LoginOk}, // blanks around the password do not count
        {"anna", pw + S("x"), 1, LoginWrongData},
        {"anna", pw.toLower(), 1, LoginWrongData},
        {"niemand", pw, 1, LoginWrongData},
        {"anna", pw, 2, LoginNoStandortAccess},
        {"gesperrt", pw, 1, LoginBlocked},
        {"gesperrt", S("falsch"), 1, LoginWrongData}, // the password is checked first
        {"ab_morgen", pw, 1, LoginNotYetValid},
        {"ab_heute", pw, 1, LoginOk},
        {"ohne_beginn", pw, 1, LoginNotYetValid},
        {"bis_gestern", pw, 1, LoginNoLongerValid},
        {"bis_heute", pw, 1, LoginOk},
        {"ohne_gruppe", pw, 1, LoginNoGroup},
        {"admin_ohne_gruppe", pw, 1, LoginOk},
        {"gruppe_nur_mitte", pw, 1, LoginOk},
        {"gruppe_nur_mitte", pw, 2, LoginGroupNotAtStandort},
        {"admin_gruppe_nur_mitte", pw, 2, LoginOk},
        {"doppelt_eingetragen", pw, 1, LoginNoStandortAccess},
        {"supervisor", pw, 1, LoginOk},
        {"supervisor", pw, 2, LoginOk},
        {"doppelt", pw, 1, LoginNameNotUnique},
        {"doppelt", S("falsch"), 1, LoginNameNotUnique},
    };
    for (const Case& c : cases) {
        // A new object for each case, so nothing from an earlier login can affect the result.
        TZorvBenutzerClass user;
        EXPECT_EQ(CheckUserLogin(S(c.name), c.password, c.standort, user, &db()), c.expected)
            << c.name << " at " << c.standort;
    }
}

TEST_F(LoginCheck, FillsTheUserOnlyOnSuccess)
{
    // Both rights columns are bit masks. Aenderrechte 2 has only bit 1 set, so billing management
    // is allowed and claims management, which is bit 0, is not.
    db().execute(S("UPDATE systab_benutzer SET Loeschrechte=21, Aenderrechte=2, Mitarbeiter_ID='MA00000007', "
                   "IP_Adresse='10.0.0.7', Vorname='Anna', Nachname='Berg' WHERE Benutzername='gruppe_nur_mitte'"));
    TZorvBenutzerClass user;
    EXPECT_EQ(user.DefaultStandortID, 1);
    ASSERT_EQ(CheckUserLogin(S("gruppe_nur_mitte"), TestPassword(), 1, user, &db()), LoginOk);
    // Kept to show after the refused login that the object still holds this user.
    const int id = user.Benutzer_ID;
    EXPECT_GT(id, 0);
    EXPECT_EQ(user.Benutzername, S("gruppe_nur_mitte"));
    EXPECT_EQ(user.Benutzergruppen_ID, 2);
    EXPECT_EQ(user.Vorname, S("Anna"));
    EXPECT_EQ(user.Nachname, S("Berg"));
    EXPECT_EQ(user.Mitarbeiter_ID, S("MA00000007"));
    EXPECT_EQ(user.IP_Adresse, S("10.0.0.7"));
    // The list holds every assigned location, not just the one used for the login.
    EXPECT_EQ(user.StandortListeText(), S("1,2"));
    EXPECT_FALSE(user.IstAdmin);
    EXPECT_FALSE(user.Supervisor);
    // 21 = bits 0, 2 and 4: visits, contracts, course assignments.
    EXPECT_TRUE(user.LoeschBesuche);
    EXPECT_FALSE(user.LoeschKontakte);
    EXPECT_TRUE(user.LoeschVertraege);
    EXPECT_FALSE(user.LoeschBemerkungen);
    EXPECT_TRUE(user.LoeschKurszuordnungen);
    EXPECT_FALSE(user.AendForderungsmanagement);
    EXPECT_TRUE(user.AendAbrechnungsmanagement);

    // Refused: the previous user stays.
    EXPECT_EQ(CheckUserLogin(S("anna"), TestPassword(), 2, user, &db()), LoginNoStandortAccess);
    EXPECT_EQ(user.Benutzer_ID, id);
    EXPECT_EQ(user.Benutzername, S("gruppe_nur_mitte"));

    ASSERT_EQ(CheckUserLogin(S("supervisor"), TestPassword(), 2, user, &db()), LoginOk);
    EXPECT_TRUE(user.Supervisor);
    // A supervisor's list holds the single marker -1 in place of location numbers, so code reading
    // the list must handle it separately.
    EXPECT_EQ(user.StandortListe, QStringList{S("-1")});
}

TEST_F(LoginCheck, LegacyHashIsReplacedAfterASuccessfulLogin)
{
    // Two functions with similar names: PasswordHash gives the old format, HashPassword the
    // current one.
    const QString legacy = PasswordHash(TestPassword());
    db().execute(S("UPDATE systab_benutzer SET Passwort=? WHERE Benutzername IN ('anna','ab_morgen')"), {legacy});
    // Reads the column anew on each call, so the comparisons see what the last login wrote.
    auto stored = [&](const char* name) {
        return db().scalar(S("SELECT Passwort FROM systab_benutzer WHERE Benutzername=?"), {S(name)}).toString();
    };

    TZorvBenutzerClass user;
    // A refused login changes nothing.
    EXPECT_EQ(CheckUserLogin(S("ab_morgen"), TestPassword(), 1, user, &db()), LoginNotYetValid);
    EXPECT_EQ(stored("ab_morgen"), legacy);
    EXPECT_EQ(CheckUserLogin(S("anna"), S("falsch"), 1, user, &db()), LoginWrongData);
    EXPECT_EQ(stored("anna"), legacy);

    // The leading blank is dropped before checking and must be dropped before hashing as well, or
    // the next login without it would fail.
    ASSERT_EQ(CheckUserLogin(S("anna"), S(" ") + TestPassword(), 1, user, &db()), LoginOk);
    const QString upgraded = stored("anna");
    EXPECT_TRUE(upgraded.startsWith(S("$argon2id$")));
    EXPECT_FALSE(PasswordNeedsRehash(upgraded));
    EXPECT_TRUE(VerifyPassword(TestPassword(), upgraded)); // hashed without the blank
    EXPECT_EQ(CheckUserLogin(S("anna"), TestPassword(), 1, user, &db()), LoginOk);
    // The text must be identical: Argon2 hashes contain a random salt, so hashing again would
    // change it even for the same password.
    EXPECT_EQ(stored("anna"), upgraded);
}

// Older databases hold MD5 hashes of the Windows-1252 bytes: umlauts and the euro sign differ
// from their UTF-8 bytes there.
TEST_F(LoginCheck, LegacyHashOfWindowsBytesIsAcceptedAndReplaced)
{
    const QString password = S("Grüße-42€");
    // The same password is accepted against two different digests, one for each encoding, and the
    // hex digits may be in either case. The rows marked false make sure that accepting both
    // encodings does not let a different spelling through.
    const struct {
        QString password;
        const char* stored;
        bool accepted;
    } cases[] = {
        {password, "fffe13ab7f224311f721b408f676a8dc", true},         // Windows-1252
        {password, "FF866D22042B8FB1A9B07578D8D438C1", true},         // upper-case digits
        {password, "4f28294ca336043dfe66039655e93863", true},         // UTF-8
        {S("Grüsse-42€"), "fffe13ab7f224311f721b408f676a8dc", false}, // another password
        {S("Łódź-42"), "27fbf055640c63cbe45171c435b5faf4", true},     // no Windows-1252 form
        {S("Grüsse-42€"), "271dbb450977cda2c211926891588b8e", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VerifyPassword(c.password, S(c.stored)), c.accepted) << c.stored;

    // The same case once more through the whole login, which also has to replace the hash.
    db().execute(S("UPDATE systab_benutzer SET Passwort='fffe13ab7f224311f721b408f676a8dc' WHERE Benutzername='anna'"));
    TZorvBenutzerClass user;
    ASSERT_EQ(CheckUserLogin(S("anna"), password, 1, user, &db()), LoginOk);
    const QString upgraded =
        db().scalar(S("SELECT Passwort FROM systab_benutzer WHERE Benutzername='anna'")).toString();
    EXPECT_TRUE(upgraded.startsWith(S("$argon2id$")));
    // The new hash must belong to the password as typed, umlauts and euro sign included.
    EXPECT_TRUE(VerifyPassword(password, upgraded));
    // Puts the shared password back, because the accounts are created only once for the whole
    // suite.
    db().execute(S("UPDATE systab_benutzer SET Passwort=? WHERE Benutzername='anna'"), {HashPassword(TestPassword())});
}

TEST_F(LoginCheck, MessagesOfTheCodes)
{
    struct Case {
        int code;
        DlgType type;
        QString text;
    };
    const Case cases[] = {
        {LoginWrongData, DlgType::Information, S("Fehlerhafte Logindaten!")},
        {LoginBlocked, DlgType::Error, S("Der Zutritt ist ihnen nicht gestattet!")},
        {LoginNotYetValid, DlgType::Information, S("Ihr Benutzerkonto ist noch nicht aktiv!")},
        {LoginNoLongerValid, DlgType::Information, S("Ihr Benutzerkonto ist nicht mehr aktiv!")},
        {LoginNoGroup, DlgType::Error,
         S("Sie sind keiner Benutzergruppe zugeordnet!\n\r\n\rWenden Sie sich an einen administrativen\n\rBenutzer "
           "in Ihrem Unternehmen!")},
        {LoginGroupNotAtStandort, DlgType::Information,
         S("Die zugewiesende Benutzergruppe gibt es an diesem Standort nicht!")},
        {LoginNameNotUnique, DlgType::Error,
         S("Der Benutzername ist mehrfach vorhanden, informieren Sie einen Admin!")},
    };
    for (const Case& c : cases) {
        // A new recorder for each code, so that entry 0 belongs to this call.
        PresetDialogs dialogs;
        ShowLoginError(c.code);
        // The list is indexed below, so the size has to be certain first.
        ASSERT_EQ(dialogs.shown().size(), 1u) << c.code;
        EXPECT_EQ(dialogs.shown()[0].type, c.type) << c.code;
        EXPECT_EQ(dialogs.shown()[0].text, c.text);
        EXPECT_EQ(dialogs.shown()[0].buttons, DlgButtons(DlgButton::Ok));
    }
    PresetDialogs dialogs;
    // Success, a failed connection and unknown codes show nothing here. Neither does a refused
    // location: its text contains the location's name, which the code alone does not carry, so
    // ShowNoStandortAccess is there for it.
    for (int code : {int(LoginOk), int(LoginNoConnection), int(LoginNoStandortAccess), 10, -1})
        ShowLoginError(code);
    EXPECT_TRUE(dialogs.shown().empty());

    ShowNoStandortAccess(S("Nord"));
    // Without a name the text falls back to "diesen Standort", so no gap is left in the sentence.
    ShowNoStandortAccess(QString());
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].type, DlgType::Plain);
    EXPECT_EQ(dialogs.texts()[0], S("Sie haben keine Zugriffsberechtigung für den Standort Nord!"));
    EXPECT_EQ(dialogs.texts()[1], S("Sie haben keine Zugriffsberechtigung für diesen Standort!"));
}
