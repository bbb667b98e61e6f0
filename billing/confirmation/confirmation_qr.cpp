/*
 * Turns one prescription into a VO document through VOXml and encodes its XML as a QR picture. A
 * DataError on the way becomes a null image with its message in failure. Callers reach the maker
 * through InstalledConfirmationQr, which yields the program's own encoder until another is
 * installed.
 */
#include "billing/confirmation/confirmation_qr.h"

#include "billing/qr/vo_generator.h"
#include "components/qr/qr_encoder.h"
#include "data/core/db_error.h"

namespace {
// The confirmations' codes through the program's encoder.
class ProgramConfirmationQr : public ConfirmationQr {
public:
    bool Usable() const override { return QRCodeEncoder().Usable(); }
    QImage Make(const ConfirmationQrInput& input, QString& failure) const override
    {
        const QString person = input.lastName + QStringLiteral(", ") + input.firstName;
        try {
            QList<QDateTime> therapies;
            // The generator takes date-times, so each therapy day is passed as midnight; the
            // list's size is also the number of units.
            for (const QDate& day : input.therapyDates)
                therapies << QDateTime(day, QTime(0, 0));
            // The position number picks the kind of prescription: "70…" makes a Funktionstraining,
            // any other start a Rehasport.
            const auto create = input.positionNumber.startsWith(QLatin1String("70"))
                                    ? &TVOXml::CreateFunktionstrainingVO
                                    : &TVOXml::CreateRehasportVO;
            std::unique_ptr<TVOGenerator> act =
                (VOXml.*create)(input.positionNumber, static_cast<int>(therapies.size()), therapies, input.validFrom,
                                input.validTo, input.issued);
            act->HealthInsurance = input.insurerIk;
            act->Customer = VOXml.CreateCustomer(person, input.insuranceNo, input.birthDate, 1, 8, nullptr);
            act->Doctor = VOXml.CreateDoctor(input.doctorNo, input.bsnr, QStringLiteral("-"), nullptr);
            act->Price = input.grossTotal;
            act->Praxis =
                VOXml.CreatePraxis(input.billingIk, 12, 61, {},
                                   VOXml.CreateAddress(QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")));
            act->Reference = input.actId;
            act->Application = QStringLiteral("Movanta®");
            return QRCodeEncoder().Encode(act->GetXml(), person);
        } catch (const DataError& e) {
            failure = e.message();
            return {};
        }
    }
};

ProgramConfirmationQr g_programQr;
ConfirmationQr* g_installedQr = &g_programQr;
} // namespace

ConfirmationQr* InstalledConfirmationQr()
{
    return g_installedQr;
}

void InstallConfirmationQr(ConfirmationQr* qr)
{
    // Only the pointer is kept: the caller still owns the installed maker and must keep it alive
    // until another replaces it.
    g_installedQr = qr ? qr : &g_programQr;
}
