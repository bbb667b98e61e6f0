#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

#include "data/core/widget_helpers.h"

class DbConnection;

// One prescription to archive.
struct ArchiveRow {
    QString rezeptId;
    int standort = 0;
};

// Sets a list of prescriptions finished (istFertig = 1 with the day as FertigDatum), one statement
// per row, in short slices on the event loop, so that the window stays responsive and shows
// progress without an event loop of its own. Each slice is one transaction. Stops at the first
// failure; rows of earlier slices stay archived. While it runs it is work that lets events run: the
// frame it belongs to is neither closed nor left until it has finished.
class TVerordnungenArchivierung : public QObject {
    Q_OBJECT
public:
    TVerordnungenArchivierung(std::vector<ArchiveRow> rows, const QDate& fertigDatum, QObject* parent = nullptr,
                              DbConnection* db = nullptr);

    // Starts with the next pass of the event loop.
    void Start();
    bool Running() const { return m_running; }
    int Done() const { return m_done; }
    int Total() const { return static_cast<int>(m_rows.size()); }

Q_SIGNALS:
    void progress(int done, int total);
    // error: empty when every row was archived.
    void finished(int archived, const QString& error);

private:
    void Step();

    std::vector<ArchiveRow> m_rows;
    QDate m_fertigDatum;
    DbConnection* m_db;
    int m_done = 0;
    bool m_running = false;
    std::optional<EventWork> m_work;
};
