/*
 * Gives Qt's SQL classes a MariaDB connection that insists on TLS and on a verified server
 * certificate. The driver owns the connection handle; the results it creates borrow it to send
 * their statement, then copy the whole answer into rows of their own, from which fetching and
 * reading are served. Bound values do not travel apart from the statement: exec() writes them into
 * its text through the driver's formatValue() and passes the finished text to reset(), which also
 * runs plain statements. The column types noted in reset() later decide how data() converts the
 * stored text.
 */
#include "data/core/verified_tls_driver.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>

#include <mysql.h>
#include <optional>
#include <vector>

// The connection's handle, as QMYSQL hands out its own (streamed reads use it).
Q_DECLARE_METATYPE(MYSQL*)

namespace {

// Copies the client library's error out of the handle, so it has to run before the handle is
// closed or used for another call.
QSqlError TlsDriverError(MYSQL* mysql, const QString& what, QSqlError::ErrorType type)
{
    return {what, QString::fromUtf8(mysql_error(mysql)), type, QString::number(mysql_errno(mysql))};
}

class VerifiedTlsDriver : public QSqlDriver {
public:
    explicit VerifiedTlsDriver(QObject* parent = nullptr) : QSqlDriver(parent) {}
    ~VerifiedTlsDriver() override { VerifiedTlsDriver::close(); }

    bool hasFeature(DriverFeature feature) const override
    {
        // PreparedQueries is not listed, so Qt merely keeps the statement text at prepare(), and a
        // mistake in the SQL shows at exec().
        switch (feature) {
        case Transactions:
        case QuerySize:
        case BLOB:
        case Unicode:
        case LastInsertId:
            return true;
        default:
            return false;
        }
    }
    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
              const QString& options) override;
    void close() override;
    QSqlResult* createResult() const override;
    bool beginTransaction() override { return runControl("START TRANSACTION"); }
    bool commitTransaction() override { return runControl("COMMIT"); }
    bool rollbackTransaction() override { return runControl("ROLLBACK"); }
    QString formatValue(const QSqlField& field, bool trimStrings) const override;
    QString escapeIdentifier(const QString& identifier, IdentifierType) const override
    {
        QString escaped = identifier;
        return u'`' + escaped.replace(u'`', QStringLiteral("``")) + u'`';
    }

    MYSQL* mysql() const { return m_mysql; }
    // Lends the pointer without giving it away; close() ends the connection behind it, so a
    // variant fetched earlier must not be used after that.
    QVariant handle() const override { return QVariant::fromValue(m_mysql); }

private:
    bool runControl(const char* statement)
    {
        if (m_mysql && mysql_query(m_mysql, statement) == 0)
            return true;
        if (m_mysql)
            setLastError(TlsDriverError(m_mysql, QString::fromLatin1(statement), QSqlError::TransactionError));
        return false;
    }
    QString quotedText(const QByteArray& utf8) const;

    MYSQL* m_mysql = nullptr;
};

// The whole result is read at once (the program reads its results to the end anyway), so a
// result stays readable after the connection's next statement or its close.
class VerifiedTlsResult : public QSqlResult {
public:
    explicit VerifiedTlsResult(const VerifiedTlsDriver* driver) : QSqlResult(driver), m_driver(driver) {}

protected:
    bool reset(const QString& query) override;
    bool exec() override;
    QVariant data(int column) override;
    bool isNull(int column) override { return !hasCell(column) || !cell(column).has_value(); }
    bool fetch(int row) override
    {
        // The rows are in memory, so a position is reached directly. On an empty result
        // fetchFirst() asks for row 0 and fetchLast() for row -1, and both are turned down here.
        if (row < 0 || row >= static_cast<int>(m_rows.size()))
            return false;
        setAt(row);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(static_cast<int>(m_rows.size()) - 1); }
    int size() override { return isSelect() ? static_cast<int>(m_rows.size()) : -1; }
    int numRowsAffected() override { return static_cast<int>(m_affected); }
    QVariant lastInsertId() const override { return m_insertId ? QVariant(m_insertId) : QVariant(); }
    QSqlRecord record() const override { return m_record; }
    QVariant handle() const override { return {}; }

private:
    bool hasCell(int column) const
    {
        // at() is negative before the first row and after the last, which has to be caught before
        // cell() uses it as an index.
        return at() >= 0 && at() < static_cast<int>(m_rows.size()) && column >= 0 &&
               column < static_cast<int>(m_fieldTypes.size());
    }
    const std::optional<QByteArray>& cell(int column) const { return m_rows[at()][column]; }
    bool fail(const QString& what, const QString& why, QSqlError::ErrorType type)
    {
        setLastError(QSqlError(what, why, type));
        return false;
    }

