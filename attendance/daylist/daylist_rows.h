#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class Dataset;

// The rows of the day list, one per customer and check-out state, with the lists they look up
// (changing rooms, lockers, contract model names): how a row is made up and shown, how the visits
// not shown yet are appended, and the write of a row's room, locker and check-out time.
class DayListRows : public QObject {
    Q_OBJECT
public:
    explicit DayListRows(QObject* parent);

    Dataset& Rows() const { return *m_rows; }
    // The statement's rows before they are appended (and the details they bring).
    Dataset& Query() const { return *m_query; }
    Dataset& Rooms() const { return *m_rooms; }
    Dataset& Lockers() const { return *m_lockers; }

    void SetStandort(int standort) { m_standort = standort; }
    // Reads the rooms, lockers and model names of the location.
    void OpenLookups();
    // Appends the rows the query read; the messages of rows that could not be written go to
    // `failures` (the row is left out).
    void AppendRows(QStringList& failures);
    // The course attendances of the rows just appended (their Kurse).
    QStringList AppendedAttendances() const;
    // The visits of every row (also those a search hides), as quoted ids joined with ",".
    QString ShownVisits();
    // Rows are being appended: no user's insert, edit or post.
    bool Appending() const { return m_appending; }

private:
    void setUpLookups();
    void setUpRows();
    void writeRow(Dataset& rows);

    Dataset* m_rows;
    Dataset* m_query;
    Dataset* m_rooms;
    Dataset* m_lockers;
    Dataset* m_models;
    int m_standort = 0;
    bool m_appending = false;
    bool m_rowStored = false; // the row being appended holds in the database what it shows
};
