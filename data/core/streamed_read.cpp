/*
 * Runs statements through the MySQL client library and hands out rows one at a time instead of
 * buffering the whole result. StreamedQuery takes the native handle from the driver and wraps a
 * StreamedResult in an ordinary QSqlQuery. There reset() sends the statement and notes the column
 * types, fetchNext() gets a row and charges its size to the ReadLimit, and data() converts the
 * cells of the current row on demand. Until a result is read to its end or released, the
 * connection is busy with it.
 */
#include "data/core/streamed_read.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <mysql.h>
#include <vector>

#include "data/core/db_error.h"
#include "data/core/read_limit.h"

namespace {

// What a dataset row takes besides its values (the row's block and object, the list and view
// entries) and what each value takes besides its bytes (a tag, a length), rounded up.
constexpr qint64 RowOverheadBytes = 128;
constexpr qint64 ValueOverheadBytes = 8;
// The code lastError() carries when the limit stopped the read (none of the server's).
constexpr int ReadLimitStopCode = -4064;

// The connection's handle, which QMYSQL and the verified TLS driver hand out (Qt names the type
// after the struct behind MYSQL).
MYSQL* mysqlOf(const QSqlDatabase& database)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    // The type name is checked because the cast below is unchecked; with a handle of another type
    // it would read a foreign pointer as MYSQL.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "st_mysql*") != 0 && qstrcmp(handle.typeName(), "MYSQL*") != 0))
        return nullptr;
    // constData() points to the pointer stored in the variant, hence the one dereference.
    return *static_cast<MYSQL* const*>(handle.constData());
}

// The type QMYSQL gives a column (binary text as bytes, DECIMAL as double, TIME and BIT as text).
QMetaType columnType(const MYSQL_FIELD& field)
{
    // Only the integer types look at this flag; YEAR is int either way.
    const bool isUnsigned = (field.flags & UNSIGNED_FLAG) != 0;
    switch (field.type) {
    case MYSQL_TYPE_TINY:
        return isUnsigned ? QMetaType::fromType<uchar>() : QMetaType::fromType<char>();
    case MYSQL_TYPE_SHORT:
        return isUnsigned ? QMetaType::fromType<ushort>() : QMetaType::fromType<short>();
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
        return isUnsigned ? QMetaType::fromType<uint>() : QMetaType::fromType<int>();
    case MYSQL_TYPE_YEAR:
        return QMetaType::fromType<int>();
    case MYSQL_TYPE_LONGLONG:
        return isUnsigned ? QMetaType::fromType<qulonglong>() : QMetaType::fromType<qlonglong>();
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return QMetaType::fromType<double>();
    case MYSQL_TYPE_DATE:
        return QMetaType::fromType<QDate>();
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return QMetaType::fromType<QDateTime>();
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_GEOMETRY:
    case MYSQL_TYPE_JSON:
        return (field.flags & BINARY_FLAG) != 0 ? QMetaType::fromType<QByteArray>() : QMetaType::fromType<QString>();
    default:
        return QMetaType::fromType<QString>();
    }
}

QSqlField fieldOf(const MYSQL_FIELD& field)
{
    QSqlField f(QString::fromUtf8(field.name), columnType(field), QString::fromUtf8(field.table));
    f.setRequired((field.flags & NOT_NULL_FLAG) != 0);
    f.setLength(static_cast<int>(field.length));
    f.setPrecision(static_cast<int>(field.decimals));
    f.setSqlType(field.type);
    f.setAutoValue((field.flags & AUTO_INCREMENT_FLAG) != 0);
    return f;
}

// Text with a character beyond Latin-1 (a UTF-8 lead byte from 0xC4 on) is kept as UTF-16.
bool beyondLatin1(const char* text, unsigned long length)
{
    // In UTF-8 the lead bytes 0xC2 and 0xC3 cover U+0080 to U+00FF, and continuation bytes stay
    // below 0xC0. So "ä" (C3 A4) is not reported, while "€" (E2 82 AC) is.
    return std::any_of(text, text + length, [](char c) { return static_cast<unsigned char>(c) >= 0xC4; });
}

