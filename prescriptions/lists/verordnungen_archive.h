#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "data/core/widget_helpers.h"
#include "prescriptions/lists/verordnungen_sql.h"

class DbConnection;

// One prescription to archive, with what the list showed of its billing.
struct ArchiveRow {
    QString rezeptId;
    int standort = 0;
    QString stufe; // the latest stage that is no cancellation; empty for none
    int cAR = 0;   // billed stages
};

// Sets a list of prescriptions finished (istFertig = 1 with the day as FertigDatum), in short
// slices on the event loop, so that the window stays responsive and shows progress without an
// event loop of its own. Each row is one transaction: under the locks of its stages and its row it
// is read again by the list's statement (`shown`, its filter included) and archived only while it
// is still listed with the stage and billings shown; a row changed at another desk meanwhile is
// left as it is and named at the end. Stops at the first failure; rows before it stay archived.
// While it runs it is work that lets events run: the frame it belongs to is neither closed nor left
// until it has finished.
class TVerordnungenArchivierung : public QObject {
    Q_OBJECT
public:
    TVerordnungenArchivierung(std::vector<ArchiveRow> rows, const VerordnungenQuery& shown, const QDate& fertigDatum,
                              QObject* parent = nullptr, DbConnection* db = nullptr);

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
    // Archives the row while it is listed as shown; false (nothing written) otherwise.
    bool ArchiveAsShown(DbConnection& db, const ArchiveRow& row);
    // The message for the rows left because another desk changed them; empty for none.
    QString ChangedRowsText() const;

    std::vector<ArchiveRow> m_rows;
    VerordnungenQuery m_shown;
    QStringList m_changed;
    QDate m_fertigDatum;
    DbConnection* m_db;
    int m_done = 0;
    bool m_running = false;
    std::optional<EventWork> m_work;
};
