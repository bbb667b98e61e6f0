/*
 * Records which money data the program reads, through a statement sink that hears the statements
 * of the connections, and provides a separate workstation process that rewrites the rights of a
 * user group. The sink filters for queries, asks MoneyReadBy what each one reads and appends the
 * hits under a mutex, which reads() takes as well. The process role is registered during static
 * initialisation and started by name.
 */
#include "support/shell/money_reads.h"

#include <QMutexLocker>
#include <QRegularExpression>

#include "data/core/db_connection.h"
#include "data/session/money_data.h"
#include "reports/script/report_sql_lexer.h"
#include "reports/script/report_sql_money.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/workstation_processes.h"

MoneyReads::MoneyReads()
{
    DbConnection::setStatementSink([this](DbConnection&, const QString& sql, const QVariantList&) {
        // Six letters suffice to tell a query: "  select x" gives "SELECT", while a query in
        // parentheses such as "(SELECT a) UNION (SELECT b)" is let through by its bracket.
        const QString start = sql.trimmed().left(6).toUpper();
        if (start != QLatin1String("SELECT") && !start.startsWith(u'('))
            return;
        QString read;
        try {
            read = MoneyReadBy(sql);
        } catch (const SqlRefusal&) {
            // Text the report lexer does not split (a hexadecimal literal): any listed table counts.
            for (const MoneyData& entry : MoneyDataList())
                if (sql.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(entry.table),
                                                    QRegularExpression::CaseInsensitiveOption)))
                    read = QStringLiteral("?");
        }
        if (read.isEmpty())
            return;
        // Taken only for the append, so statements run from several threads are not held up while
        // their text is split.
        const QMutexLocker lock(&m_mutex);
        m_reads << read + QStringLiteral(": ") + sql.simplified();
    });
}

MoneyReads::~MoneyReads()
{
    // The sink captures this object, so it has to be gone before the members are.
    DbConnection::setStatementSink({});
}

QStringList MoneyReads::reads()
{
    // Answers a copy made under the lock; statements that follow do not change what the caller
    // holds.
    const QMutexLocker lock(&m_mutex);
    return m_reads;
}

namespace {

const char* const kHideRole = "administrator-hides-from-front-desk";

// Arguments: the database, the entry.
const bool g_hideRole = RegisterWorkstationRole(kHideRole, [](const WorkstationContext& context) {
    // A connection name and session of its own, as a second desk would have.
    DbConnection db(QStringLiteral("mvt_rights_administrator"));
    db.open(TestServerParams(context.arguments.value(0)));
    context.ready();
    // Group 2 loses all its definitions first, so that the row inserted next is the only one left:
    // entry "VOA" gives <TFORM_HF><VOA Visible="False"/></TFORM_HF>.
    db.execute(QStringLiteral("DELETE FROM systab_benutzergruppe_rechte WHERE Benutzergruppe_ID = 2"));
    Rows(db)
        .row("systab_benutzergruppe_rechte")
        .set("Benutzergruppe_ID", 2)
        .set("Rootobject", "TFORM_HF")
        .set("Definition",
             QStringLiteral("<TFORM_HF><%1 Visible=\"False\"/></TFORM_HF>").arg(context.arguments.value(1)))
        .insert();
    return 0;
});

} // namespace

::testing::AssertionResult AdministratorHidesFromTheFrontDesk(const QString& database, const QString& entry)
{
    // One process is run; its arguments keep this order because the role reads the database at 0
    // and the entry at 1.
    return AllWorkstationsSucceeded(RunWorkstationProcesses(QLatin1String(kHideRole), 1, {database, entry}));
}
