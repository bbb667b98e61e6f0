#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "billing/confirmation/confirmation_qr.h"
#include "billing/run/billing_run.h"
#include "billing/run/billing_run_dialog.h"
#include "billing_run_fixture.h"
#include "components/signature/signature_data.h"
#include "support/test_environment.h"

// A stored signature with one stroke; `seed` moves the ink so each one is a picture of its own.
inline QString StoredSignature(int seed, const QDateTime& signedAt = QDateTime(QDate(2024, 6, 12), QTime(17, 5)))
{
    SignatureData signature;
    signature.setArea(QSize(400, 100));
    SignatureStroke stroke;
    for (int i = 0; i < 12; ++i)
        stroke.push_back({20.0 + i * 25, 50.0 + ((i + seed) % 3) * 15, 0.6, i * 10});
    signature.addStroke(stroke);
    signature.setWho(QStringLiteral("Test"));
    signature.setWhen(signedAt);
    return signature.toText();
}

// A QR maker that draws a small black square, or refuses the positions it is told to.
class SquareQr : public ConfirmationQr {
public:
    bool Usable() const override { return true; }
    QImage Make(const ConfirmationQrInput& input, QString& failure) const override
    {
        made.push_back(input);
        if (refused.contains(input.positionNumber)) {
            failure = QStringLiteral("keine Vorlage");
            return {};
        }
        QImage image(21, 21, QImage::Format_RGB32);
        image.fill(Qt::black);
        return image;
    }
    QStringList refused;
    mutable std::vector<ConfirmationQrInput> made;
};

// The output of a command line tool; failed tools fail the test.
inline QString ToolOutput(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(60000);
    if (exitCode)
        *exitCode = tool.exitCode();
    else
        EXPECT_EQ(tool.exitCode(), 0) << program.toStdString() << ": " << tool.readAllStandardError().toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

inline QString Golden(const char* name)
{
    return QDir(SourceDir()).filePath(QStringLiteral("tests/billing/golden/") + QString::fromUtf8(name));
}

// Passes the file through xmllint against the schema written from the format's tables.
inline void ExpectSchemaValid(const QString& path, const char* schema = "edl.xsd")
{
    int exitCode = 0;
    ToolOutput(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), Golden(schema), path},
               &exitCode);
    EXPECT_EQ(exitCode, 0) << path.toStdString() << " " << schema;
}

// Billing-run cases with signed visits, course-leader and provider signatures and fees for the
// positions of the confirmation form.
class EdlRunDb : public BillingRunDb {
protected:
    void SetUp() override
    {
        BillingRunDb::SetUp();
        const Rows rows(db());
        for (const int position : {604503, 604509, 604514, 704505, 704506})
            rows.rehaFee(1, position, "2023-01-01", QStringLiteral("Position %1").arg(position))
                .worth("12.50", 1250)
                .insert();
        rows.row(S("tab_rezepte_ar_dsig")).set({{"Signatur_ID", "SU00000001"}, {"DS", StoredSignature(7)}}).insert();
        rows.row(S("tab_rezepte_ar_dsig"))
            .set(
                {{"Signatur_ID", "SL00000001"}, {"DS", StoredSignature(8, QDateTime(QDate(2024, 6, 13), QTime(8, 0)))}})
            .insert();
        ASSERT_TRUE(folder.isValid());
    }

    // A case of its own person: the prescription of the position, provided, with the visits
    // (yyyy-mm-dd) of which the first `signedCount` are signed; a visit marked "T" is a
    // tele-session.
    static void signedCase(const char* rezeptId, const char* kundenId, int position, const QStringList& days,
                           int signedCount, const char* lastName = "Müller")
    {
        const QString kvk = S("KV") + S(kundenId).mid(2);
        person(kundenId, kvk.toUtf8().constData(), "Anna", lastName);
        prescription(rezeptId, kundenId, kvk.toUtf8().constData()).fee(1, QString::number(position)).insert();
        provide(rezeptId, "2024-05-31 16:00:00");
        db().execute(S("UPDATE tab_rezepte_ar SET Signatur_ID_UEL='SU00000001',Signatur_ID_LEB='SL00000001' WHERE "
                       "Rezept_ID=?"),
                     {S(rezeptId)});
        const Rows rows(db());
        for (int i = 0; i < days.size(); ++i) {
            const bool tele = days[i].endsWith(u'T');
            const QString verlaufId =
                S("BV00") + S(rezeptId).mid(6, 4) + QStringLiteral("%1").arg(i, 2, 10, QChar(u'0'));
            rows.visit(verlaufId, S(rezeptId), QString(days[i].left(10) + S(" 10:00:00")))
                .at(1)
                .leistung(2)
                .remark(tele ? QVariant(S("T")) : QVariant())
                .insert();
            if (i < signedCount)
                rows.visitSignature(verlaufId, StoredSignature(i)).insert();
        }
    }
    BillingRunData runData(const std::vector<BillingCase>& cases) const
    {
        BillingRunData data;
        data.billingIk = S("260000011");
        data.runKind = 1;
        data.runTime = kRunTime;
        data.billingDate = QDate(2024, 6, 13);
        data.cases = cases;
        data.exportFolder = folder.path();
        data.benutzerId = 3;
        return data;
    }
    // The run dialog as the prepared-cases list opens it for the cases of runData.
    static void prepareRunDialog(TForm_Abrechnung_GKV& dialog, std::vector<BillingCase> cases, int scannedCases = 0)
    {
        dialog.SetCaption(S("Abrechnung IK 260000011"));
        dialog.SetBillingIK(S("260000011"));
        dialog.SetRunKind(1);
        dialog.SetIkModus(0);
        dialog.SetRunTime(kRunTime);
        dialog.SetBillingDate(QDate(2024, 6, 13));
        dialog.SetBenutzerId(3);
        dialog.SetScannedCaseCount(scannedCases);
        dialog.SetCaseList(std::move(cases));
    }
    QStringList files(const QString& path = {}) const
    {
        return QDir(path.isEmpty() ? folder.path() : path)
            .entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir folder;
};