    const VerifiedTlsDriver* m_driver;
    QSqlRecord m_record;
    std::vector<QMetaType> m_fieldTypes;
    // Rows of columns, each value as the server's text. nullopt is SQL NULL, while an empty array
    // is an empty value.
    std::vector<std::vector<std::optional<QByteArray>>> m_rows;
    qint64 m_affected = -1;
    qulonglong m_insertId = 0;
};

QMetaType TypeOfField(const MYSQL_FIELD& field)
{
    const bool isUnsigned = (field.flags & UNSIGNED_FLAG) != 0;
    switch (field.type) {
    // Even the unsigned values of these types fit an int, the largest being 16777215 for INT24; an
    // unsigned LONG reaches 4294967295 and needs uint.
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
        return QMetaType::fromType<int>();
    case MYSQL_TYPE_LONG:
        return isUnsigned ? QMetaType::fromType<uint>() : QMetaType::fromType<int>();
    case MYSQL_TYPE_LONGLONG:
        return isUnsigned ? QMetaType::fromType<qulonglong>() : QMetaType::fromType<qlonglong>();
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return QMetaType::fromType<double>();
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return QMetaType::fromType<QDate>();
    case MYSQL_TYPE_TIME:
        return QMetaType::fromType<QTime>();
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return QMetaType::fromType<QDateTime>();
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_GEOMETRY:
        return QMetaType::fromType<QByteArray>();
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
        // Character set 63 is "binary": BLOB and BINARY columns.
        return field.charsetnr == 63 ? QMetaType::fromType<QByteArray>() : QMetaType::fromType<QString>();
    default:
        // DECIMAL stays exact text; enums, sets and JSON are text as well.
        return QMetaType::fromType<QString>();
    }
}

// The text protocol's value in the column's type; zero dates and times past a day stay null or text.
QVariant ValueOfText(const QByteArray& text, QMetaType type)
{
    const QString string = QString::fromUtf8(text);
    switch (type.id()) {
    case QMetaType::Int:
        return string.toInt();
    case QMetaType::UInt:
        return string.toUInt();
    case QMetaType::LongLong:
        return string.toLongLong();
    case QMetaType::ULongLong:
        return string.toULongLong();
    case QMetaType::Double:
        return string.toDouble();
    case QMetaType::QByteArray:
        return text;
    case QMetaType::QDate: {
        const QDate date = QDate::fromString(string, Qt::ISODate);
        // 0000-00-00 is no valid QDate and comes back as a null that still has the type QDate.
        return date.isValid() ? QVariant(date) : QVariant(type);
    }
    case QMetaType::QTime: {
        const QTime time = QTime::fromString(string, Qt::ISODateWithMs);
        // TIME columns hold durations as well: 26:15:00 has no QTime and is returned as a string.
        return time.isValid() ? QVariant(time) : QVariant(string);
    }
    case QMetaType::QDateTime: {
        // The server puts a blank between date and time where the ISO format has a T; replace()
        // changes its string in place, hence the copy.
        QString iso = string;
        const QDateTime dateTime = QDateTime::fromString(iso.replace(u' ', u'T'), Qt::ISODateWithMs);
        return dateTime.isValid() ? QVariant(dateTime) : QVariant(type);
    }
    default:
        return string;
    }
}

