#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QString>

#include <utility>
#include <vector>

#include "data/core/money.h"

class DbConnection;

// What the selected cases of a run are worth: per case and fee period the visits to bill.
struct BillingDetailRow {
    QString rezeptId;
    int standort = 0;
    QString kundenId;
    QDate ausstellungsdatum;
    QDate gueltigAb; // of the fee row
    QString kunde;
    QString standortName;
    qint64 wertInCent = 0;
    int tn = 0;
    QString ar;
    int repeatedRow = 1; // 1 on a case's first row, 2 on its further ones

    Money rezeptwert() const { return Money::fromCents(wertInCent); }
    Money grw() const { return Money::fromCents(wertInCent) * tn; }
};

// The rows of the cases (id, location), sorted by location and customer; empty without cases.
std::vector<BillingDetailRow> LoadBillingDetails(DbConnection& db, const std::vector<std::pair<QString, int>>& cases);
// The value of the run: the exact sum of GRW.
Money SumGRW(const std::vector<BillingDetailRow>& rows);

// The grid's columns "Kunde", "Standort", "AD", "TN", "RW", "AR", "GRW". Customer, location and
// issue date of a case's further rows are drawn in the background colour, so each case names
// them once.
class BillingDetailsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BillingDetailsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setRows(std::vector<BillingDetailRow> rows);
    const std::vector<BillingDetailRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<BillingDetailRow> m_rows;
};
