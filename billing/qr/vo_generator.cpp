/*
 * Turns the data of one prescription into the XML text of its QR code. The TVOXml factories build
 * the document and its parts, the caller fills in what they leave open, and GetXml validates the
 * whole before it writes. Each part's ToXml uses a writer of its own and returns a finished
 * element, which the parent appends unchanged. A document fresh from a factory does not pass
 * validation yet: application, reference, customer, insurer and praxis must be set first.
 */
#include "billing/qr/vo_generator.h"

#include <QStringList>

#include "data/core/db_error.h"

namespace {

// Writes the elements of one text: each writer keeps its own stack of open elements, so that
// documents never share one.
class ActElementWriter {
public:
    // Names go into the text unescaped, so they must be valid element names. Each open needs its
    // close, or the text ends with an unclosed element.
    void open(const QString& name)
    {
        m_text += u'<' + name + u'>';
        m_open.push_back(name);
    }
    // Closes the innermost open element; one must be open, since takeLast needs a non-empty list.
    void close() { m_text += QStringLiteral("</") + m_open.takeLast() + u'>'; }

    // An empty value still writes its element, as in <City></City>; textUnlessBlank is the variant
    // that leaves it out.
    void text(const QString& name, const QString& value) { element(name, escaped(value)); }
    void textUnlessBlank(const QString& name, const QString& value)
    {
        // Trimming serves the test only; the value is written with its outer blanks.
        if (!value.trimmed().isEmpty())
            text(name, value);
    }
    void integer(const QString& name, qint64 value) { element(name, QString::number(value)); }
    void boolean(const QString& name, bool value)
    {
        element(name, value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // The shortest form of the exact amount: 12.5, 152.4, 0.
    void decimal(const QString& name, Money value)
    {
        // Zeros go first, then a point left bare: "12.50" gives "12.5", "100.00" gives "100." and
        // then "100". The loop relies on the decimal point to stop it, as a plain "100" would
        // shrink to "1".
        QString digits = value.toDecimalText();
        while (digits.endsWith(u'0'))
            digits.chop(1);
        if (digits.endsWith(u'.'))
            digits.chop(1);
        element(name, digits);
    }
    void date(const QString& name, const QDate& value)
    {
        // An invalid date leaves the element out instead of writing it empty.
        if (value.isValid())
            element(name, value.toString(QStringLiteral("yyyy-MM-dd")));
    }
    void dateTime(const QString& name, const QDateTime& value)
    {
        // The time is written as the value holds it, without milliseconds or zone offset.
        if (value.isValid())
            element(name, value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    }
    // A null item writes nothing, so optional parts need no test at the call. The text is already
    // escaped by the item's own writer; escaping it again would turn &lt; into &amp;lt;.
    void item(const TDispatchItem* value)
    {
        if (value)
            m_text += value->ToXml();
    }
    // A template because a vector of pointers to a derived class does not convert to a vector of
    // pointers to TDispatchItem. An empty list writes no enclosing element either.
    template <typename Item> void list(const QString& name, const std::vector<std::unique_ptr<Item>>& items)
    {
        if (items.empty())
            return;
        open(name);
        for (const auto& value : items)
            item(value.get());
        close();
    }
    // Neither escapes nor touches the stack; meant for text that is no element, such as the XML
    // declaration.
    void raw(const QString& text) { m_text += text; }

    const QString& result() const { return m_text; }

private:
    static QString escaped(const QString& value)
    {
        // The ampersand must go first, or it would hit the entities made by the later steps: "a<b"
        // would end as "a&amp;lt;b". Quotes stay as they are, since values appear only as element
        // content, never in attributes.
        QString out = value;
        out.replace(u'&', QStringLiteral("&amp;"));
        out.replace(u'<', QStringLiteral("&lt;"));
        out.replace(u'>', QStringLiteral("&gt;"));
        return out;
    }
    void element(const QString& name, const QString& content)
    {
        // Expects content that is already escaped, and leaves the stack alone because the element
        // is closed at once.
        m_text += u'<' + name + u'>' + content + QStringLiteral("</") + name + u'>';
    }

    QString m_text;
    QStringList m_open;
};

// Ends validation at the first broken rule. The texts hold umlauts and are read as UTF-8; noreturn
// tells the compiler that code after a null check runs only with a valid pointer.
[[noreturn]] void brokenRule(const char* text)
{
    throw DataError(QString::fromUtf8(text));
}

// Decides whether doctor, insurance number, birth date and insurer IK are required. kNoActType
// (999) is neither statutory nor private, so such a document skips the rules of both groups.
bool isStatutoryAct(int actType)
{
    return actType >= 11 && actType <= 19;
}

// 26 to 28 do not count as private, hence the separate test for 29.
bool isPrivateAct(int actType)
{
    return (actType >= 21 && actType <= 25) || actType == 29;
}

// Act types whose forms carry no indication.
bool needsNoIndication(int actType)
{
    return actType == 13 || actType == 14 || actType == 23 || actType == 24 || actType == 29;
}

// Positions are compared as whole strings, so "604503" is found but "604505" or a value with a
// blank is not.
const QStringList kRehasportPositions = {QStringLiteral("604503"), QStringLiteral("604504"), QStringLiteral("604507"),
                                         QStringLiteral("604508"), QStringLiteral("604509"), QStringLiteral("604510"),
                                         QStringLiteral("604511"), QStringLiteral("604512"), QStringLiteral("604513")};
const QStringList kFunktionstrainingPositions = {QStringLiteral("704505"), QStringLiteral("704506")};

// Common part of both factory methods: a document with one prescription item and the group therapy
// flag. The position must have been checked by the caller. The three dates are taken over
// unchecked; an invalid one merely leaves its element out.
std::unique_ptr<TVOGenerator> createActDocument(qint16 actType, const QString& remedyType, const QString& position,
                                                int numberOfTherapies, const QList<QDateTime>& visits,
                                                const QDate& validFrom, const QDate& validTo, const QDate& issued)
{
    auto generator = std::make_unique<TVOGenerator>();
    generator->ActType = actType;
    generator->SubscribedAt = issued;
    generator->ValidFrom = validFrom;
    generator->ValidTo = validTo;
    generator->Options = std::make_unique<TOptions>();
    generator->Options->Flags = TOptions::GroupTherapy;
    auto item = std::make_unique<TPrescriptionItem>();
    item->ItemType = 201;
    item->RemedyType = remedyType;
    item->RemedyPosition = position;
    item->NumberOfTherapies = numberOfTherapies;
    // Equal bounds satisfy the check in TPrescriptionItem::Validate, and a minimum above 0 makes
    // ToXml write the weekly number.
    item->MinTherapiesPerWeek = 1;
    item->MaxTherapiesPerWeek = 1;
    // Visits keep the order of the list, and their count is not compared with numberOfTherapies.
    // No therapist is set, so that element is left out.
    for (const QDateTime& visit : visits) {
        auto therapy = std::make_unique<TTherapy>();
        therapy->Start = visit;
        item->AddTherapy(std::move(therapy));
    }
    generator->AddPrescriptionItem(std::move(item));
    return generator;
}

} // namespace

// All three elements are written even when their values are empty.
QString TAddress::ToXml() const
{
    ActElementWriter w;
    w.open(QStringLiteral("Address"));
    w.text(QStringLiteral("Street"), Street);
    w.text(QStringLiteral("City"), City);
    w.text(QStringLiteral("PostalCode"), PostalCode);
    w.close();
    return w.result();
}

QString TCustomer::ToXml() const
{
    ActElementWriter w;
    w.open(QStringLiteral("Customer"));
    w.item(Address.get());
    w.textUnlessBlank(QStringLiteral("Code"), Code);
    w.text(QStringLiteral("FullName"), FullName);
    w.date(QStringLiteral("BirthDate"), BirthDate);
    // 0 means "not given" for both status fields and writes no element. Customers from
    // CreateCustomer do carry a regional status, because 0 is replaced there.
    if (Status != 0)
        w.integer(QStringLiteral("Status"), Status);
    if (RegionalStatus != 0)
        w.integer(QStringLiteral("RegionalStatus"), RegionalStatus);
    w.date(QStringLiteral("FreedFrom"), FreedFrom);
    w.date(QStringLiteral("FreedUntil"), FreedUntil);
    w.close();
    return w.result();
}

// Static and called with a pointer, so that a missing customer is reported as a broken rule like
// the others. Which checks follow depends on the act type.
void TCustomer::Validate(const TCustomer* customer, int actType)
{
    if (!customer)
        brokenRule("Kein Patient angegeben");
    // At least three characters after trimming: "Abc" passes, "Ab" does not.
    if (customer->FullName.trimmed().size() <= 2)
        brokenRule("Patientenname zu kurz");
    if (isStatutoryAct(actType)) {
        if (customer->Code.trimmed().size() < 6)
            brokenRule("KV-Nummer des Patienten nicht korrekt oder unvollständig");
        if (!customer->BirthDate.isValid())
            brokenRule("Geburtsdatum des Patienten nicht angegeben");
    }
    // Only the presence of the address is required; its fields are not looked at.
    if (isPrivateAct(actType) && !customer->Address)
        brokenRule("Addresse für Privatpatient nicht angegeben");
}

QString TDoctor::ToXml() const
{
    ActElementWriter w;
    w.open(QStringLiteral("Doctor"));
    // A null item is skipped, so the element then begins with "Code".
    w.item(Item.get());
    w.text(QStringLiteral("Code"), Code);
    w.text(QStringLiteral("WorkingPlaceNumber"), WorkingPlaceNumber);
    w.textUnlessBlank(QStringLiteral("FullName"), FullName);
    w.close();
    return w.result();
}

// Called for statutory act types only; other documents may go without a doctor, and GetXml then
// writes no "Doctor" element.
void TDoctor::Validate(const TDoctor* doctor)
{
    if (!doctor)
        brokenRule("Kein Arzt zugewiesen");
    if (doctor->WorkingPlaceNumber.trimmed().size() != 9)
        brokenRule("Betriebsstättennummer muss 9-stellig sein");
    if (doctor->Code.trimmed().isEmpty())
        brokenRule("Keine Arztnummer angegeben");
}

QString TOptions::ToXml() const
{
    // The order here is the order of the output and differs from the bit order: FollowUp is bit 1
    // but comes fourth. Each option is written, set or not: Flags = 32 gives "true" for
    // GroupTherapy and "false" for the other twelve.
    static const struct {
        const char16_t* name;
        quint16 flag;
    } written[] = {{u"Freed", Freed},
                   {u"Bvg", Bvg},
                   {u"Accident", Accident},
                   {u"FollowUp", FollowUp},
                   {u"Unusual", Unusual},
                   {u"GroupTherapy", GroupTherapy},
                   {u"HomeVisit", HomeVisit},
                   {u"TherapyReport", TherapyReport},
                   {u"Continuation", Continuation},
                   {u"PreCheck", PreCheck},
                   {u"Splint", Splint},
                   {u"Consulting", Consulting},
                   {u"MedicalExam", MedicalExam}};
    ActElementWriter w;
    w.open(QStringLiteral("Options"));
    for (const auto& option : written)
        w.boolean(QString::fromUtf16(option.name), (Flags & option.flag) != 0);
    w.close();
    return w.result();
}

QString TTherapy::ToXml() const
{
    ActElementWriter w;
    w.open(QStringLiteral("Therapy"));
    w.dateTime(QStringLiteral("Start"), Start);
    w.textUnlessBlank(QStringLiteral("Therapist"), Therapist);
    w.close();
    return w.result();
}

// Takes ownership; the order of the calls is the order in the text.
void TPrescriptionItem::AddTherapy(std::unique_ptr<TTherapy> therapy)
{
    Therapies.push_back(std::move(therapy));
}

QString TPrescriptionItem::ToXml() const
{
    ActElementWriter w;
    w.open(QStringLiteral("PrescriptionItem"));
    w.integer(QStringLiteral("PrescriptionItemType"), ItemType);
    w.text(QStringLiteral("RemedyType"), RemedyType);
    w.text(QStringLiteral("RemedyPosition"), RemedyPosition);
    w.integer(QStringLiteral("NumberOfTherapies"), NumberOfTherapies);
    // The minimum alone supplies the weekly number; 0 leaves the element out.
    if (MinTherapiesPerWeek > 0)
        w.integer(QStringLiteral("NumberOfTherapiesPerWeek"), MinTherapiesPerWeek);
    // An amount that was never set is left out, unlike the document's Price, which is always
    // written.
    if (Amount > Money())
        w.decimal(QStringLiteral("Amount"), Amount);
    w.list(QStringLiteral("Therapies"), Therapies);
    w.close();
    return w.result();
}

void TPrescriptionItem::Validate(const TPrescriptionItem* item)
{
    if (!item)
        brokenRule("Keine Verordnungsposition angegeben");
    if (item->RemedyPosition.trimmed().isEmpty())
        brokenRule("Heilmittelposition fehlt");
    // Equal values pass, so an item with both left at 0 is accepted.
    if (item->MaxTherapiesPerWeek < item->MinTherapiesPerWeek)
        brokenRule("Minimale wöchentliche Sitzungsanzahl größer als maximale wöchentliche Sitzungsanzahl");
}

QString TPraxis::ToXml() const
{
    ActElementWriter w;
    w.open(QStringLiteral("Praxis"));
    w.textUnlessBlank(QStringLiteral("Id"), Id);
    // Written even when empty, but TVOGenerator::Validate has already refused a blank IK by the
    // time GetXml gets here.
    w.text(QStringLiteral("IK"), IK);
    w.integer(QStringLiteral("Profession"), Profession);
    // One-digit regions keep the leading zero of their code ("07"); 0 stays "0".
    w.text(QStringLiteral("Region"),
           Region > 0 && Region < 10 ? QStringLiteral("0%1").arg(Region) : QString::number(Region));
    w.item(Address.get());
    w.close();
    return w.result();
}

void TVOGenerator::AddPrescriptionItem(std::unique_ptr<TPrescriptionItem> item)
{
    PrescriptionItems.push_back(std::move(item));
}

// The order of the checks decides which message the user sees when several rules are broken.
// Nothing is changed, so it can be called again after a correction.
void TVOGenerator::Validate() const
{
    if (Application.trimmed().isEmpty())
        brokenRule("Anwendung nicht angegeben");
    if (Reference.trimmed().isEmpty())
        brokenRule("Referenz nicht angegeben");
    if (!Praxis || Praxis->IK.trimmed().isEmpty())
        brokenRule("Praxisinformationen unvollständig");
    TCustomer::Validate(Customer.get(), ActType);
    // Exactly one of insurer IK and self-created insurer must be given: the first test refuses
    // both, the second refuses neither.
    const bool insurerIk = !HealthInsurance.trimmed().isEmpty();
    if (insurerIk && SelfCreatedInsurer)
        brokenRule("Entweder öffentliche Krankenkassen-IK oder selbst erstellte angeben. Beides nicht möglich");
    if (!insurerIk && !SelfCreatedInsurer)
        brokenRule("Entweder öffentliche Krankenkassen-IK oder selbst erstellte angeben");
    if (isStatutoryAct(ActType)) {
        TDoctor::Validate(Doctor.get());
        // Reached with a self-created insurer alone, which statutory acts do not accept.
        if (!insurerIk)
            brokenRule("Keine Krankenkassen-IK angegeben");
        // Types 16 to 18 may lack an indication if issued up to and including the cut-off day.
        // Without a valid issue date the form counts as newer and needs one.
        const bool olderForm =
            ActType >= 16 && ActType <= 18 && SubscribedAt.isValid() && SubscribedAt <= QDate(2017, 7, 1);
        if (!needsNoIndication(ActType) && DiseaseClassification.trimmed().isEmpty() && !olderForm)
            brokenRule("Keine Indikation angegeben");
    }
    if (PrescriptionItems.empty())
        brokenRule("Keine Verordnungspositionen angegeben");
    for (const auto& item : PrescriptionItems)
        TPrescriptionItem::Validate(item.get());
}

// Validation comes first, so a broken rule throws before any text exists.
QString TVOGenerator::GetXml()
{
    Validate();
    // Without this object the "Options" element would be missing; the default one writes every
    // option as "false". It stays in the document afterwards, which is why the method is not
    // const.
    if (!Options)
        Options = std::make_unique<TOptions>();
    ActElementWriter w;
    w.raw(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    w.open(QStringLiteral("Act"));
    if (ActType != kNoActType)
        w.integer(QStringLiteral("ActType"), ActType);
    w.item(Options.get());
    w.date(QStringLiteral("SubscribedAt"), SubscribedAt);
    w.date(QStringLiteral("LatestBeginningAt"), LatestBeginningAt);
    w.date(QStringLiteral("ValidFrom"), ValidFrom);
    w.date(QStringLiteral("ValidTo"), ValidTo);
    // The same trimmed test as in Validate, so the other branch is sure to have a self-created
    // insurer.
    if (!HealthInsurance.trimmed().isEmpty())
        w.text(QStringLiteral("HealthInsurance"), HealthInsurance);
    else
        w.item(SelfCreatedInsurer.get());
    w.textUnlessBlank(QStringLiteral("DiseaseClassification"), DiseaseClassification);
    w.textUnlessBlank(QStringLiteral("Diagnosis"), Diagnosis);
    w.textUnlessBlank(QStringLiteral("BodyPart"), BodyPart);
    w.item(Customer.get());
    w.item(Doctor.get());
    w.list(QStringLiteral("ICD10s"), ICD10s);
    w.list(QStringLiteral("PrescriptionItems"), PrescriptionItems);
    // Always written, a zero price as "0".
    w.decimal(QStringLiteral("Price"), Price);
    w.textUnlessBlank(QStringLiteral("Version"), Version);
    w.textUnlessBlank(QStringLiteral("Application"), Application);
    w.text(QStringLiteral("Reference"), Reference);
    w.item(Praxis.get());
    w.close();
    return w.result();
}

// An unknown position throws before anything is built. The caller owns the returned document and
// completes it before GetXml.
std::unique_ptr<TVOGenerator> TVOXml::CreateRehasportVO(const QString& position, int numberOfTherapies,
                                                        const QList<QDateTime>& visits, const QDate& validFrom,
                                                        const QDate& validTo, const QDate& issued) const
{
    if (!kRehasportPositions.contains(position))
        throw DataError(QStringLiteral("Keine gültige Rehasport-Position: ") + position);
    return createActDocument(13, QStringLiteral("RS"), position, numberOfTherapies, visits, validFrom, validTo, issued);
}

// Works like CreateRehasportVO with its own position list, act type and remedy type.
std::unique_ptr<TVOGenerator> TVOXml::CreateFunktionstrainingVO(const QString& position, int numberOfTherapies,
                                                                const QList<QDateTime>& visits, const QDate& validFrom,
                                                                const QDate& validTo, const QDate& issued) const
{
    if (!kFunktionstrainingPositions.contains(position))
        throw DataError(QStringLiteral("Keine gültige Funktionstraining-Position: ") + position);
    return createActDocument(14, QStringLiteral("FT"), position, numberOfTherapies, visits, validFrom, validTo, issued);
}

// The shorter overloads pass on to the longest one, so defaults are set in one place.
std::unique_ptr<TCustomer> TVOXml::CreateCustomer(const QString& fullName) const
{
    return CreateCustomer(fullName, nullptr);
}

// The result has no insurance number or birth date. With an address that is enough for a private
// act, but a statutory one would be refused by TCustomer::Validate.
std::unique_ptr<TCustomer> TVOXml::CreateCustomer(const QString& fullName, std::unique_ptr<TAddress> address) const
{
    return CreateCustomer(fullName, {}, {}, 0, 0, std::move(address));
}

// Status and regional status have the same type, so the compiler will not notice swapped
// arguments. The address may be null and passes to the customer.
std::unique_ptr<TCustomer> TVOXml::CreateCustomer(const QString& fullName, const QString& code, const QDate& birthDate,
                                                  quint8 status, quint8 regionalStatus,
                                                  std::unique_ptr<TAddress> address) const
{
    auto customer = std::make_unique<TCustomer>();
    customer->FullName = fullName;
    customer->Code = code;
    customer->BirthDate = birthDate;
    customer->Status = status;
    customer->RegionalStatus = regionalStatus == 0 ? 8 : regionalStatus;
    customer->Address = std::move(address);
    return customer;
}

// Three strings in a row: the city comes before the postal code, here as in the output.
std::unique_ptr<TAddress> TVOXml::CreateAddress(const QString& street, const QString& city,
                                                const QString& postalCode) const
{
    auto address = std::make_unique<TAddress>();
    address->Street = street;
    address->City = city;
    address->PostalCode = postalCode;
    return address;
}

// The item may be null; ToXml then leaves it out. Lengths are checked later, in TDoctor::Validate.
std::unique_ptr<TDoctor> TVOXml::CreateDoctor(const QString& code, const QString& workingPlaceNumber,
                                              const QString& fullName, std::unique_ptr<TDispatchItem> item) const
{
    auto doctor = std::make_unique<TDoctor>();
    doctor->Code = code;
    doctor->WorkingPlaceNumber = workingPlaceNumber;
    doctor->FullName = fullName;
    doctor->Item = std::move(item);
    return doctor;
}

// Region comes before profession, both of one type, so a swap would compile unnoticed. A blank IK
// is accepted here and refused only by TVOGenerator::Validate.
std::unique_ptr<TPraxis> TVOXml::CreatePraxis(const QString& ik, quint8 region, quint8 profession, const QString& id,
                                              std::unique_ptr<TAddress> address) const
{
    auto praxis = std::make_unique<TPraxis>();
    praxis->IK = ik;
    praxis->Region = region;
    praxis->Profession = profession;
    praxis->Id = id;
    praxis->Address = std::move(address);
    return praxis;
}
