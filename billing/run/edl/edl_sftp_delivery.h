#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "billing/centres/centre_settings.h"

class BillingRun;
class TSFTPTrans;

// The delivery of the data-centre channels (AS-Bremen, AS-Berlin, ARNI) around a run: before it the
// connection test, the login and the remote run folder, after the closing the upload. Every failure
// shows its box first, then raises (DataError, RunAborted for the user's Abort) with its text in the
// run's hints; no transaction is open while a box shows.
class EdlSftpDelivery {
public:
    EdlSftpDelivery(BillingRun& run, SftpCentre centre);
    ~EdlSftpDelivery();
    EdlSftpDelivery(const EdlSftpDelivery&) = delete;
    EdlSftpDelivery& operator=(const EdlSftpDelivery&) = delete;

    // The connection test (Abort or Retry when it fails), the login file and the login. False:
    // the user chose Retry, and the caller runs the channel again from its beginning.
    [[nodiscard]] bool Connect();
    // Whether the user asked for the scanned prescriptions.
    bool TransferPrescriptions() const { return m_transferPrescriptions; }
    // The run folder (named as the local one's last component) below the customer's folder.
    void CreateRunFolder(const QString& localRunFolder);
    // After the closing: the scanned prescriptions of the run folder's "Verordnungen" (when asked
    // for), then the run folder's files with the XML last; success only when every file arrived.
    // The local XML and "Verordnungen" go afterwards; the confirmations stay.
    void Upload(const QString& runFolder, const QString& xmlFile);

private:
    [[noreturn]] void fail(const QString& text);

    BillingRun& m_run;
    SftpCentre m_centre;
    std::unique_ptr<TSFTPTrans> m_sftp;
    QStringList m_missingSettings;
    QString m_customerNo;
    bool m_transferPrescriptions = false;
};

// The scanned prescriptions' folder inside a run folder.
inline const QString kEdlPrescriptionFolder = QStringLiteral("Verordnungen");
