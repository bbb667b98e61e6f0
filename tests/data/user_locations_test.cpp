/*
 * Runs six users against four visibility rules and compares the SQL condition built from each
 * result. LocationsSeen decides from the user's flags and location list, and the two Sql functions
 * turn that into text. A condition of "1" lets every row through and "0" none.
 */
#include <gtest/gtest.h>

#include "data/domain/user_locations.h"
#include "data/session/login_check.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

TZorvBenutzerClass User(bool admin, bool supervisor, const QStringList& standorte)
{
    TZorvBenutzerClass user;
    user.IstAdmin = admin;
    user.Supervisor = supervisor;
    user.StandortListe = standorte;
    return user;
}

// Each kind of list lets other users see every location; the rest see their own, and a user
// without locations (the login writes "-1" then) sees none.
TEST(UserLocations, WhoSeesWhichLocationsOfEachKind)
{
    // The order matters: position i here belongs to seen[i] in each case below.
    const TZorvBenutzerClass users[] = {
        User(true, false, {S("2")}),   User(false, true, {S("-1")}),
        User(true, true, {S("-1")}),   User(false, false, {S("1"), S(" 3"), S("x")}),
        User(false, false, {S("-1")}), User(false, false, {}),
    };
    // For the list "1", " 3", "x" the blank is trimmed and the non-number dropped, giving IN(1,3);
    // a single number gives "=" instead.
    const struct {
        EveryLocationFor rule;
        const char* seen[6]; // by the users above
    } cases[] = {
        {EveryLocationFor::Administrators, {"1", "Standort_ID=-1", "1", "Standort_ID IN(1,3)", "Standort_ID=-1", "0"}},
        {EveryLocationFor::AdministratorsOrSupervisors, {"1", "1", "1", "Standort_ID IN(1,3)", "Standort_ID=-1", "0"}},
        {EveryLocationFor::Supervisors, {"Standort_ID=2", "1", "1", "Standort_ID IN(1,3)", "Standort_ID=-1", "0"}},
        {EveryLocationFor::SupervisingAdministrators,
         {"Standort_ID=2", "Standort_ID=-1", "1", "Standort_ID IN(1,3)", "Standort_ID=-1", "0"}},
    };
    for (const auto& c : cases) {
        for (size_t i = 0; i < std::size(users); ++i) {
            const SeenLocations seen = LocationsSeen(&users[i], c.rule);
            EXPECT_EQ(SqlSeenLocations(S("Standort_ID"), seen), S(c.seen[i]))
                << "rule " << static_cast<int>(c.rule) << ", user " << i;
            // With every location visible nothing is appended to the statement, not even " AND 1".
            EXPECT_EQ(SqlAndSeenLocations(S("Standort_ID"), seen), seen.every ? QString() : S(" AND ") + S(c.seen[i]));
        }
        EXPECT_EQ(SqlSeenLocations(S("Standort_ID"), LocationsSeen(nullptr, c.rule)), S("0")) << "nobody logged in";
    }
}

} // namespace
