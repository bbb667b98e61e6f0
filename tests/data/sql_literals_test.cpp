#include <gtest/gtest.h>

#include "data/sql_literals.h"

TEST(SqlLiterals, StringQuoting)
{
    EXPECT_EQ(sqlfString(QStringLiteral("a\\b\"c"), true), QStringLiteral("\"a\\\\b\"\"c\""));
}
