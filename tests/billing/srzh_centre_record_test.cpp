// What the SRZH centre's database receives of a case: every value of the five tables, one
// transaction per case on the centre connection, and nothing for a case that does not go through.
#include <QByteArray>

#include <gtest/gtest.h>
#include <vector>

#include "billing/run/srzh/record/srzh_centre_record.h"
#include "data/core/db_error.h"
#include "srzh_centre_fixture.h"
#include "support/qstring_print.h"

namespace {

SrzhCentreCase SampleCase(const QString& belegnummer)
{
    SrzhCentreCase c;
    c.belegnummer = belegnummer;
    c.belegnummerdruck = S("2600000110RR00000001001");
    c.name = S("Müller");
    c.vorname = S("Anna");
    c.plz = S("50667");
    c.ort = S("Köln");
    c.strasse = S("Domstraße 1");
    c.geburtsdatum = D("1950-02-03");
    c.versnr = S("A123456789");
    // 1900-01-01 means "no date": the first test expects NULL in this column, and likewise for the
    // two blanks in genehmigungskennzeichen below.
    c.verschreibungsdatum = D("1900-01-01");
    c.genehmigungsdatum = D("2024-01-15");
    c.genehmigungskennzeichen = S("  ");
    c.betriebsstaettennummer = S("123456700");
    c.lebenslangearztnummer = S("123456701");
    c.kassenik = S("101234567");
    c.abrechnungscode = S("61");
    // The sum of the two visits below, 850 + 851 cents, which the centre shows as 17.01. The
    // visits differ by a cent, so a price taken from the wrong visit is noticed.
    c.bruttogesamt = Money::fromCents(1701);
    c.status = S("10001");
    c.verordnungsart = 2;
    c.bundesland = S("1");
    c.ideinlieferungsart = 3;
    c.idabrechnungsart = 2;
    c.positionsnummer = S("604503");
    c.bezeichnung = SrzhPositionName(c.positionsnummer);
    // The flag of a visit arrives as eTNB: true as 1, false as 0.
    c.visits = {{D("2024-03-01"), Money::fromCents(850), true}, {D("2024-04-02"), Money::fromCents(851), false}};
    // The array keeps the whole length. A QByteArray made from the bare pointer would end at the
    // \x00, and sizeof also counts the closing zero, hence the minus one.
    static constexpr char document[] = "%PDF-1.4\n\x00\xff bytes";
    c.dokument = QByteArray(document, sizeof document - 1); // with the zero byte inside
    return c;
}

// Writes one case and reads it back table by table. The texts come partly through the test's own
// connection and partly through the server's query function, so both sides have to agree on the
// encoding.
TEST_F(SrzhCentre, WritesEveryValueOfACaseInOneTransaction)
{
    openCentre();
    // The customer number begins with a blank that has to arrive untrimmed, as the row read back
    // below shows.
    const qint64 transfer = InsertSrzhTransfer(m_connection, S("260000011"), S(" K1001"));
    ASSERT_GT(transfer, 0);
    EXPECT_EQ(s_server->query(S("SELECT CONCAT_WS('|', ik, srzh_abrechnungsnummer) FROM abrechnung_transfernummer "
                                "WHERE id=%1")
                                  .arg(transfer),
                              S("srzh")),
              S("260000011| K1001"));

    // The counter is static and keeps running, so only the difference belongs to this case. The
    // upper limit catches additional round trips to the centre.
    const qint64 before = DbConnection::statementCount();
    ASSERT_TRUE(WriteSrzhCase(m_connection, transfer, SampleCase(S("1001"))));
    EXPECT_LE(DbConnection::statementCount() - before, 6);

    const SqlRows prescription = m_connection.select(S("SELECT * FROM abrechnung_verordnung WHERE belegnummer='1001'"));
    ASSERT_EQ(prescription.rows.size(), 1u);
    // An empty QVariant stands for NULL. SampleCase sets no laenderkz, verordnungstyp or
    // verordnungsmuster; their values come from the program's side.
    const std::pair<const char*, QVariant> expected[] = {
        {"id_transfernummer", transfer},
        {"belegnummerdruck", S("2600000110RR00000001001")},
        {"name", S("Müller")},
        {"vorname", S("Anna")},
        {"plz", S("50667")},
        {"ort", S("Köln")},
        {"strasse", S("Domstraße 1")},
        {"geburtsdatum", D("1950-02-03")},
        {"versnr", S("A123456789")},
        {"verschreibungsdatum", QVariant()},
        {"genehmigungsdatum", D("2024-01-15")},
        {"genehmigungskennzeichen", QVariant()},
        {"betriebsstaettennummer", S("123456700")},
        {"lebenslangearztnummer", S("123456701")},
        {"kassenik", S("101234567")},
        {"abrechnungscode", S("61")},
        {"laenderkz", S("D")},
        {"bruttogesamt", S("17.01")},
        {"status", S("10001")},
        {"verordnungstyp", 1},
        {"verordnungsart", 2},
        {"verordnungsmuster", 1},
        {"bundesland", S("1")},
        {"ideinlieferungsart", 3},
        {"idabrechnungsart", 2},
    };
    // NULL is compared on its own, because toString() turns both NULL and an empty text into "".
    // Comparing as text lets one loop serve numbers, dates and strings.
    for (const auto& [column, value] : expected) {
        const QVariant actual = prescription.value(0, QLatin1String(column));
        EXPECT_EQ(actual.isNull(), value.isNull()) << column;
        EXPECT_EQ(actual.toString(), value.toString()) << column;
    }
    const QString id = prescription.value(0, S("id")).toString();
    // One row for the whole case: anzahl is the number of visits, 2, and gesamtpreis their sum,
    // 17.01.
    EXPECT_EQ(s_server->query(S("SELECT CONCAT_WS('|', positionsnummer, gesamtpreis, anzahl, bezeichnung) FROM "
                                "abrechnung_verordnungheilmittel WHERE id_verordnung=%1")
                                  .arg(id),
                              S("srzh")),
              S("604503|17.01|2|Rehabilitationssport"));
    // Ordering by id also checks that the visits are stored in the order of the case. The column
    // has ten decimals, so 850 cents read 8.5000000000.
    EXPECT_EQ(s_server->query(S("SELECT GROUP_CONCAT(CONCAT_WS('|', behandlungsdatum, einzelpreis, eTNB) ORDER BY "
                                "t.id SEPARATOR ';') FROM abrechnung_verordnungtermine t JOIN "
                                "abrechnung_verordnungheilmittel h ON h.id=t.id_heilmittel WHERE h.id_verordnung=%1")
                                  .arg(id),
                              S("srzh")),
              S("2024-03-01|8.5000000000|1;2024-04-02|8.5100000000|0"));
    // Read through the connection and not as query text, so that the bytes can be compared whole,
    // beyond the zero byte.
    const SqlRows document = m_connection.select(
        S("SELECT dokument, lfd_dokNr FROM abrechnung_verordnungdokument WHERE id_verordnung=?"), {id});
    ASSERT_EQ(document.rows.size(), 1u);
    EXPECT_EQ(document.value(0, S("dokument")).toByteArray(), SampleCase(S("1")).dokument);
    EXPECT_EQ(document.value(0, S("lfd_dokNr")).toInt(), 1);
}

// Sends three cases under one transfer number: one the centre refuses, one without visits and a
// good one. Only the last may leave rows, which also shows that the connection still works after a
// refusal.
TEST_F(SrzhCentre, ACaseThatFailsOrHasNoVisitsLeavesNothing)
{
    openCentre();
    // DELIMITER is a command of the client program: without it the semicolon inside the trigger
    // body would end the statement too early. The trigger stays for the rest of the suite, but
    // SampleCase has no visit on that date.
    ASSERT_TRUE(s_server->sql(S("DELIMITER //\nCREATE TRIGGER refuse_leap_day BEFORE INSERT ON "
                                "abrechnung_verordnungtermine FOR EACH ROW IF NEW.behandlungsdatum='2024-02-29' THEN "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF//\nDELIMITER ;\n"),
                              S("srzh")))
        << s_server->problem().toStdString();
    const qint64 transfer = InsertSrzhTransfer(m_connection, S("260000011"), S("K1001"));
    SrzhCentreCase refused = SampleCase(S("2001"));
    refused.visits.push_back({D("2024-02-29"), Money::fromCents(850), true});
    EXPECT_THROW((void)WriteSrzhCase(m_connection, transfer, refused), DbError);
    // A transaction left open would take in the next case written on the same connection.
    EXPECT_FALSE(m_connection.inTransaction());
    SrzhCentreCase empty = SampleCase(S("2002"));
    empty.visits.clear();
    // A case without visits is reported by the return value, not by an exception as a refusal of
    // the database is.
    EXPECT_FALSE(WriteSrzhCase(m_connection, transfer, empty));
    EXPECT_TRUE(WriteSrzhCase(m_connection, transfer, SampleCase(S("2003"))));

    const auto count = [](const char* table) {
        return s_server->query(S("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)), S("srzh"));
    };
    EXPECT_EQ(s_server->query(S("SELECT GROUP_CONCAT(belegnummer) FROM abrechnung_verordnung WHERE "
                                "id_transfernummer=%1")
                                  .arg(transfer),
                              S("srzh")),
              S("2003"));
    // Every table holds the rows of the written cases only (this test's and the one before it).
    EXPECT_EQ(count("abrechnung_verordnungheilmittel"), count("abrechnung_verordnung"));
    // One position and one document per case: a refused case that left a row in either table would
    // break the equality.
    EXPECT_EQ(count("abrechnung_verordnungdokument"), count("abrechnung_verordnung"));
    // SampleCase has two visits, so two rows per written case. A visit left over from the refused
    // case would show here.
    EXPECT_EQ(count("abrechnung_verordnungtermine").toInt(), 2 * count("abrechnung_verordnung").toInt());
}

// The process environment without any locale, or with LC_ALL set to `name`; put back at the end.
class LocaleEnvironment {
public:
    // Saves and clears the five variables first and sets LC_ALL afterwards; the other way round
    // the loop would remove it again. A null name leaves the environment without any locale.
    explicit LocaleEnvironment(const char* name)
    {
        for (const char* variable : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"}) {
            m_saved.push_back({variable, qgetenv(variable), qEnvironmentVariableIsSet(variable)});
            qunsetenv(variable);
        }
        if (name)
            qputenv("LC_ALL", name);
    }
    // Goes by the flag and not by the value: a variable that was missing is removed again instead
    // of being set to an empty text.
    ~LocaleEnvironment()
    {
        for (const Saved& saved : m_saved) {
            if (saved.set)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    // qgetenv returns an empty array both for a missing and for an empty variable, so the flag has
    // to keep the two apart.
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> m_saved;
};

// The harness reads what the program wrote, and the program what the harness wrote, as written,
// whatever locale the tests run under (a bare container has none).
TEST_F(SrzhCentre, TheHarnessReadsAndWritesTheCentresTextsWhateverTheLocale)
{
    openCentre();
    const qint64 transfer = InsertSrzhTransfer(m_connection, S("260000011"), S("K1001"));
    ASSERT_TRUE(WriteSrzhCase(m_connection, transfer, SampleCase(S("3001"))));
    const char* const locales[] = {nullptr, "C", "POSIX", "C.UTF-8"};
    // The street the centre holds at the start of a round. Each round first reads what the round
    // before wrote: without a locale it reads "Domstraße 1" and writes "Königsallee ß", then "C"
    // reads that and writes "Königsallee C".
    QString written = S("Domstraße 1");
    for (const char* locale : locales) {
        SCOPED_TRACE(locale ? locale : "no locale");
        // Lives for one round; its destructor restores the variables before the next round sets
        // its own.
        const LocaleEnvironment environment(locale);
        EXPECT_EQ(s_server->query(S("SELECT CONCAT_WS('|', name, ort, strasse) FROM abrechnung_verordnung WHERE "
                                    "belegnummer='3001'"),
                                  S("srzh")),
                  QString(S("Müller|Köln|") + written));
        const QString street = S("Königsallee %1").arg(locale ? QString::fromLatin1(locale) : S("ß"));
        ASSERT_TRUE(s_server->sql(
            S("UPDATE abrechnung_verordnung SET strasse='%1' WHERE belegnummer='3001'").arg(street), S("srzh")))
            << s_server->problem().toStdString();
        // Read through the program's connection, so a text the harness garbled while writing
        // cannot be hidden by the harness garbling it back while reading.
        EXPECT_EQ(
            m_connection.scalar(S("SELECT strasse FROM abrechnung_verordnung WHERE belegnummer='3001'")).toString(),
            street);
        written = street;
    }
}

} // namespace
