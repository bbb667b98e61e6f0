// The prescription document of the QR codes: golden texts checked against a schema written from
// the element order, and the document's rules.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "billing/qr/vo_generator.h"
#include "support/qstring_print.h"
#include "support/raised.h"
#include "support/test_environment.h"
#include "support/text.h"

namespace {

// One visit on the full minute and one with seconds, so that the golden text covers both forms of
// the time.
const QDateTime kActVisit1(QDate(2024, 3, 4), QTime(10, 0));
const QDateTime kActVisit2(QDate(2024, 3, 11), QTime(10, 30, 5));

// A rehabilitation-sport document filled as the QR print fills it.
std::unique_ptr<TVOGenerator> FilledRehasportAct(const QList<QDateTime>& visits = {kActVisit1, kActVisit2})
{
    // The count is taken from the list itself, so the two agree for any visits passed in. With an
    // empty list the document stays valid and reports 0 therapies.
    auto act = VOXml.CreateRehasportVO(S("604503"), static_cast<int>(visits.size()), visits, QDate(2024, 2, 1),
                                       QDate(2024, 12, 31), QDate(2024, 1, 25));
    act->HealthInsurance = S("101234567");
    // The 8 is the regional status. Neither the customer nor the doctor gets an address, which is
    // accepted for this kind of act but not for a private one.
    act->Customer = VOXml.CreateCustomer(S("Müller, Anna"), S("A123456789"), QDate(1960, 5, 17), 1, 8, nullptr);
    act->Doctor = VOXml.CreateDoctor(S("123456789"), S("999999999"), S("-"), nullptr);
    // 1250 cents appear as "12.5" in the document. Version stays unset, so its element is missing
    // here, while the other document sets it.
    act->Price = Money::fromCents(1250);
    act->Praxis = VOXml.CreatePraxis(S("260000011"), 12, 61, {}, VOXml.CreateAddress(S("-"), S("-"), S("-")));
    // GetXml refuses a document whose reference or application is blank, so both are set although
    // no single test is about them.
    act->Reference = S("RR0000000120240614093015");
    act->Application = S("Movanta®");
    return act;
}

// A functional-training document of a customer with an address and no visits.
std::unique_ptr<TVOGenerator> FilledFunktionstrainingAct()
{
    // Zero visits and an empty list, so this golden text covers an item that has no therapies to
    // list.
    auto act =
        VOXml.CreateFunktionstrainingVO(S("704506"), 0, {}, QDate(2024, 4, 1), QDate(2025, 3, 31), QDate(2024, 3, 20));
    act->HealthInsurance = S("107654321");
    // The ampersand and the angle brackets would break the document if they were written
    // unescaped.
    act->Customer = VOXml.CreateCustomer(S("Schmidt & Söhne <Jo>"), S("B987654321"), QDate(1948, 11, 2), 3, 0,
                                         VOXml.CreateAddress(S("Hauptstraße 5"), S("Köln"), S("50667")));
    // The second number begins with 0 and is therefore passed as text; as an integer it would lose
    // a digit.
    act->Doctor = VOXml.CreateDoctor(S("987654321"), S("071234567"), {}, nullptr);
    act->Praxis = VOXml.CreatePraxis(S("260000022"), 7, 62, S("P1"), nullptr);
    act->Version = S("1.0");
    act->Reference = S("RR0000000220240614093015");
    act->Application = S("Movanta®");
    return act;
}

// xmllint's verdict on the text against the schema: empty when it is valid.
QString ActSchemaErrors(const QString& xml)
{
    // The folder and the file in it are removed when the function returns, on either outcome.
    QTemporaryDir folder;
    const QString path = folder.filePath(S("act.xml"));
    QFile file(path);
    // Expectations rather than assertions, since gtest's ASSERT macros need a function that
    // returns void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    // Closing flushes the buffer. Without it xmllint could read an empty or cut-off file.
    file.close();
    QProcess xmllint;
    // xmllint reports schema errors on standard error, while readAll reads standard output by
    // default. Merging the channels brings the reasons into the returned text.
    xmllint.setProcessChannelMode(QProcess::MergedChannels);
    xmllint.start(S("xmllint"),
                  {S("--noout"), S("--schema"), QDir(SourceDir()).filePath(S("tests/billing/golden/act.xsd")), path});
    // The exit code means something only after the process has ended. The expectation also records
    // a failure if xmllint could not be started or takes longer than 30 seconds.
    EXPECT_TRUE(xmllint.waitForFinished(30000));
    return xmllint.exitCode() == 0 ? QString() : QString::fromUtf8(xmllint.readAll());
}

// Between the tags of the element, or null when the text has none.
QString ActElement(const QString& xml, const QString& name)
{
    // The brackets belong to the search, so "Therapies" does not match inside "NumberOfTherapies".
    // The first occurrence wins if an element repeats.
    const qsizetype start = xml.indexOf(u'<' + name + u'>');
    if (start < 0)
        return {};
    // The 2 stands for the angle brackets. In "<Price>12.5</Price>" the tag starts at 0, the
    // content at 0 + 5 + 2 = 7 and the closing tag at 11, which leaves 4 characters.
    const qsizetype content = start + name.size() + 2;
    return xml.mid(content, xml.indexOf(S("</") + name + u'>', content) - content);
}

TEST(ActXml, GoldenTextsFollowTheSchema)
{
    const struct {
        const char* golden;
        std::unique_ptr<TVOGenerator> act;
    } cases[] = {{"act-rehasport.xml", FilledRehasportAct()},
                 {"act-funktionstraining.xml", FilledFunktionstrainingAct()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const QString xml = c.act->GetXml();
        const QString golden = QDir(SourceDir()).filePath(S("tests/billing/golden/") + S(c.golden));
        // With the variable set to 1 the golden file is rewritten first, so the comparison below
        // is bound to succeed. The schema check still judges the new text.
        if (qEnvironmentVariable("MOVANTA_WRITE_GOLDEN") == QLatin1String("1")) {
            // Lives in the inner block so that it is closed and flushed before the same path is
            // opened for reading.
            QFile out(golden);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(xml.toUtf8());
        }
        QFile in(golden);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_EQ(xml, QString::fromUtf8(in.readAll()));
        EXPECT_EQ(ActSchemaErrors(xml), QString());
        // The whole document is one line. A serializer switched to indented output would fail
        // here.
        EXPECT_FALSE(xml.contains(u'\n'));
    }
}

// Amounts drop trailing zeros, so 15240 cents become "152.4" while 705 keep both decimals. A
// region is padded to two digits, but 0 stays "0". Rows whose change does nothing check what the
// sample document already holds.
TEST(ActXml, ValuesAsTheConsumerReadsThem)
{
    const struct {
        const char* what;
        std::function<void(TVOGenerator&)> change;
        const char* element;
        const char* content; // null: the element is left out
    } cases[] = {
        {"price of twelve and a half", [](TVOGenerator&) {}, "Price", "12.5"},
        {"price 0", [](TVOGenerator& a) { a.Price = Money(); }, "Price", "0"},
        {"price 152.40", [](TVOGenerator& a) { a.Price = Money::fromCents(15240); }, "Price", "152.4"},
        {"price 7.05", [](TVOGenerator& a) { a.Price = Money::fromCents(705); }, "Price", "7.05"},
        {"region 7", [](TVOGenerator& a) { a.Praxis->Region = 7; }, "Region", "07"},
        {"region 0", [](TVOGenerator& a) { a.Praxis->Region = 0; }, "Region", "0"},
        {"region 12", [](TVOGenerator&) {}, "Region", "12"},
        {"ampersand", [](TVOGenerator& a) { a.Customer->FullName = S("Meier & Co"); }, "FullName", "Meier &amp; Co"},
        {"no act type", [](TVOGenerator& a) { a.ActType = TVOGenerator::kNoActType; }, "ActType", nullptr},
        {"no version", [](TVOGenerator&) {}, "Version", nullptr},
        {"blank diagnosis", [](TVOGenerator& a) { a.Diagnosis = S("  "); }, "Diagnosis", nullptr},
        {"visit with time", [](TVOGenerator&) {}, "Start", "2024-03-04T10:00:00"},
        {"group therapy only", [](TVOGenerator&) {}, "GroupTherapy", "true"},
        {"per week", [](TVOGenerator&) {}, "NumberOfTherapiesPerWeek", "1"},
        {"item amount", [](TVOGenerator& a) { a.PrescriptionItems[0]->Amount = Money::fromCents(500); }, "Amount", "5"},
        {"no item amount", [](TVOGenerator&) {}, "Amount", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document for each row, because the changes write into it and would otherwise add
        // up.
        auto act = FilledRehasportAct();
        c.change(*act);
        const QString xml = act->GetXml();
        EXPECT_EQ(ActElement(xml, S(c.element)), c.content ? S(c.content) : QString());
        // A null QString compares equal to an empty one, so the line above cannot tell a missing
        // element from an empty one. This check can.
        EXPECT_EQ(ActElement(xml, S(c.element)).isNull(), c.content == nullptr);
        EXPECT_EQ(ActSchemaErrors(xml), QString());
    }
    // Without visits in the billed period the item counts none and lists none.
    const QString empty = FilledRehasportAct({})->GetXml();
    // The count is still written as 0, whereas the list element is left out altogether instead of
    // being written empty.
    EXPECT_EQ(ActElement(empty, S("NumberOfTherapies")), S("0"));
    EXPECT_FALSE(empty.contains(S("<Therapies>")));
    EXPECT_FALSE(empty.contains(S("<Therapy>")));
    EXPECT_EQ(ActSchemaErrors(empty), QString());
}

TEST(ActXml, TheFirstBrokenRuleIsRaised)
{
    // Each row breaks the sample document in one place and names the message expected; an empty
    // text means that nothing is raised. Values made of blanks count as missing, and " Jo " is too
    // short although it has four characters with its blanks.
    const struct {
        std::function<void(TVOGenerator&)> change;
        const char* raised;
    } rules[] = {
        {[](TVOGenerator&) {}, ""},
        {[](TVOGenerator& a) { a.Application = S(" "); }, "Anwendung nicht angegeben"},
        {[](TVOGenerator& a) { a.Reference.clear(); }, "Referenz nicht angegeben"},
        {[](TVOGenerator& a) { a.Praxis.reset(); }, "Praxisinformationen unvollständig"},
        {[](TVOGenerator& a) { a.Praxis->IK = S(" "); }, "Praxisinformationen unvollständig"},
        {[](TVOGenerator& a) { a.Customer.reset(); }, "Kein Patient angegeben"},
        {[](TVOGenerator& a) { a.Customer->FullName = S(" Jo "); }, "Patientenname zu kurz"},
        {[](TVOGenerator& a) { a.Customer->Code = S("12345 "); },
         "KV-Nummer des Patienten nicht korrekt oder unvollständig"},
        {[](TVOGenerator& a) { a.Customer->BirthDate = {}; }, "Geburtsdatum des Patienten nicht angegeben"},
        {[](TVOGenerator& a) { a.SelfCreatedInsurer = VOXml.CreateAddress(S("a"), S("b"), S("c")); },
         "Entweder öffentliche Krankenkassen-IK oder selbst erstellte angeben. Beides nicht möglich"},
        {[](TVOGenerator& a) { a.HealthInsurance.clear(); },
         "Entweder öffentliche Krankenkassen-IK oder selbst erstellte angeben"},
        {[](TVOGenerator& a) {
             // Having only a self-created insurer passes the either-or rule but is still refused,
             // with a message of its own.
             a.HealthInsurance.clear();
             a.SelfCreatedInsurer = VOXml.CreateAddress(S("a"), S("b"), S("c"));
         },
         "Keine Krankenkassen-IK angegeben"},
        {[](TVOGenerator& a) { a.Doctor.reset(); }, "Kein Arzt zugewiesen"},
        {[](TVOGenerator& a) { a.Doctor->WorkingPlaceNumber = S("99999999"); },
         "Betriebsstättennummer muss 9-stellig sein"},
        {[](TVOGenerator& a) { a.Doctor->Code = S(" "); }, "Keine Arztnummer angegeben"},
        {[](TVOGenerator& a) { a.ActType = 15; }, "Keine Indikation angegeben"},
        {[](TVOGenerator& a) {
             // Act type 15 needs an indication. The row before shows the refusal, this one that a
             // disease classification satisfies the rule.
             a.ActType = 15;
             a.DiseaseClassification = S("EX1a");
         },
         ""},
        {[](TVOGenerator& a) {
             a.ActType = 17;
             // The last day on which type 17 passes without an indication; the next row, one day
             // later, is refused.
             a.SubscribedAt = QDate(2017, 7, 1);
         },
         ""},
        {[](TVOGenerator& a) {
             a.ActType = 17;
             a.SubscribedAt = QDate(2017, 7, 2);
         },
         "Keine Indikation angegeben"},
        // Private acts need no doctor but an address.
        {[](TVOGenerator& a) {
             // Doctor and insurance number are both removed, yet the message is about the address.
             // That shows the two rules are skipped for type 23.
             a.ActType = 23;
             a.Doctor.reset();
             a.Customer->Code.clear();
         },
         "Addresse für Privatpatient nicht angegeben"},
        {[](TVOGenerator& a) { a.PrescriptionItems.clear(); }, "Keine Verordnungspositionen angegeben"},
        {[](TVOGenerator& a) { a.PrescriptionItems.push_back(nullptr); }, "Keine Verordnungsposition angegeben"},
        {[](TVOGenerator& a) { a.PrescriptionItems[0]->RemedyPosition = S(" "); }, "Heilmittelposition fehlt"},
        {[](TVOGenerator& a) { a.PrescriptionItems[0]->MaxTherapiesPerWeek = 0; },
         "Minimale wöchentliche Sitzungsanzahl größer als maximale wöchentliche Sitzungsanzahl"},
    };
    int row = 0;
    for (const auto& rule : rules) {
        // Counts from 1 in table order, because the rows have no name that could identify a
        // failure.
        SCOPED_TRACE(++row);
        auto act = FilledRehasportAct();
        rule.change(*act);
        // RaisedText gives an empty text if nothing was thrown, which is what the rows with an
        // empty message compare with.
        EXPECT_EQ(RaisedText([&act] { (void)act->GetXml(); }), S(rule.raised));
    }

    // The position is checked when the document is created, not by GetXml. Each kind refuses the
    // other's numbers: 704505 is fine for functional training and refused for rehabilitation
    // sport.
    const struct {
        bool funktionstraining;
        const char* position;
        const char* raised;
    } positions[] = {
        {false, "604505", "Keine gültige Rehasport-Position: 604505"},
        {false, "704505", "Keine gültige Rehasport-Position: 704505"},
        {false, "604513", ""},
        {true, "604503", "Keine gültige Funktionstraining-Position: 604503"},
        {true, "704505", ""},
    };
    for (const auto& p : positions) {
        SCOPED_TRACE(p.position);
        EXPECT_EQ(RaisedText([&p] {
                      // Both functions share one signature, so a single member pointer can hold
                      // either. Default arguments do not apply through such a pointer, hence all
                      // six are passed.
                      const auto create =
                          p.funktionstraining ? &TVOXml::CreateFunktionstrainingVO : &TVOXml::CreateRehasportVO;
                      (void)(VOXml.*create)(S(p.position), 0, {}, {}, {}, {});
                  }),
                  S(p.raised));
    }
    // Every form of the customer makes an unknown regional status the default 8.
    EXPECT_EQ(VOXml.CreateCustomer(S("Anna"))->RegionalStatus, 8);
    // A known status such as 3 is kept; the default must not replace it.
    EXPECT_EQ(VOXml.CreateCustomer(S("Anna"), S("X"), {}, 1, 3, nullptr)->RegionalStatus, 3);
}

} // namespace
