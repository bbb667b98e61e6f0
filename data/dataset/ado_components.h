#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

#include "data/dataset/dataset.h"

class DbConnection;

// A list of statement lines that tells its owner of every change.
class SqlLines {
public:
    explicit SqlLines(std::function<void()> changed = {}) : m_changed(std::move(changed)) {}

    void add(const QString& line);
    void clear();
    void setLine(int index, const QString& line);
    void assign(const QStringList& lines);
    void setText(const QString& text); // split at line breaks
    int count() const { return static_cast<int>(m_lines.size()); }
    const QString& operator[](int index) const { return m_lines.at(index); }
    const QStringList& lines() const { return m_lines; }
    // All lines, each followed by a line break.
    QString text() const;

private:
    void changed();
    QStringList m_lines;
    std::function<void()> m_changed;
};

enum class LockType { ReadOnly, Optimistic, BatchOptimistic };

// Dataset whose statement is held as lines; in batch-optimistic mode every post writes
// all pending changes at once, so the dataset never holds unsent changes after a post.
class TZorvDevADODataSet : public Dataset {
    Q_OBJECT
public:
    explicit TZorvDevADODataSet(QObject* parent = nullptr);

    SqlLines& SQL() { return m_sql; }
    void setSQL(const QStringList& lines) { m_sql.assign(lines); }
    // While loading from a form the statement is taken without closing the dataset.
    void setLoading(bool on) { m_loading = on; }

    void setLockType(LockType type);
    LockType lockType() const { return m_lockType; }

protected:
    void internalAfterPost() override;

private:
    void sqlChanged();
    SqlLines m_sql;
    LockType m_lockType = LockType::Optimistic;
    bool m_loading = false;
};

class TZorvDevADOCommand;

// The line list of a command; adding a line updates the command's text, clearing does not.
class TZorvDevADOCommandText : public QObject {
    Q_OBJECT
public:
    explicit TZorvDevADOCommandText(QObject* owner = nullptr);
    void Add(const QString& line);
    void Clear();
    QString GetText() const;
    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
};

class TZorvDevADOCommand : public QObject {
    Q_OBJECT
public:
    explicit TZorvDevADOCommand(QObject* parent = nullptr);

    TZorvDevADOCommandText* CommandLines() const { return m_lines; }
    const QString& commandText() const { return m_commandText; }
    void setCommandText(const QString& text) { m_commandText = text; }
    void setConnection(DbConnection* connection) { m_connection = connection; }
    // Runs the command text; answers the affected rows.
    qint64 Execute();

private:
    TZorvDevADOCommandText* m_lines;
    QString m_commandText;
    DbConnection* m_connection = nullptr;
};
