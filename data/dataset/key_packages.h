#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class Dataset;

// The keys of one location.
struct TKeyPackage {
    int locationId = 0;
    QStringList keys;
};

// Splits the keys of a dataset into packages of one location and at most a given size,
// so that long key lists become several short IN() conditions.
class TKeyPackages {
public:
    // Walks the dataset sorted by its location column ("StandortID" with the flag, else
    // "Standort_ID"); the dataset's sort and position are restored afterwards.
    // An empty sqlKeyColumn means the key field's own name.
    TKeyPackages(Dataset& dataset, const QString& keyFieldName, const QString& sqlKeyColumn, bool standortIdColumn,
                 int packageSize);
    static TKeyPackages Create(Dataset& dataset, const QString& keyFieldName, const QString& sqlKeyColumn,
                               bool standortIdColumn, int packageSize)
    {
        return TKeyPackages(dataset, keyFieldName, sqlKeyColumn, standortIdColumn, packageSize);
    }

    int Count() const { return static_cast<int>(m_packages.size()); }
    const TKeyPackage& package(int index) const { return m_packages.at(index); }
    const QString& locationColumn() const { return m_locationColumn; }

    // "r.Standort_ID=3 AND r.Vertrag_ID IN(...)"; "0" (selects nothing) for a missing package.
    QString GetSqlCondition(int index, const QString& alias = {}) const;
    // " IN(" + the quoted keys + ")"; " IN(NULL)" for a missing package.
    QString GetInList(int index) const;

private:
    bool hasKeys(int index) const;

    std::vector<TKeyPackage> m_packages;
    QString m_keyFieldName;
    QString m_sqlKeyColumn;
    QString m_locationColumn;
};
