#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

class DbConnection;
class TZorvHelperClass;

// A report as it is stored: the row of systab_reports and its definition.
struct StoredReport {
    QString name;
    QString description;
    QString frameClass;
    int standortId = 0; // 0: all locations
    QString definition;
};

// Writes reports into systab_reports and systab_reports_data. A report of the same name, frame
// class and location is overwritten after asking, also one that another workstation stored while
// this one was saving it as new; a new one gets an id of its own. Both rows are written in one
// transaction, so no report is left without its definition, and the record lock on
// ("systab_reports", id) is released on every way out.
class ReportStore {
public:
    ReportStore(DbConnection& db, TZorvHelperClass& helper) : m_db(db), m_helper(helper) {}

    // The report's id; nothing when the user declined or a check refused it (the user has been
    // told). Throws DataError when the database fails; nothing is written then.
    std::optional<QString> Save(const StoredReport& report);

private:
    std::optional<QString> saveOnce(const StoredReport& report);
    // Throws NameTakenMeanwhile when the key of name, frame class and location refuses the row.
    void insertReport(const QVariantList& values);

    DbConnection& m_db;
    TZorvHelperClass& m_helper;
};
