/*
 * Turns SQL kept as lines into the command text of a dataset or command. A change to SqlLines
 * notifies its owner, so TZorvDevADODataSet takes over the joined text at once;
 * TZorvDevADOCommandText hands its text to its parent command on Add. The lock type decides
 * whether a dataset is read-only and how its changes are written.
 */
#include "data/dataset/ado_components.h"

#include "data/core/db_connection.h"

void SqlLines::changed()
{
    if (m_changed)
        m_changed();
}

void SqlLines::add(const QString& line)
{
    m_lines << line;
    changed();
}

void SqlLines::clear()
{
    m_lines.clear();
    changed();
}

void SqlLines::setLine(int index, const QString& line)
{
    // The index must name an existing line; the list is not extended.
    m_lines[index] = line;
    changed();
}

void SqlLines::assign(const QStringList& lines)
{
    m_lines = lines;
    changed();
}

void SqlLines::setText(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_lines = t.split(u'\n');
    // A final line break leaves an empty last piece: "A\r\nB\r\n" becomes A and B, and text()
    // gives the same string back.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    changed();
}

QString SqlLines::text() const
{
    QString text;
    for (const QString& line : m_lines)
        text += line + QLatin1String("\r\n");
    return text;
}

TZorvDevADODataSet::TZorvDevADODataSet(QObject* parent) : Dataset(parent), m_sql([this] { sqlChanged(); }) {}

void TZorvDevADODataSet::sqlChanged()
{
    // An open result belongs to the old SQL, so it is closed before the text changes, except while
    // loading.
    if (!m_loading)
        close();
    setCommandText(m_sql.text());
}

void TZorvDevADODataSet::setLockType(LockType type)
{
    m_lockType = type;
    switch (type) {
    case LockType::ReadOnly:
        setReadOnly(true);
        setUpdateMode(UpdateMode::None);
        break;
    case LockType::Optimistic:
        setReadOnly(false);
        // Without an update table there is nothing to write to, so the mode stays None.
        setUpdateMode(updateTable().isEmpty() ? UpdateMode::None : UpdateMode::Immediate);
        break;
    case LockType::BatchOptimistic:
        setReadOnly(false);
        setUpdateMode(UpdateMode::Cached);
        break;
    }
}

void TZorvDevADODataSet::internalAfterPost()
{
    // Cached changes are applied after each post here, so they do not collect over several rows.
    if (m_lockType == LockType::BatchOptimistic)
        applyUpdates();
}

TZorvDevADOCommandText::TZorvDevADOCommandText(QObject* owner) : QObject(owner) {}

void TZorvDevADOCommandText::Add(const QString& line)
{
    m_lines << line;
    if (auto* command = qobject_cast<TZorvDevADOCommand*>(parent()))
        command->setCommandText(GetText());
}

void TZorvDevADOCommandText::Clear()
{
    m_lines.clear();
}

QString TZorvDevADOCommandText::GetText() const
{
    QString text;
    for (const QString& line : m_lines)
        text += line + QLatin1String("\r\n");
    return text;
}

TZorvDevADOCommand::TZorvDevADOCommand(QObject* parent) : QObject(parent), m_lines(new TZorvDevADOCommandText(this)) {}

qint64 TZorvDevADOCommand::Execute()
{
    DbConnection* conn = m_connection ? m_connection : &DbConnection::mainOrThrow();
    return conn->execute(m_commandText);
}
