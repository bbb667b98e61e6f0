/*
 * Loads the demo data once per suite and gives all users one password hash.
 */
#include "support/demo_database.h"

#include "data/session/password_hash.h"
#include "support/login_test_support.h"

void DemoDbTest::SetUpTestSuite()
{
    DbTest::SetUpTestSuite();
    loadDemo();
    db().execute(QStringLiteral("UPDATE systab_benutzer SET Passwort=?"), {HashPassword(TestPassword())});
}
