#pragma once

#include "support/test_database.h"

// A suite on the demo provider (db/demo.sql: Mitte and Nord, admin, empfang, leitung) whose
// users all log in with TestPassword().
class DemoDbTest : public DbTest {
public:
    static void SetUpTestSuite();
};
