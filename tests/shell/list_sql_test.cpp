/*
 * Checks the SELECT text that TZorvDevDynFrameSQL builds from a list of field lines, and runs it
 * on the database to see that it finds the right customers. A test fills SelectFields, calls
 * BuildSelectSQL with search fields, search text, table and join, compares the text exactly and
 * hands it to run(), which narrows it to Mitte. Separators and refused field lines are tested
 * without running a list statement. The tests only read, so they share the customers set up once
 * for the suite.
 */
#include <QStringList>

#include <gtest/gtest.h>

#include "data/core/db_error.h"
#include "list_fixture.h"
#include "shell/lists/dyn_frame_sql.h"
#include "support/rows.h"
#include "support/text.h"

namespace {

// The statements run on the lists' fixture, where Mitte has Müller, Schmidt and Fischer (who
// lives in the Müllerstraße) and an archived copy of Schmidt is added.
class ListSqlTest : public ListFixtureTest {
public:
    // Hides the base function of the same name, so the base has to be called here, and first,
    // because the extra row goes into the database it prepares. KN00000009 has the same name as
    // KN00000002, so only the archive condition keeps it out of a search.
    static void SetUpTestSuite()
    {
        ListFixtureTest::SetUpTestSuite();
        Rows(db()).customer("KN00000009", "Peter", "Schmidt").address("Alte Straße 1", 100002).archived().insert();
    }

protected:
    // The customer list of the program: a plain key, the name and the town concatenated.
    static void customerList(TZorvDevDynFrameSQL& sql)
    {
        // A CWS line gives the separator in round brackets, the members in square brackets and the
        // alias after AS. The members keep their order in the result, here "Müller, Anna".
        sql.SelectFields() = QStringList{
            S("tab_kunden.Kunden_ID"),
            S("CWS (, )[tab_kunden.Name_2,tab_kunden.Name_1,tab_kunden.Namenszusatz] AS Kunde"),
            S("tab_kunden.Strasse"),
            S("CWS ( ) [tab_orte.PLZ,tab_orte.Ort] AS Ort"),
        };
    }

