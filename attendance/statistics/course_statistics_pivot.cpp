/*
 * Turns flat attendance rows into a table of one line per customer and one column per course date,
 * and serves it to the views as a Qt model. BuildStatisticsPivot collects the columns first, then
 * fills the cells with letters from StatisticsLetter, and derives the totals from the finished
 * cells. The model puts a count row above the participants and fixed columns before the dates, so
 * its row and column numbers are shifted against the pivot's lists.
 */
#include "attendance/statistics/course_statistics_pivot.h"

#include <QColor>
#include <QFont>
#include <QHash>

#include <algorithm>

#include "data/dataset/dataset_sort.h"

namespace {

// Marks a planned date without a recorded result; it also serves as the count text of a date
// nobody attended.
const QString Planned = QStringLiteral("-");

bool attended(const QString& letter)
{
    return letter == QLatin1String("A") || letter == QLatin1String("S");
}

} // namespace

// The recorded code decides first, and kuzu only separates A from S: code 2 gives "A" with kuzu 1
// and "S" otherwise. A null, non-numeric or unlisted code falls through to "-" when kuzu is 1,
// else to an empty text.
QString StatisticsLetter(const QVariant& leistung, int kuzu)
{
    bool whole = false;
    const int value = leistung.isNull() ? -1 : leistung.toString().toInt(&whole);
    if (whole) {
        switch (value) {
        case 1:
            return QStringLiteral("K");
        case 2:
            return kuzu == 1 ? QStringLiteral("A") : QStringLiteral("S");
        case 128:
            return QStringLiteral("E");
        default:
            break;
        }
    }
    return kuzu == 1 ? Planned : QString();
}

StatisticsPivot BuildStatisticsPivot(const std::vector<StatisticsRow>& rows)
{
    StatisticsPivot pivot;
    // Columns keep the order in which their dates first appear in the rows, so the left-to-right
    // order is that of the query. Rows with the same label share a column.
    QHash<QString, int> columnOf;
    for (const StatisticsRow& row : rows) {
        const QString column = row.datum.toString(QStringLiteral("dd.MM HH:mm"));
        if (!columnOf.contains(column)) {
            columnOf.insert(column, static_cast<int>(pivot.columns.size()));
            pivot.columns << column;
        }
    }
    QHash<QString, int> participantOf;
    for (const StatisticsRow& row : rows) {
        auto found = participantOf.constFind(row.kundenId);
        if (found == participantOf.constEnd()) {
            StatisticsPivot::Participant participant;
            participant.kundenId = row.kundenId;
            participant.standort = row.standort;
            participant.kunde = row.kunde;
            // Every participant gets a cell for every column, which is why all columns must be
            // known before this second pass.
            for (int i = 0; i < pivot.columns.size(); ++i)
                participant.cells << QString();
            found = participantOf.insert(row.kundenId, static_cast<int>(pivot.participants.size()));
            pivot.participants << participant;
        }
        QString& cell =
            pivot.participants[*found].cells[columnOf.value(row.datum.toString(QStringLiteral("dd.MM HH:mm")))];
        const QString letter = StatisticsLetter(row.leistung, row.kuzu);
        // A planned date never hides what was recorded for the same cell.
        if (letter.isEmpty() || (letter == Planned && !cell.isEmpty()))
            continue;
        // A recorded letter replaces what is there, while "-" fills only an empty cell: "-" then
        // "A" gives "A", and "A" then "-" stays "A".
        cell = letter;
    }
    for (StatisticsPivot::Participant& participant : pivot.participants)
        participant.atn = static_cast<int>(std::count_if(participant.cells.begin(), participant.cells.end(), attended));
    // Customers with equal names keep the order of the rows. The positions in participantOf no
    // longer fit after this, so sorting has to wait until all cells are filled.
    std::stable_sort(pivot.participants.begin(), pivot.participants.end(),
                     [](const StatisticsPivot::Participant& a, const StatisticsPivot::Participant& b) {
                         return CompareSortValues(a.kunde, b.kunde, FieldType::String) < 0;
                     });
    // Cells A, K and "-" in a column give "1/3 TN": one present out of three with an entry. Empty
    // cells do not count towards the total.
    for (int column = 0; column < pivot.columns.size(); ++column) {
        int all = 0;
        int present = 0;
        for (const StatisticsPivot::Participant& participant : pivot.participants) {
            const QString& cell = participant.cells.at(column);
            if (!cell.isEmpty() && QStringLiteral("ASEKU-").contains(cell.at(0)))
                ++all;
            if (attended(cell))
                ++present;
        }
        pivot.count << (present == 0 ? Planned
                                     : QString::number(present) + QLatin1Char('/') + QString::number(all) +
                                           QStringLiteral(" TN"));
    }
    return pivot;
}

// ---------------------------------------------------------------- the model

CourseStatisticsModel::CourseStatisticsModel(QObject* parent) : QAbstractTableModel(parent) {}

void CourseStatisticsModel::SetPivot(StatisticsPivot pivot)
{
    beginResetModel();
    m_pivot = std::move(pivot);
    // Separates a result without participants, which still shows its count row, from no result at
    // all, where the model has neither rows nor columns.
    m_empty = false;
    endResetModel();
}

void CourseStatisticsModel::Clear()
{
    beginResetModel();
    m_pivot = {};
    m_empty = true;
    endResetModel();
}

int CourseStatisticsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || m_empty)
        return 0;
    return 1 + static_cast<int>(m_pivot.participants.size());
}

int CourseStatisticsModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || m_empty)
        return 0;
    return FixedColumns + static_cast<int>(m_pivot.columns.size());
}

QVariant CourseStatisticsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const bool countRow = index.row() == 0;
    const int column = index.column();
    const int date = column - FixedColumns;
    // Null for the count row, so each role below has to test countRow before using it.
    // Participants start at model row 1, hence the shift by one.
    const StatisticsPivot::Participant* participant = countRow ? nullptr : &m_pivot.participants.at(index.row() - 1);
    switch (role) {
    case Qt::DisplayRole:
        if (column == 0)
            return countRow ? QString() : participant->kunde;
        // The fixed columns are answered before the lists are indexed by date, which is negative
        // for them.
        if (column == 1)
            return countRow ? QVariant() : QVariant(participant->atn);
        return countRow ? m_pivot.count.at(date) : participant->cells.at(date);
    case Qt::TextAlignmentRole:
        return column == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    case Qt::FontRole:
        if (countRow || column == 1) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::BackgroundRole:
        // Tints the cells without a letter, so they stand apart from dates marked "-".
        if (!countRow && date >= 0 && participant->cells.at(date).isEmpty())
            return QColor(223, 237, 223);
        return {};
    case KundenIdRole:
        return countRow ? QStringLiteral("KN00000000") : participant->kundenId;
    case StandortRole:
        return countRow ? 0 : participant->standort;
    default:
        return {};
    }
}

QVariant CourseStatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and sections out of range go to the base class; after Clear every section is out
    // of range, so the column list is not touched.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        if (section == 0)
            return QStringLiteral("Kunde");
        if (section == 1)
            return QStringLiteral("ATN");
        return m_pivot.columns.at(section - FixedColumns);
    }
    if (role == Qt::TextAlignmentRole)
        return section == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    return {};
}
