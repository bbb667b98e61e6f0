/*
 * Fetches what the selected cases are worth, one row per case and fee period, and serves the rows
 * to a read-only grid. The rows come from one query, are sorted, and are then marked where a row
 * repeats the case of the row above. The model uses the marks to hide repeated texts, and the sum
 * is built from the same rows. The marks depend on the row order, so sorting the rows again later
 * would make them wrong.
 */
#include "billing/run/details/billing_details.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>

#include "billing/run/details/billing_details_sql.h"
#include "data/core/db_connection.h"

namespace {
// The order matters beyond the headers: data() treats the columns up to dcAD as texts of the case
// and those from dcTN on, except dcAR, as right-aligned numbers.
enum DetailColumn { dcKunde, dcStandort, dcAD, dcTN, dcRW, dcAR, dcGRW, dcCount };
const char* const kDetailHeaders[dcCount] = {"Kunde", "Standort", "AD", "TN", "RW", "AR", "GRW"};
} // namespace

std::vector<BillingDetailRow> LoadBillingDetails(DbConnection& db, const std::vector<std::pair<QString, int>>& cases)
{
    std::vector<BillingDetailRow> rows;
    if (cases.empty())
        return rows;
    const SqlRows found = db.select(SqlBillingDetails(cases));
    for (size_t i = 0; i < found.rows.size(); ++i) {
        auto value = [&found, i](const char* column) { return found.value(i, QLatin1String(column)); };
        BillingDetailRow row;
        row.rezeptId = value("Rezept_ID").toString();
        row.standort = value("StandortID").toInt();
        row.kundenId = value("Kunden_ID").toString();
        row.ausstellungsdatum = value("Ausstellungsdatum").toDate();
        row.gueltigAb = value("gueltigAb").toDate();
        row.kunde = value("Kunde").toString();
        row.standortName = value("Standort").toString();
        row.wertInCent = value("WertInCent").toLongLong();
        row.tn = value("TN").toInt();
        row.ar = value("AR").toString();
        // Rows without visits are dropped before the marks are set, so a dropped row can't take
        // the mark 1 of its case.
        if (row.tn > 0)
            rows.push_back(row);
    }
    // A stable sort keeps the query's order among equal names, so the fee periods of one case stay
    // next to each other and ascending by their start.
    std::stable_sort(rows.begin(), rows.end(), [](const BillingDetailRow& a, const BillingDetailRow& b) {
        return std::tie(a.standortName, a.kunde) < std::tie(b.standortName, b.kunde);
    });
    QString marker;
    // Compares each row only with the one above: two fee periods of one case followed by another
    // case get 1, 2, 1.
    for (BillingDetailRow& row : rows) {
        const QString key = row.rezeptId + u'_' + QString::number(row.standort) + u'_' + row.kundenId;
        row.repeatedRow = key == marker ? 2 : 1;
        marker = key;
    }
    return rows;
}

Money SumGRW(const std::vector<BillingDetailRow>& rows)
{
    // Adds price times visits per row, so 2550 cents and 6 visits count as 153.00.
    Money sum;
    for (const BillingDetailRow& row : rows)
        sum += row.grw();
    return sum;
}

void BillingDetailsModel::setRows(std::vector<BillingDetailRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int BillingDetailsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table has no child rows, so a valid parent must give 0.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int BillingDetailsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : dcCount;
}

QVariant BillingDetailsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= dcCount)
        return {};
    const BillingDetailRow& row = m_rows[static_cast<size_t>(index.row())];
    const bool repeatedColumn = index.column() <= dcAD;
    // Only the colour hides the text; the display role still returns it for repeated rows.
    if (role == Qt::ForegroundRole && repeatedColumn && row.repeatedRow == 2)
        return QApplication::palette().brush(QPalette::Base);
    if (role == Qt::TextAlignmentRole && index.column() >= dcTN && index.column() != dcAR)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case dcKunde:
        return row.kunde;
    case dcStandort:
        return row.standortName;
    case dcAD:
        return row.ausstellungsdatum.toString(QStringLiteral("dd.MM.yyyy"));
    case dcTN:
        return row.tn;
    case dcRW:
        return row.rezeptwert().format(QStringLiteral(",0.00"));
    case dcAR:
        return row.ar;
    case dcGRW:
        return row.grw().format(QStringLiteral(",0.00"));
    default:
        return {};
    }
}

QVariant BillingDetailsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < dcCount)
        return QString::fromLatin1(kDetailHeaders[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}
