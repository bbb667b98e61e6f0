#pragma once

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <map>
#include <memory>
#include <vector>

#include "data/core/db_error.h"
#include "reports/engine/report_definition.h"

class ConfirmationQr;
struct ConfirmationReads;
class DbConnection;
class ZorvDevReport;
struct CaseVisits;
struct SignaturePictures;
struct SqlRows;

// The attendance confirmation ("Teilnahmebestätigung") of a case billed through an XML channel:
// a two-page PDF with the signed visits and their signature pictures, the course leader's and the
// provider's signatures, the prescription, the certified course offers, additional information
// and, for the ADH channel, the prescription's QR code. Pictures go into the report as PNG bytes:
// no picture file of health data is written.

// One case as the channel has read it; the case's provided stage is still open.
struct ConfirmationCase {
    QString billingIk;
    QString rezeptId;
    int standort = 0;
    QDateTime runTime;
    const SqlRows* insured = nullptr;   // InsuredDataSql of the case
    const CaseVisits* visits = nullptr; // the billable visits with the signature columns
    const ConfirmationReads* reads = nullptr;
    QSize visitPicture{400, 100}; // the participant's signature of each visit row
    // A signed visit whose stored signature cannot be rendered raises UnreadableSignature instead
    // of leaving its picture empty.
    bool refuseUnreadableSignatures = false;
};

// A signed visit's stored signature that cannot be rendered, with the text for the user.
class UnreadableSignature : public DataError {
public:
    using DataError::DataError;
};

// "ZRW_" + receipt number + ".PDF".
QString ConfirmationFileName(const QString& receiptNumber);

// Sets the memo's text to the value when the value is not Null and the report has a text object
// of that name. The value is data: brackets in it are printed as they stand.
void SetReportMemoText(ZorvDevReport& report, const QString& name, const QVariant& value);
// Sets the check box's state when the report has one of that name.
void SetReportCheckBox(ZorvDevReport& report, const QString& name, bool checked);

class AttendanceConfirmation {
public:
    // qr: the maker of the ADH channel's codes; nullptr for a confirmation without a code.
    AttendanceConfirmation(DbConnection& db, const ConfirmationQr* qr);
    ~AttendanceConfirmation();

    // The report of the case, filled; nullptr when none of its visits was signed. qrFailure gets
    // the message (naming the case) when its code could not be made: it then has none.
    std::unique_ptr<ZorvDevReport> Fill(const ConfirmationCase& confirmationCase, QString* qrFailure) const;
    // Writes the confirmation as ConfirmationFileName into the folder; false when the case gets
    // none. Throws ReportError or DataError when the PDF cannot be made.
    bool Make(const ConfirmationCase& confirmationCase, const QString& folder, QString* qrFailure) const;

private:
    // Read once for the run: the same for many of its cases.
    QString InsurerName(const QString& insurerIk) const;
    QString ProviderAddress(const QString& billingIk) const;
    QString StageSignature(const QString& signaturId) const;

    // The parts of Fill, in the order the case's rows are read.
    void FillCaseMemos(ZorvDevReport& report, const ConfirmationCase& confirmationCase,
                       const QString& receiptNumber) const;
    void FillStageSignatures(ZorvDevReport& report, const CaseVisits& visits, const QVariantList& lastSigned,
                             SignaturePictures& pictures) const;
    QImage QrPicture(const ConfirmationCase& confirmationCase, const std::vector<QDate>& therapyDates,
                     const QString& receiptNumber, QString* qrFailure) const;
    void FillOffersAndAdditionalInfo(ZorvDevReport& report, const ConfirmationCase& confirmationCase) const;

    DbConnection& m_db;
    const ConfirmationQr* m_qr;
    ReportDefinition m_template;
    mutable std::map<QString, QString> m_insurerNames;
    mutable std::map<QString, QString> m_providerAddresses;
    mutable std::map<QString, QString> m_stageSignatures;
};

// The signature pictures of a case, held only while the case is worked on.
struct SignaturePictures {
    QImage courseLeader;
    QImage provider;
};
// Forgets the pictures once the PDF is written.
void DeleteSignaturePictures(SignaturePictures& pictures);