// Null as the bound values of QMYSQL's prepared statements are: also a null string or date.
bool isBoundNull(const QVariant& value)
{
    // A QVariant that holds a null QString or an invalid QDate is not itself null, so the types
    // below are asked one by one. QString() is thus written as NULL, an empty but non-null string
    // as ''.
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isNull();
    case QMetaType::QByteArray:
        return value.toByteArray().isNull();
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QTime:
        return !value.toTime().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    default:
        return false;
    }
}

} // namespace

bool VerifiedTlsDriver::open(const QString& db, const QString& user, const QString& password, const QString& host,
                             int port, const QString& options)
{
    // A driver opened again gives back its old handle first, as mysql_init() would overwrite the
    // pointer.
    close();
    m_mysql = mysql_init(nullptr);
    if (!m_mysql) {
        setLastError(QSqlError(QStringLiteral("Verbindung fehlgeschlagen"), QStringLiteral("Kein Speicher"),
                               QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    unsigned long flags = 0;
    QByteArray socket;
    QByteArray tls[3]; // key, certificate, CA
    // The shared way out once the handle exists: it is closed and the pointer cleared, so a later
    // close() does not free it twice. The error comes in ready-made, because its text may have to
    // be read from that handle first.
    const auto refuse = [this](const QSqlError& error) {
        setLastError(error);
        mysql_close(m_mysql);
        m_mysql = nullptr;
        setOpenError(true);
        return false;
    };
    // These settings have to be on the handle before mysql_real_connect(). The value is all that
    // follows the first equals sign: SSL_CA=/a=b.pem gives the name SSL_CA and the value /a=b.pem.
    for (const QString& option : options.split(u';', Qt::SkipEmptyParts)) {
        const QString name = option.section(u'=', 0, 0).trimmed();
        const QString value = option.section(u'=', 1).trimmed();
        if (name == QLatin1String("CLIENT_FOUND_ROWS")) {
            // The bare name without a value switches the flag on too; 0 leaves it off. With the
            // flag an UPDATE reports the rows it matched, not just those it changed.
            if (value != QLatin1String("0"))
                flags |= CLIENT_FOUND_ROWS;
        } else if (name == QLatin1String("MYSQL_OPT_CONNECT_TIMEOUT")) {
            const unsigned int seconds = value.toUInt();
            mysql_options(m_mysql, MYSQL_OPT_CONNECT_TIMEOUT, &seconds);
        } else if (name == QLatin1String("UNIX_SOCKET")) {
            socket = value.toLocal8Bit();
        } else if (name == QLatin1String("SSL_KEY")) {
            tls[0] = value.toLocal8Bit();
        } else if (name == QLatin1String("SSL_CERT")) {
            tls[1] = value.toLocal8Bit();
        } else if (name == QLatin1String("SSL_CA")) {
            tls[2] = value.toLocal8Bit();
        } else {
            // An unknown name ends the attempt instead of being skipped, so a misspelt SSL_CA does
            // not go unnoticed.
            return refuse(QSqlError(QStringLiteral("Verbindung fehlgeschlagen"),
                                    QStringLiteral("Unbekannte Verbindungsoption ") + name,
                                    QSqlError::ConnectionError));
        }
    }
    // Same order as the slots of tls filled above; the loop pairs the two by index.
    const mysql_option tlsOptions[] = {MYSQL_OPT_SSL_KEY, MYSQL_OPT_SSL_CERT, MYSQL_OPT_SSL_CA};
    for (int i = 0; i < 3; ++i) {
        if (!tls[i].isEmpty())
            mysql_options(m_mysql, tlsOptions[i], tls[i].constData());
    }
    // Enforcing refuses a connection without TLS, verifying checks the server's certificate; both
    // are set whatever the options say.
    const my_bool on = 1;
    mysql_options(m_mysql, MYSQL_OPT_SSL_ENFORCE, &on);
    mysql_options(m_mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
    // Escaping writes in the connection's character set: it must be the one the text is sent in.
    mysql_options(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    QByteArray secret = password.toUtf8();
    const bool connected =
        mysql_real_connect(m_mysql, host.isEmpty() ? nullptr : host.toUtf8().constData(), user.toUtf8().constData(),
                           secret.constData(), db.isEmpty() ? nullptr : db.toUtf8().constData(),
                           static_cast<unsigned int>(port > 0 ? port : 0),
                           socket.isEmpty() ? nullptr : socket.constData(), flags) != nullptr;
    // Overwrites the UTF-8 copy made here, now that the connect no longer needs it; the caller's
    // QString is not touched.
    secret.fill('\0');
    if (!connected)
        return refuse(TlsDriverError(m_mysql, QStringLiteral("Verbindung fehlgeschlagen"), QSqlError::ConnectionError));
    setOpen(true);
    setOpenError(false);
    return true;
}

void VerifiedTlsDriver::close()
{
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
    setOpen(false);
    setOpenError(false);
}

QSqlResult* VerifiedTlsDriver::createResult() const
{
    return new VerifiedTlsResult(this);
}

QString VerifiedTlsDriver::quotedText(const QByteArray& utf8) const
{
    // Escaping can double a byte and adds a terminating zero: 3 bytes need up to 7. The returned
    // length leaves out that zero, and the buffer is cut to it.
    QByteArray escaped(utf8.size() * 2 + 1, '\0');
    const unsigned long length = mysql_real_escape_string(m_mysql, escaped.data(), utf8.constData(), utf8.size());
    escaped.truncate(static_cast<qsizetype>(length));
    return u'\'' + QString::fromUtf8(escaped) + u'\'';
}

QString VerifiedTlsDriver::formatValue(const QSqlField& field, bool) const
{
    const QVariant value = field.value();
    if (field.isNull() || isBoundNull(value))
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits bring a double back unchanged; 0.1 is written as
        // 0.10000000000000001.
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        // Hex digits need no escaping, whatever the array holds: the bytes 0x00 and 0x27 become
        // X'0027'.
        return QStringLiteral("X'") + QString::fromLatin1(value.toByteArray().toHex()) + u'\'';
    case QMetaType::QDate:
        return u'\'' + value.toDate().toString(Qt::ISODate) + u'\'';
    case QMetaType::QTime:
        return u'\'' + value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")) + u'\'';
    case QMetaType::QDateTime:
        return u'\'' + value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + u'\'';
    default:
        // Everything else goes as text, escaped by the connection itself.
        return quotedText(value.toString().toUtf8());
    }
}

bool VerifiedTlsResult::reset(const QString& query)
{
    // What the previous statement left is cleared first, so that a failure further down does not
    // leave its rows readable.
    m_record.clear();
    m_fieldTypes.clear();
    m_rows.clear();
    m_affected = -1;
    m_insertId = 0;
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    MYSQL* mysql = m_driver->mysql();
    if (!mysql)
        return fail(QStringLiteral("Anweisung fehlgeschlagen"), QStringLiteral("Keine Verbindung"),
                    QSqlError::ConnectionError);
    const QByteArray text = query.toUtf8();
    if (mysql_real_query(mysql, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
        setLastError(TlsDriverError(mysql, QStringLiteral("Anweisung fehlgeschlagen"), QSqlError::StatementError));
        return false;
    }
    MYSQL_RES* result = mysql_store_result(mysql);
    // A missing result has two meanings. If columns were announced, reading the rows failed; if
    // not, the statement (an INSERT, say) has no rows to give, and its count and generated id are
    // taken before the next statement replaces them.
    if (!result) {
        if (mysql_field_count(mysql) > 0) {
            setLastError(TlsDriverError(mysql, QStringLiteral("Ergebnis nicht gelesen"), QSqlError::StatementError));
            return false;
        }
        setSelect(false);
        m_affected = static_cast<qint64>(mysql_affected_rows(mysql));
        m_insertId = mysql_insert_id(mysql);
        setActive(true);
        return true;
    }
    const unsigned int columns = mysql_num_fields(result);
    const MYSQL_FIELD* fields = mysql_fetch_fields(result);
    std::vector<QMetaType> types;
    for (unsigned int i = 0; i < columns; ++i) {
        types.push_back(TypeOfField(fields[i]));
        m_record.append(QSqlField(QString::fromUtf8(fields[i].name), types.back(), QString::fromUtf8(fields[i].table)));
    }
    m_rows.reserve(static_cast<size_t>(mysql_num_rows(result)));
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        // Values may contain zero bytes, so their lengths come from the library. The row pointers
        // belong to the result, which is why the bytes are copied before it is freed.
        const unsigned long* lengths = mysql_fetch_lengths(result);
        std::vector<std::optional<QByteArray>> cells(columns);
        for (unsigned int i = 0; i < columns; ++i) {
            if (row[i])
                cells[i] = QByteArray(row[i], static_cast<qsizetype>(lengths[i]));
        }
        m_rows.push_back(std::move(cells));
    }
    mysql_free_result(result);
    m_fieldTypes = std::move(types);
    m_affected = static_cast<qint64>(m_rows.size());
    setSelect(true);
    setActive(true);
    return true;
}

// Writes the bound values into the statement text. A "?" inside a quoted string or name is text.
bool VerifiedTlsResult::exec()
{
    const QString sql = lastQuery();
    const QVariantList values = boundValues();
    QString text;
    text.reserve(sql.size());
    qsizetype next = 0;
    QChar quote;
    // quote holds the mark that opened the current string or name and is null outside. For SELECT
    // '?', ? with 7 bound, the first ? is copied and the second becomes 7. A doubled mark, as in
    // 'it''s', closes the string and opens it again at once.
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            text += c;
            // A backslash takes the next character along, so \' does not end the string; inside a
            // backtick name it is an ordinary character.
            if (c == u'\\' && quote != u'`' && i + 1 < sql.size())
                text += sql[++i];
            else if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
            text += c;
        } else if (c == u'?') {
            // Values are used up in the order of the placeholders; a missing one stops here,
            // before the statement is sent.
            if (next >= values.size())
                return fail(QStringLiteral("Anweisung fehlgeschlagen"), QStringLiteral("Zu wenige Werte gebunden"),
                            QSqlError::StatementError);
            const QVariant& value = values[next++];
            QSqlField field(QString(), value.metaType());
            field.setValue(value);
            text += m_driver->formatValue(field, false);
        } else {
            text += c;
        }
    }
    // Leftover values show that text and bindings do not belong together, and the statement is not
    // sent either.
    if (next != values.size())
        return fail(QStringLiteral("Anweisung fehlgeschlagen"), QStringLiteral("Zu viele Werte gebunden"),
                    QSqlError::StatementError);
    return reset(text);
}

QVariant VerifiedTlsResult::data(int column)
{
    if (!hasCell(column))
        return {};
    const std::optional<QByteArray>& value = cell(column);
    // A NULL cell still carries the type of its column.
    if (!value)
        return QVariant(m_fieldTypes[column]);
    return ValueOfText(*value, m_fieldTypes[column]);
}

void RegisterVerifiedTlsDriver()
{
    // The initialiser runs once, however often the function is called. Qt takes over the creator
    // object, and registering the name again would delete it and put a new one in its place.
    static const bool registered = [] {
        QSqlDatabase::registerSqlDriver(kVerifiedTlsDriver, new QSqlDriverCreator<VerifiedTlsDriver>);
        return true;
    }();
    (void)registered;
}