    // The ids the statement finds at Mitte, in id order.
    static QStringList run(const QString& statement)
    {
        // The extra condition can simply be appended because the statement has already closed the
        // bracket of its WHERE; inside the bracket the ORs would let customers of other locations
        // through.
        const SqlRows rows = db().select(statement + S("\r\nAND tab_kunden.StandortID=1\r\nORDER BY Kunden_ID"));
        QStringList ids;
        for (size_t i = 0; i < rows.rows.size(); ++i)
            ids << rows.value(i, S("Kunden_ID")).toString() + u'/' + rows.value(i, S("Kunde")).toString();
        return ids;
    }
};

// The bracket after WHERE stays open here and every expected tail closes it. The constant
// condition lets the search part begin with AND: 1 = 1 AND a OR b reads as (1 = 1 AND a) OR b,
// which is a OR b.
const char* const kSelectList = "Select\r\n"
                                "tab_kunden.Kunden_ID\r\n"
                                ",\r\n"
                                "CONCAT_WS(', ',NULLIF(tab_kunden.Name_2,''),NULLIF(tab_kunden.Name_1,''),"
                                "NULLIF(tab_kunden.Namenszusatz,'')) AS Kunde,\r\n"
                                "tab_kunden.Strasse\r\n"
                                ",\r\n"
                                "CONCAT_WS(' ',NULLIF(tab_orte.PLZ,''),NULLIF(tab_orte.Ort,'')) AS Ort\r\n"
                                "FROM\r\n"
                                "tab_kunden\r\n"
                                "LEFT JOIN tab_orte USING(Ort_ID)\r\n"
                                "WHERE ( 1 = 1 \r\n";

TEST_F(ListSqlTest, StatementsAreWrittenLineByLineAndRunOnTheServer)
{
    const QStringList kunde{S("Kunde")};
    const QStringList none;
    const QStringList twoFields{S("tab_kunden.Strasse"), S("Kunde")};
    const struct {
        const char* name;
        // nullptr switches the search off, while an empty list searches every selected column,
        // with the aliases split into their members.
        const QStringList* fields;
        const char* text;
        bool archive;
        const char* tail; // after the select list and "WHERE ( 1 = 1 "
        const char* found;
    } cases[] = {
        {"alias searches its members", &kunde, "mül", false,
         "AND\r\n"
         "(tab_kunden.Name_2 like '%mül%')\r\n"
         "OR\r\n"
         "(tab_kunden.Name_1 like '%mül%')\r\n"
         "OR\r\n"
         "(tab_kunden.Namenszusatz like '%mül%')\r\n"
         ")\r\n"
         "AND istArchiv = \"0\"",
         "KN00000001/Müller, Anna"},
        {"empty list searches every column", &none, "müller", false,
         "AND\r\n"
         "(tab_kunden.Kunden_ID like '%müller%')\r\n"
         "OR\r\n"
         "(tab_kunden.Name_2 like '%müller%')\r\n"
         "OR\r\n"
         "(tab_kunden.Name_1 like '%müller%')\r\n"
         "OR\r\n"
         "(tab_kunden.Namenszusatz like '%müller%')\r\n"
         "OR\r\n"
         "(tab_kunden.Strasse like '%müller%')\r\n"
         "OR\r\n"
         "(tab_orte.PLZ like '%müller%')\r\n"
         "OR\r\n"
         "(tab_orte.Ort like '%müller%')\r\n"
         ")\r\n"
         "AND istArchiv = \"0\"",
         "KN00000001/Müller, Anna KN00000003/Fischer, Lena"},
        {"plain field and alias, quote doubled, backslash as itself", &twoFields, "O'Brien\\", false,
         "AND\r\n"
         "(tab_kunden.Strasse like '%O''Brien\\\\\\\\%')\r\n"
         "OR\r\n"
         "(tab_kunden.Name_2 like '%O''Brien\\\\\\\\%')\r\n"
         "OR\r\n"
         "(tab_kunden.Name_1 like '%O''Brien\\\\\\\\%')\r\n"
         "OR\r\n"
         "(tab_kunden.Namenszusatz like '%O''Brien\\\\\\\\%')\r\n"
         ")\r\n"
         "AND istArchiv = \"0\"",
         ""},
        {"empty text: no condition", &kunde, "", false,
         ")\r\n"
         "AND istArchiv = \"0\"",
         "KN00000001/Müller, Anna KN00000002/Schmidt, Peter KN00000003/Fischer, Lena"},
        {"no search fields: no condition", nullptr, "xyz", false,
         ")\r\n"
         "AND istArchiv = \"0\"",
         "KN00000001/Müller, Anna KN00000002/Schmidt, Peter KN00000003/Fischer, Lena"},
        {"archive search finds archived rows", &kunde, "schmidt", true,
         "AND\r\n"
         "(tab_kunden.Name_2 like '%schmidt%')\r\n"
         "OR\r\n"
         "(tab_kunden.Name_1 like '%schmidt%')\r\n"
         "OR\r\n"
         "(tab_kunden.Namenszusatz like '%schmidt%')\r\n"
         ")",
         "KN00000002/Schmidt, Peter KN00000009/Schmidt, Peter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZorvDevDynFrameSQL sql;
        customerList(sql);
        const QString statement =
            sql.BuildSelectSQL(c.fields, S(c.text), S("tab_kunden"), S("LEFT JOIN tab_orte USING(Ort_ID)"), c.archive);
        // Backslashes are halved at each level: the eight in the C++ source are four in the
        // statement, two after the server has read the string literal, and one literal backslash
        // once LIKE has taken the escape.
        EXPECT_EQ(statement, S(kSelectList) + S(c.tail));
        // Running the text shows what comparing it can't: "müller" in every column also finds
        // Fischer through the street, and the archive search, which has no istArchiv condition,
        // returns the current Schmidt along with the archived one.
        EXPECT_EQ(run(statement).join(u' '), S(c.found));
    }
}

TEST_F(ListSqlTest, OwnArchiveColumnsAndTheOlderQuoting)
{
    // Double writes the empty text in NULLIF as "" instead of ''. The server takes that for a
    // string only while ANSI_QUOTES is off, which the "0" of the archive condition needs as well.
    TZorvDevDynFrameSQL sql(nullptr, TZorvDevDynFrameSQL::EmptyTextQuote::Double);
    // Without round brackets the separator of CWS is a space.
    sql.SelectFields() =
        QStringList{S("CWS [tab_kunden.Name_1,tab_kunden.Name_2] AS Kunde"), S("tab_kunden.Kunden_ID")};
    // Both joined tables have this column, so the unqualified istArchiv of the default would be
    // ambiguous. The listed fields replace it and are joined with AND in a bracket of their own.
    sql.ArchiveFields() = QStringList{S("tab_kunden.IstArchiv"), S("tab_kunden_details.IstArchiv")};
    const QString statement = sql.BuildSelectSQL(nullptr, {}, S("tab_kunden"),
                                                 S("INNER JOIN tab_kunden_details USING(Kunden_ID,StandortID)"), false);
    EXPECT_EQ(statement, S("Select\r\n"
                           "CONCAT_WS(' ',NULLIF(tab_kunden.Name_1,\"\"),NULLIF(tab_kunden.Name_2,\"\")) AS Kunde,\r\n"
                           "tab_kunden.Kunden_ID\r\n"
                           "FROM\r\n"
                           "tab_kunden\r\n"
                           "INNER JOIN tab_kunden_details USING(Kunden_ID,StandortID)\r\n"
                           "WHERE ( 1 = 1 \r\n"
                           ")\r\n"
                           "AND (\r\n"
                           "tab_kunden.IstArchiv = \"0\"\r\n"
                           "AND\r\n"
                           "tab_kunden_details.IstArchiv = \"0\"\r\n"
                           ")"));
    EXPECT_EQ(run(statement).join(u' '), S("KN00000001/Anna Müller KN00000002/Peter Schmidt KN00000003/Lena Fischer"));
    EXPECT_EQ(sql.ConcatAliases(), QStringList{S("Kunde")});
    EXPECT_EQ(sql.ConcatSpecs(), QStringList{S("CWS [tab_kunden.Name_1,tab_kunden.Name_2] AS Kunde")});
}

TEST_F(ListSqlTest, ConcatenationLeavesEmptyPartsAndControlCharactersOut)
{
    TZorvDevDynFrameSQL sql;
    // Tab and line break are dropped from the separator and the quote is doubled, which leaves
    // '''' as the literal for a single quote. The members go in as SQL expressions, unquoted.
    EXPECT_EQ(sql.BuildConcatExpression(S("\t'\r\n"), {S("a"), S("b")}),
              S("CONCAT_WS('''',NULLIF(a,''),NULLIF(b,''))"));
    // NULLIF turns an empty member into NULL, so its separator goes too.
    EXPECT_EQ(
        db().scalar(S("SELECT ") + sql.BuildConcatExpression(S(", "), {S("'Müller'"), S("''"), S("'Dr.'")})).toString(),
        S("Müller, Dr."));
}

// A line the grammar would leave out gives a wrong column list or a dangling comma: it is refused
// with the line named.
TEST_F(ListSqlTest, FieldLinesTheGrammarDoesNotTakeAreRefused)
{
    const struct {
        const char* field;
        const char* part;
    } cases[] = {
        {"tab_krankenkassen.KASSE", "Zeile 2 \"tab_krankenkassen.KASSE\""},
        {"tab_kunden.Name_2 AS Nachname", "Zeile 2 \"tab_kunden.Name_2 AS Nachname\""},
        {"CWS (, )[tab_kunden.Name_2] Kunde", "Zeile 2"},
        {"CWS (, ) tab_kunden.Name_2 AS Kunde", "\"[ ]\""},
        {"CWS (, )[] AS Kunde", "keine Spalte"},
        {"CWS (, )[tab_kunden.Name_2] AS ", "der Name fehlt"},
        {"  ", "leer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        TZorvDevDynFrameSQL sql;
        sql.SelectFields() = QStringList{S("tab_kunden.Kunden_ID"), S(c.field)};
        try {
            sql.BuildSelectSQL(nullptr, {}, S("tab_kunden"), {}, false);
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.message().contains(S(c.part))) << e.message().toStdString();
        }
    }
}

} // namespace