// A result that moves forward only: m_row and m_lengths point into memory of the client library
// and hold for the current row alone. m_types and m_record are filled in the same column order, so
// one index serves both. The limit is not owned and may be null, which means unlimited.
class StreamedResult : public QSqlResult {
public:
    StreamedResult(const QSqlDriver* driver, MYSQL* mysql, ReadLimit* limit)
        : QSqlResult(driver), m_mysql(mysql), m_limit(limit)
    {
    }
    ~StreamedResult() override { release(); }
    StreamedResult(const StreamedResult&) = delete;
    StreamedResult& operator=(const StreamedResult&) = delete;

protected:
    bool reset(const QString& query) override;
    // Rows on the way are read, counted against the limit and dropped. From row 2, asking for row
    // 5 fetches three rows; asking for row 1 returns false, as there is no way back.
    bool fetch(int row) override
    {
        while (at() < row)
            if (!fetchNext())
                return false;
        return at() == row;
    }
    // Works only before any row was read, as the stream cannot be rewound.
    bool fetchFirst() override { return at() == QSql::BeforeFirstRow && fetchNext(); }
    bool fetchNext() override;
    bool fetchLast() override { return false; }
    QVariant data(int column) override;
    bool isNull(int column) override { return !hasCell(column) || !m_row[column]; }
    // The number of rows is unknown until the last one has arrived; -1 tells Qt so.
    int size() override { return -1; }
    int numRowsAffected() override { return static_cast<int>(m_affected); }
    QVariant lastInsertId() const override { return m_insertId ? QVariant(m_insertId) : QVariant(); }
    QSqlRecord record() const override { return m_record; }

private:
    // m_row is null before the first row, after the last and after a stop by the limit, so data()
    // gives an invalid variant there and isNull() answers true.
    bool hasCell(int column) const { return m_row && column >= 0 && column < static_cast<int>(m_types.size()); }
    void serverError(const QString& what)
    {
        // Reads text and number from the handle, so it has to be called before another client call
        // replaces them.
        setLastError(QSqlError(what, QString::fromUtf8(mysql_error(m_mysql)), QSqlError::StatementError,
                               QString::number(mysql_errno(m_mysql))));
    }
    // Frees the result: libmariadb reads what the server still sends and drops it.
    void release();
    // What the current row takes as a dataset keeps it.
    qint64 rowCost() const;

    MYSQL* m_mysql;
    ReadLimit* m_limit;
    MYSQL_RES* m_result = nullptr;
    MYSQL_ROW m_row = nullptr;
    unsigned long* m_lengths = nullptr;
    std::vector<QMetaType> m_types;
    QSqlRecord m_record;
    qint64 m_affected = -1;
    qulonglong m_insertId = 0;
};

void StreamedResult::release()
{
    // Both point into the result and must not outlive it.
    m_row = nullptr;
    m_lengths = nullptr;
    // A closed connection took its handle with it.
    if (!driver() || !driver()->isOpen()) {
        // Only forgets the pointer here: freeing an unfinished result would read from the
        // connection.
        m_result = nullptr;
        return;
    }
    if (m_result) {
        mysql_free_result(m_result);
        m_result = nullptr;
    }
    // Results of further statements (none for the one statement it is given) are not left to
    // block the connection.
    while (m_mysql && mysql_more_results(m_mysql) && mysql_next_result(m_mysql) == 0) {
        // Null for a further result without rows, in which case there is nothing to free.
        if (MYSQL_RES* more = mysql_use_result(m_mysql))
            mysql_free_result(more);
    }
}

qint64 StreamedResult::rowCost() const
{
    // Three columns holding "abc", NULL and "€" cost 128 + (8 + 3) + 8 + (8 + 3 * 2) = 161 bytes:
    // NULL pays only the overhead, and the three UTF-8 bytes of "€" count twice.
    qint64 cost = RowOverheadBytes;
    for (size_t i = 0; i < m_types.size(); ++i) {
        cost += ValueOverheadBytes;
        if (!m_row[i])
            continue;
        // Bytes of a binary column may well be 0xC4 or higher without being text, so they are not
        // doubled.
        const bool text = m_types[i].id() == QMetaType::QString;
        cost += static_cast<qint64>(m_lengths[i]) * (text && beyondLatin1(m_row[i], m_lengths[i]) ? 2 : 1);
    }
    return cost;
}

