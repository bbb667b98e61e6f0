#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

#include "data/core/money.h"

// The prescription document a QR code carries: root "Act", elements in a fixed order, no
// attributes, no whitespace between elements. Callers read the data and fill the objects; the
// text checks itself first (TVOGenerator::Validate). Every object owns the items it holds.

// One element of the document.
class TDispatchItem {
public:
    virtual ~TDispatchItem() = default;
    // The item's complete element text.
    virtual QString ToXml() const = 0;
};

// "Address".
class TAddress : public TDispatchItem {
public:
    QString Street;
    QString City;
    QString PostalCode;
    QString ToXml() const override;
};

// "Customer": the insured person.
class TCustomer : public TDispatchItem {
public:
    std::unique_ptr<TAddress> Address;
    QString Code; // insurance number
    QString FullName;
    QDate BirthDate;
    QDate FreedFrom;
    QDate FreedUntil;
    quint8 Status = 0;
    quint8 RegionalStatus = 0;
    QString ToXml() const override;
    // Throws the first broken rule for a document of the act type.
    static void Validate(const TCustomer* customer, int actType);
};

// "Doctor".
class TDoctor : public TDispatchItem {
public:
    std::unique_ptr<TDispatchItem> Item; // written first; the program passes none
    QString Code;                        // LANR
    QString WorkingPlaceNumber;          // BSNR
    QString FullName;
    QString ToXml() const override;
    static void Validate(const TDoctor* doctor);
};

// "Options": flags of the prescription form, by bit.
class TOptions : public TDispatchItem {
public:
    enum Flag : quint16 {
        Freed = 1 << 0,
        FollowUp = 1 << 1,
        Bvg = 1 << 2,
        Accident = 1 << 3,
        Unusual = 1 << 4,
        GroupTherapy = 1 << 5,
        HomeVisit = 1 << 6,
        TherapyReport = 1 << 7,
        Continuation = 1 << 8,
        PreCheck = 1 << 9,
        Splint = 1 << 10,
        Consulting = 1 << 11,
        MedicalExam = 1 << 12,
    };
    quint16 Flags = 0;
    QString ToXml() const override;
};

// "Therapy": one visit.
class TTherapy : public TDispatchItem {
public:
    QDateTime Start;
    QString Therapist;
    QString ToXml() const override;
};

// "PrescriptionItem": one remedy position with its visits.
class TPrescriptionItem : public TDispatchItem {
public:
    std::vector<std::unique_ptr<TTherapy>> Therapies;
    int ItemType = 0;
    QString RemedyType;
    QString RemedyPosition;
    int NumberOfTherapies = 0;
    int MinTherapiesPerWeek = 0;
    int MaxTherapiesPerWeek = 0; // only checked, never written
    Money Amount;
    void AddTherapy(std::unique_ptr<TTherapy> therapy);
    QString ToXml() const override;
    static void Validate(const TPrescriptionItem* item);
};

// "Praxis": the provider.
class TPraxis : public TDispatchItem {
public:
    QString Id;
    quint8 Profession = 0;
    quint8 Region = 0;
    QString IK;
    std::unique_ptr<TAddress> Address;
    QString ToXml() const override;
};

// The document of one prescription.
class TVOGenerator {
public:
    // No "ActType" element is written for this act type.
    static constexpr qint16 kNoActType = 999;

    qint16 ActType = kNoActType;
    QString Application;
    std::unique_ptr<TCustomer> Customer;
    QString DiseaseClassification;
    QString Diagnosis;
    QString BodyPart;
    std::unique_ptr<TDoctor> Doctor;
    QString HealthInsurance; // the insurer's IK
    std::unique_ptr<TDispatchItem> SelfCreatedInsurer;
    QDate LatestBeginningAt;
    QDate ValidFrom;
    QDate ValidTo;
    std::unique_ptr<TOptions> Options;
    Money Price;
    QString Reference;
    QDate SubscribedAt; // the issue date
    QString Version;
    std::unique_ptr<TPraxis> Praxis;
    std::vector<std::unique_ptr<TPrescriptionItem>> PrescriptionItems;
    std::vector<std::unique_ptr<TDispatchItem>> ICD10s;

    void AddPrescriptionItem(std::unique_ptr<TPrescriptionItem> item);
    // Throws DataError with the first broken rule.
    void Validate() const;
    // Validates, then the whole text with its declaration.
    QString GetXml();
};

// The factory of documents and their parts.
class TVOXml {
public:
    // Act type 13; throws "Keine gültige Rehasport-Position: " for another position.
    std::unique_ptr<TVOGenerator> CreateRehasportVO(const QString& position, int numberOfTherapies,
                                                    const QList<QDateTime>& visits, const QDate& validFrom,
                                                    const QDate& validTo, const QDate& issued) const;
    // Act type 14; throws "Keine gültige Funktionstraining-Position: " for another position.
    std::unique_ptr<TVOGenerator> CreateFunktionstrainingVO(const QString& position, int numberOfTherapies,
                                                            const QList<QDateTime>& visits, const QDate& validFrom,
                                                            const QDate& validTo, const QDate& issued) const;
    std::unique_ptr<TCustomer> CreateCustomer(const QString& fullName) const;
    std::unique_ptr<TCustomer> CreateCustomer(const QString& fullName, std::unique_ptr<TAddress> address) const;
    // A regional status of 0 becomes 8.
    std::unique_ptr<TCustomer> CreateCustomer(const QString& fullName, const QString& code, const QDate& birthDate,
                                              quint8 status, quint8 regionalStatus,
                                              std::unique_ptr<TAddress> address) const;
    std::unique_ptr<TAddress> CreateAddress(const QString& street, const QString& city,
                                            const QString& postalCode) const;
    std::unique_ptr<TDoctor> CreateDoctor(const QString& code, const QString& workingPlaceNumber,
                                          const QString& fullName, std::unique_ptr<TDispatchItem> item) const;
    std::unique_ptr<TPraxis> CreatePraxis(const QString& ik, quint8 region, quint8 profession, const QString& id,
                                          std::unique_ptr<TAddress> address) const;
};

// The program's factory: it keeps no state, so one constant serves every caller.
inline constexpr TVOXml VOXml{};
