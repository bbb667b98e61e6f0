#include "support/shell/money_reads.h"

#include <QMutexLocker>
#include <QRegularExpression>

#include "data/core/db_connection.h"
#include "data/session/money_data.h"
#include "reports/script/report_sql_lexer.h"
#include "reports/script/report_sql_money.h"

MoneyReads::MoneyReads()
{
    DbConnection::setStatementSink([this](DbConnection&, const QString& sql, const QVariantList&) {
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
        const QMutexLocker lock(&m_mutex);
        m_reads << read + QStringLiteral(": ") + sql.simplified();
    });
}

MoneyReads::~MoneyReads()
{
    DbConnection::setStatementSink({});
}

QStringList MoneyReads::reads()
{
    const QMutexLocker lock(&m_mutex);
    return m_reads;
}