bool StreamedResult::reset(const QString& query)
{
    // An unfinished earlier result has to be cleared first, since the client library refuses a new
    // statement while rows are outstanding.
    release();
    m_types.clear();
    m_record.clear();
    m_affected = -1;
    m_insertId = 0;
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    // Once the limit is passed, later statements are not even sent to the server, whatever they
    // would do.
    if (m_limit && m_limit->exceeded()) {
        setLastError(QSqlError(QStringLiteral("Anweisung nicht ausgeführt"), QStringLiteral("Leselimit erreicht"),
                               QSqlError::StatementError, QString::number(ReadLimitStopCode)));
        return false;
    }
    const QByteArray text = query.toUtf8();
    if (mysql_real_query(m_mysql, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
        serverError(QStringLiteral("Anweisung fehlgeschlagen"));
        return false;
    }
    // mysql_use_result() leaves the rows to be fetched singly; mysql_store_result() would load
    // them all at once and defeat the limit.
    m_result = mysql_use_result(m_mysql);
    if (!m_result) {
        // Null can mean two things: with columns announced, reading the result failed; without
        // columns, the statement was one that returns no rows, such as an UPDATE.
        if (mysql_field_count(m_mysql) > 0) {
            serverError(QStringLiteral("Ergebnis nicht gelesen"));
            return false;
        }
        setSelect(false);
        // Taken at once, because the next statement on the same handle overwrites both numbers.
        m_affected = static_cast<qint64>(mysql_affected_rows(m_mysql));
        m_insertId = mysql_insert_id(m_mysql);
        setActive(true);
        return true;
    }
    const unsigned int columns = mysql_num_fields(m_result);
    const MYSQL_FIELD* fields = mysql_fetch_fields(m_result);
    for (unsigned int i = 0; i < columns; ++i) {
        m_types.push_back(columnType(fields[i]));
        m_record.append(fieldOf(fields[i]));
    }
    setSelect(true);
    setActive(true);
    return true;
}

bool StreamedResult::fetchNext()
{
    if (!m_result)
        return false;
    m_row = mysql_fetch_row(m_result);
    if (!m_row) {
        // Null stands for the end of the rows as well as for an error; only the error number tells
        // them apart.
        if (mysql_errno(m_mysql) != 0)
            serverError(QStringLiteral("Zeile nicht gelesen"));
        return false;
    }
    // The lengths are needed because binary values may contain zero bytes, and they have to be
    // fetched anew for each row.
    m_lengths = mysql_fetch_lengths(m_result);
    // The row is charged before anyone sees it, so the one that passes the limit is never handed
    // out. The error carries ReadLimitStopCode, by which it can be told from an error of the
    // server.
    if (m_limit && !m_limit->take(rowCost())) {
        m_row = nullptr;
        setLastError(QSqlError(QStringLiteral("Zeile nicht gelesen"), QStringLiteral("Leselimit erreicht"),
                               QSqlError::StatementError, QString::number(ReadLimitStopCode)));
        return false;
    }
    // The position moves only for a row that was accepted; after a failure at() still names the
    // last good one.
    setAt(at() + 1);
    return true;
}

QVariant StreamedResult::data(int column)
{
    if (!hasCell(column))
        return {};
    const QMetaType type = m_types[static_cast<size_t>(column)];
    const char* cell = m_row[column];
    // NULL gives a null variant that keeps the column type, unlike the invalid one returned where
    // there is no cell.
    if (!cell)
        return QVariant(type);
    const auto length = static_cast<qsizetype>(m_lengths[column]);
    // Has to come before the decoding, as fromUtf8() would alter bytes that are not valid UTF-8.
    if (type.id() == QMetaType::QByteArray)
        return QByteArray(cell, length);
    const QString text = QString::fromUtf8(cell, length);
    switch (type.id()) {
    case QMetaType::LongLong:
        return text.toLongLong();
    case QMetaType::ULongLong:
        return text.toULongLong();
    case QMetaType::Char:
    case QMetaType::Short:
    case QMetaType::Int:
        // Small integers are widened to int, although the record names the narrower type for the
        // column.
        return text.toInt();
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return text.toUInt();
    case QMetaType::Double: {
        // As text the number needs no conversion (QMYSQL makes one all the same).
        if (numericalPrecisionPolicy() == QSql::HighPrecision)
            return text;
        bool ok = false;
        const double number = text.toDouble(&ok);
        // The integer policies go through double, because toInt() on a text such as "12.50" would
        // fail.
        switch (numericalPrecisionPolicy()) {
        case QSql::LowPrecisionInt32:
            return ok ? QVariant(QVariant(number).toInt()) : QVariant();
        case QSql::LowPrecisionInt64:
            return ok ? QVariant(QVariant(number).toLongLong()) : QVariant();
        case QSql::LowPrecisionDouble:
            return ok ? QVariant(number) : QVariant();
        default:
            return text;
        }
    }
    case QMetaType::QDate:
        // A zero date "0000-00-00" is no valid calendar date and comes out as an invalid QDate.
        return text.isEmpty() ? QDate() : QDate::fromString(text, Qt::ISODate);
    case QMetaType::QDateTime: {
        if (text.isEmpty())
            return QDateTime();
        // Each insert counts on the ones before it: "20240305143000" becomes
        // "2024-03-05T14:30:00".
        QString iso = text;
        // TIMESTAMP may come as "yyyyMMddhhmmss".
        if (iso.size() == 14)
            iso.insert(4, u'-').insert(7, u'-').insert(10, u'T').insert(13, u':').insert(16, u':');
        return QDateTime::fromString(iso, Qt::ISODate);
    }
    default:
        return text;
    }
}

} // namespace

bool IsStreamedQuery(const QSqlQuery& query)
{
    // Recognises the result by its class, so a query made in the usual way by the driver answers
    // false.
    return dynamic_cast<const StreamedResult*>(query.result()) != nullptr;
}

QSqlQuery StreamedQuery(const QSqlDatabase& database, ReadLimit* limit)
{
    MYSQL* mysql = mysqlOf(database);
    // Never read unbounded where a bound was asked for.
    if (!mysql)
        throw DbError(QStringLiteral("Die Datenbankverbindung kann Zeilen nicht einzeln lesen."), 0);
    // The query takes over the StreamedResult and deletes it. The limit is only pointed to and
    // must live as long as the query reads.
    return QSqlQuery(new StreamedResult(database.driver(), mysql, limit));
}
