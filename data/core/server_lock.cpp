#include "data/core/server_lock.h"

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/sql_literals.h"

ServerLock::ServerLock(DbConnection& db, const QString& purpose, int seconds)
    : m_db(db),
      // Lock names are at most 64 characters; a hash of the database name keeps them short.
      m_name(QStringLiteral("CONCAT('mv.',LEFT(MD5(DATABASE()),16),'.',") + sqlfString(purpose.left(40)) + u')')
{
    m_acquired =
        m_db.scalar(QStringLiteral("SELECT GET_LOCK(") + m_name + u',' + QString::number(seconds) + u')').toInt() == 1;
}

ServerLock::~ServerLock()
{
    if (!m_acquired)
        return;
    if (m_db.inTransaction()) {
        m_db.releaseLockAtTransactionEnd(m_name);
        return;
    }
    try {
        m_db.execute(QStringLiteral("DO RELEASE_LOCK(") + m_name + u')');
    } catch (const DataError&) {
        // The session is gone and with it the lock.
    }
}

QString NumberingLockName(const QString& table, int location)
{
    QString name = QStringLiteral("nextid.") + table.toLower();
    if (location >= 0)
        name += u'.' + QString::number(location);
    return name;
}
