#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// The course statistics as a table: one row per participant, one column per course date, each
// cell the participant's letter, with the count row on top.

// One row of the statistics statement.
struct StatisticsRow {
    QDateTime datum;   // day and the series' start
    QVariant leistung; // a visit's Leistung, several joined by ",", or NULL for a planned date without visit
    int kuzu = 0;      // assignments of the record to the series on the day
    QString kundenId;
    int standort = 0;
    QString kunde;
};

// K for an illness, A for an attendance with exactly one assignment (S otherwise: a stand-in),
// E for an excuse; any other value ("U" included) and a planned date without visit give "-"
// with one assignment and nothing otherwise.
QString StatisticsLetter(const QVariant& leistung, int kuzu);

struct StatisticsPivot {
    struct Participant {
        QString kundenId;
        int standort = 0;
        QString kunde;
        int atn = 0;       // cells with A or S
        QStringList cells; // one per column
    };
    QStringList columns;             // "dd.MM hh:mm" in the order of the rows
    QStringList count;               // "-" or "8/12 TN" per column
    QList<Participant> participants; // by name in German order
};

// Builds the table from the rows in their order. A later row for the same cell overwrites the
// letter, except that an empty letter or a planned "-" never replaces a recorded letter.
StatisticsPivot BuildStatisticsPivot(const std::vector<StatisticsRow>& rows);

// The table for the views: row 0 the count row, then the participants; column 0 Kunde, 1 ATN,
// then the dates. The count row and ATN are bold, empty date cells light green.
class CourseStatisticsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { KundenIdRole = Qt::UserRole + 1, StandortRole };
    static constexpr int FixedColumns = 2;

    explicit CourseStatisticsModel(QObject* parent = nullptr);

    void SetPivot(StatisticsPivot pivot);
    void Clear();
    const StatisticsPivot& Pivot() const { return m_pivot; }
    bool IsEmpty() const { return m_empty; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    StatisticsPivot m_pivot;
    bool m_empty = true;
};
