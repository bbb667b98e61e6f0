/*
 * Writes the scanned prescriptions of each case from the database into a folder, in the order the
 * query returns them. The first file that cannot be written ends the run with false; files written
 * before it stay in the folder.
 */
#include "billing/centres/prescription_pdfs.h"

#include <QDir>

#include "billing/centres/centre_sql.h"
#include "data/core/db_connection.h"
#include "data/core/user_only_file.h"
#include "data/core/widget_helpers.h"
#include "data/domain/receipt_number.h"

bool ExportPrescriptionPdfs(DbConnection& db, const std::vector<BillingCase>& cases, const QString& billingIk,
                            const QString& folder, const std::function<void(const QString&)>& addHint)
{
    if (addHint)
        addHint(QStringLiteral("Verordnungen werden für die Übermittlung vorbereitet, bitte warten..."));
    const QDir target(folder);
    for (const BillingCase& c : cases) {
        const SqlRows rows = db.select(SqlScannedPrescriptions(c.rezeptId, c.standort));
        const QString stem = QStringLiteral("VO_") + BuildBelegnummer(billingIk, c.rezeptId, c.standort);
        for (size_t i = 0; i < rows.rows.size(); ++i) {
            // The row index starts at 0, the file number at 1: two scans of a case end in "_1.pdf"
            // and "_2.pdf".
            const QString file =
                target.filePath(stem + QLatin1Char('_') + QString::number(i + 1) + QStringLiteral(".pdf"));
            if (!WriteUserOnlyFile(file, rows.rows[i].value(0).toByteArray()))
                return false;
        }
        ProcessMessages();
    }
    return true;
}
