// The SEPA direct-debit message, IBANs and creditor identifiers.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "data/core/db_error.h"
#include "data/domain/dta_writer.h"
#include "data/domain/iban.h"
#include "data/domain/sepa_check.h"
#include "data/domain/sepa_writer.h"
#include "sepa_test_support.h"
#include "support/qstring_print.h"
#include "support/test_environment.h"
#include "support/text.h"

namespace {

// A writer with both headers, as the export fills them.
void SetHeaders(TZorvDevSepaWriter& writer, const QString& mode = S("CORE"))
{
    // The writer gets its headers through callbacks, so they have to be assigned before
    // BuildDocument is called. The tests do this first, then add the debits.
    writer.onGetTransferHeaderData = [](TZorvDevSepaTransferHeader& header) {
        header.MessageID = S("Movanta2025-03-01-10:00:00:1");
        // The time is 10:00:00.250 at one hour ahead of UTC (3600 seconds), chosen so that a
        // conversion shows: the message must carry 09:00:00.250Z.
        header.CreateDateTime = QDateTime(D("2025-03-01"), QTime(10, 0, 0, 250), QTimeZone(3600));
        header.Zahlungsempfaenger = SepaText(S("Fitness Süd GmbH & Co. KG"));
    };
    // The mode is captured by value, because the callback stays in the writer after this function
    // has returned, when a reference to the argument could dangle.
    writer.onGetPaymentHeaderData = [mode](TZorvDevSepaPaymentHeader& header) {
        header.PmtInfId = S("Movanta-20250301100000");
        header.BtchBookg = true;
        header.ReqdColltnDt = D("2025-03-05");
        // This name is already written in SEPA letters and does not pass through SepaText, unlike
        // the one in the transfer header. The two also differ in length, which lets SepaCheck
        // below find the creditor's name without hitting the other.
        header.Cdtr = S("Fitness Sued GmbH");
        header.CdtrAcct = S("DE89370400440532013000");
        header.PrvtId = S("DE98ZZZ09999999999");
        header.CoreMode = mode;
    };
}

// Takes the bank code and account number apart and lets MakeIban join them, so the messages
// contain IBANs made by the code under test. Mandate, signature date and purpose are the same for
// each debit; tests tell debits apart by id, amount and name.
void AddDebit(TZorvDevSepaWriter& writer, const char* id, qint64 cents, const char* name, const char* blz,
              const char* kto)
{
    // The record is filled through the reference after it has been added, so it must be the
    // writer's own record and not a copy, or the message would lack these values.
    TZorvDevSepaDatensatz& record = writer.AddDatensatz();
    record.EndToEndId = S(id);
    record.Betrag = Money::fromCents(cents);
    record.MndtId = S("KN00000001001");
    record.DtOfSgntr = D("2024-01-15");
    record.DbtrNm = SepaText(S(name));
    record.DbtrIBAN = MakeIban(S(blz), S(kto));
    record.Ustrd = SepaText(S("VERTRAG 0100000001, KOSTEN VON 01.03.25 BIS 31.03.25"));
}

} // namespace

TEST(SepaIban, MakeIbanAndItsCheck)
{
    // A null iban means that no exact result is expected, only that the result is invalid. The
    // second row leaves out the leading zero of the account and must give the same IBAN as the
    // first, since accounts are padded to ten digits.
    const struct {
        const char* blz;
        const char* kto;
        const char* iban;
        bool valid;
    } cases[] = {
        {"37040044", "0532013000", "DE89370400440532013000", true},
        {"37040044", "532013000", "DE89370400440532013000", true},
        {"50010517", "0648489890", "DE12500105170648489890", true},
        {"3704004", "0532013000", nullptr, false}, // a seven-digit bank code gives 21 characters
        {"3704O044", "532013000", nullptr, false}, // letters: "00…", no "DE"
        {"37040044", "53201300X", nullptr, false},
    };
    for (const auto& c : cases) {
        const QString iban = MakeIban(S(c.blz), S(c.kto));
        if (c.iban) {
            EXPECT_EQ(iban, S(c.iban)) << c.blz << " " << c.kto;
        } else if (!iban.startsWith(S("DE"))) {
            // A result for unusable input may keep the "DE" prefix, as long as it fails the check
            // below. Without the prefix it has to begin with "00", so it cannot pass for an IBAN
            // of some country.
            EXPECT_TRUE(iban.startsWith(S("00"))) << iban.toStdString();
        }
        EXPECT_EQ(IsValidIban(iban), c.valid) << iban.toStdString();
    }
    const struct {
        const char* iban;
        bool valid;
    } checks[] = {
        {"DE89370400440532013000", true},       {"DE88370400440532013000", false}, // check digit
        {"DE89370400440532013001", false},      {"de89370400440532013000", false}, // lower case
        {"DE89 3704 0044 0532 0130 00", false}, {"DE8937040044053201300", false},  // 21 characters
        {"GB82WEST12345698765432", true},       {"AT611904300234573201", true},    {"", false}, {"DE", false},
    };
    // The British and Austrian entries show that the check is not limited to German IBANs or to 22
    // characters.
    for (const auto& c : checks)
        EXPECT_EQ(IsValidIban(S(c.iban)), c.valid) << c.iban;

    // Any bank code and account: the test's own mod 97 agrees with the check digits made.
    QRandomGenerator random(50103);
    // The generator has a fixed seed, so the same 500 pairs come up in each run and a failure can
    // be repeated.
    for (int i = 0; i < 500; ++i) {
        // bounded(80000000) yields 0 to 79999999, so the bank code lies between 10000000 and
        // 89999999 and has eight digits without padding.
        const QString blz = QString::number(10000000 + random.bounded(80000000));
        // Accounts run from 1 to 1999999999, that is from one to ten digits, which makes MakeIban
        // pad by varying lengths.
        const QString kto = QString::number(random.bounded(1, 2000000000));
        const QString iban = MakeIban(blz, kto);
        // A correct IBAN leaves 1. For DE89370400440532013000 the rearranged number is
        // 370400440532013000131489, with D as 13 and E as 14. This check shares no code with
        // IsValidIban, so an error common to MakeIban and IsValidIban would still show.
        EXPECT_EQ(IbanRemainder(iban), 1) << iban.toStdString();
        EXPECT_TRUE(IsValidIban(iban)) << iban.toStdString();
    }
}

TEST(SepaIban, CreditorIdentifierAndLettersToInt)
{
    const struct {
        const char* id;
        bool valid;
    } cases[] = {
        {"DE98ZZZ09999999999", true},  {"DE98ZZZ09999999998", false}, // one digit of the national part changed
        {"DE97ZZZ09999999999", false},                                // check digits changed
        {"DE98ABC09999999999", true},                                 // the business code is not checked
        {"DE98ZZZ0999999999", false},                                 // 17 characters
        {"DE98ZZZ0999999999X", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidGlaeubigerId(S(c.id)), c.valid) << c.id;

    // Each letter becomes its place in the alphabet plus the second argument, and the results are
    // written one after another: D is 4 + 9 = 13 and E is 5 + 9 = 14, giving 1314. Lower case
    // counts the same, and no letters give 0.
    EXPECT_EQ(LettersToInt(S("DE"), 9), 1314);
    EXPECT_EQ(LettersToInt(S("de"), 9), 1314);
    EXPECT_EQ(LettersToInt(QString(), 9), 0);
    // Z becomes 26 + 9 = 35, so ten of them make 35353535353535353535, which is above the largest
    // unsigned 64-bit value of about 1.8 * 10^19. The overflow must be reported, not wrapped.
    EXPECT_THROW(LettersToInt(S("ZZZZZZZZZZ"), 9), DataError); // 20 digits exceed 64 bits
}

TEST(SepaText, CharactersAndAmounts)
{
    // The second letter of a converted capital umlaut follows its neighbours: "Öztürk" gives "Oe"
    // and "ÖZTÜRK" gives "OE". Ligatures and thorn keep two capitals even before small letters, as
    // in "OEuvre" and "THordur". Signs without a counterpart become blanks, which are merged and
    // trimmed, so a text of nothing but emoji ends up empty.
    const struct {
        const char* in;
        const char* out;
    } texts[] = {
        {"Müller & Söhne; Straße", "Mueller + Soehne, Strasse"},
        {"ÄÖÜäöü", "AEOEUEaeoeue"},
        {"Anna-Lena O'Neill", "Anna-Lena O'Neill"},
        {"Rene\u0301 Łukasz", "Rene Lukasz"},    // a separate mark composes first
        {"Ærø «Straße» №5", "AEro Strasse No5"}, // other signs: blanks, no runs
        {"😀 🙂", ""},
        {"", ""},
        // Other scripts transliterated, Greek as in modern usage; German letters stay German.
        {"Müller Ελένη", "Mueller Eleni"},
        {"Иван Petrov", "Ivan Petrov"},
        {"Öztürk", "Oeztuerk"},
        {"ÖZTÜRK Über-Ärger", "OEZTUERK Ueber-Aerger"},
        {"Щукин-Ёлкин «Жук»", "Shchukin-Yelkin Zhuk"},
        {"Παπαδοπούλου; 李", "Papadopoulou, li"},
        // Latin letters that no decomposition takes apart keep their place.
        {"Əliyev Rəşad", "Aliyev Rasad"},
        {"Ørsted Đorđević", "Orsted Dordevic"},
        {"Ħal Ġħargħur", "Hal Gharghur"},
        {"Iıdır Ŀlobregat", "Iidir Llobregat"},
        {"Ŋuŋ Œuvre Þórður", "Nun OEuvre THordur"},
        {"ŉ Ǣ ǯ Ə", "'n AE z A"},
        // Typographic apostrophes and primes become the apostrophe banks take.
        {"D’Angelo", "D'Angelo"},
        {"O‘Brien Haʼaretz", "O'Brien Ha'aretz"},
        {"5′ D´Souza", "5' D'Souza"},
        // Format characters inside a word leave nothing: soft hyphen, zero-width space, joiners.
        {"Mül\u00ADler", "Mueller"},
        {"Ab\u200Bcd Ef\u200Cgh Ij\u200Dkl\u2060m", "Abcd Efgh Ijklm"},
        {"\uFEFFAnna", "Anna"},
    };
    for (const auto& c : texts)
        EXPECT_EQ(SepaText(S(c.in)), S(c.out)) << c.in;

    // Amounts are written without trailing zeros, and without a point when no cents remain: 1650
    // cents are "16.5" and 3000 cents are "30". The one-cent row guards the zero directly behind
    // the point.
    const struct {
        qint64 cents;
        const char* text;
    } amounts[] = {{3000, "30"}, {1650, "16.5"}, {1645, "16.45"}, {123456, "1234.56"}, {1, "0.01"}, {0, "0"}};
    for (const auto& c : amounts)
        EXPECT_EQ(SepaAmountText(Money::fromCents(c.cents)), S(c.text)) << c.cents;
}

// Every Latin letter of Latin-1 and Latin Extended-A and -B, and the small letter of each of their
// capitals ("ə" of "Ə"), keeps its place inside a word: in the SEPA set as letters (or the
// apostrophe a glottal stop is written as), in the DTAUS set as letters of its own, so that no name
// reaches the bank with a letter gone or split in two.
TEST(SepaText, EveryLatinLetterKeepsItsPlaceInAWord)
{
    std::vector<char32_t> all;
    for (char32_t c = 0xAA; c <= 0x24F; ++c) {
        // The range also holds characters that are no Latin letters, such as the multiplication
        // and division signs or the micro sign, and the rule tested here is not meant for them.
        if (!QChar::isLetter(c) || QChar::script(c) != QChar::Script_Latin)
            continue;
        all.push_back(c);
        // Some capitals have their small letter outside the range: U+018F lies inside, its small
        // letter U+0259 does not. Without this line such small letters would go untested.
        if (QChar::toLower(c) > 0x24F)
            all.push_back(QChar::toLower(c));
    }
    // Guards against a filter that lets too little through, with which the loop below would pass
    // while checking hardly anything.
    EXPECT_GT(all.size(), 420u);
    for (const char32_t c : all) {
        const QString letter = QString::fromUcs4(&c, 1);
        const std::string what = QString::number(c, 16).toStdString() + " " + letter.toStdString();
        // The letter stands between known letters on both sides, so anything lost, added or split
        // shows up between "Ab" and "cd". For "ä" the result is "Abaecd".
        const QString sepa = SepaText(S("Ab") + letter + S("cd"));
        // Fatal, because cutting out the middle part only makes sense when both ends are intact.
        ASSERT_TRUE(sepa.startsWith(S("Ab")) && sepa.endsWith(S("cd"))) << what << ": " << sepa.toStdString();
        // Two characters are dropped at each end: of the six in "Abaecd", mid(2, 2) leaves "ae".
        const QString sepaLetter = sepa.mid(2, sepa.size() - 4);
        EXPECT_FALSE(sepaLetter.isEmpty()) << what;
        EXPECT_FALSE(sepaLetter.contains(u' ')) << what << ": " << sepa.toStdString();
        // The frame is in capitals here because the DTAUS text comes out in capitals. Trimming
        // keeps blanks at either end of the field from counting.
        const QString dta = DTAText(S("AB") + letter + S("CD"), 27).trimmed();
        ASSERT_TRUE(dta.startsWith(S("AB")) && dta.endsWith(S("CD"))) << what << ": " << dta.toStdString();
        // DTAUS has no apostrophe: a blank takes its place, the letters stay.
        const QString dtaLetter = dta.mid(2, dta.size() - 4);
        EXPECT_FALSE(dtaLetter.isEmpty()) << what;
        EXPECT_EQ(dtaLetter.count(u' '), sepaLetter.count(u'\'')) << what << ": " << dta.toStdString();
    }
    // The same letters, apostrophes and format characters in the DTAUS set.
    const struct {
        const char* in;
        const char* out;
    } dtaus[] = {
        {"Əliyev", "ALIYEV"},
        {"D’Angelo", "D ANGELO"},
        {"Mül\u00ADler Ab\u200Bcd\u200D", "M]LLER ABCD"},
        {"Œuvre Łódź", "OEUVRE LODZ"},
    };
    // The umlaut of "Müller" becomes the single character "]" in this set and is not spelled out
    // as "UE", so the word keeps its length.
    for (const auto& c : dtaus)
        EXPECT_EQ(DTAText(S(c.in), 27).trimmed(), S(c.out)) << c.in;
}

TEST(SepaWriter, MessageHoldsWhatTheSchemaCannotCheck)
{
    TZorvDevSepaWriter writer;
    // Set to a value other than the one a new writer uses. ModesAndEmptyMessage leaves it alone
    // and gets FRST, so RCUR in the message proves that the property is used.
    writer.SepaSeqTp = TZorvDevSepaSeqTp::stRCUR;
    SetHeaders(writer);
    AddDebit(writer, "VG00000001", 1645, "Anna Müller", "37040044", "532013000");
    AddDebit(writer, "VG00000002", 3000, "Bernd Köhler", "50010517", "648489890");
    AddDebit(writer, "VG00000003", 1, "Carla Weiß", "10020030", "1234567");
    const QByteArray xml = writer.BuildDocument();
    // The result can be ignored, since ValidatePain008 records a failure itself. The field checks
    // below still run and help to narrow down what is wrong.
    ValidatePain008(xml);

    const auto elements = ReadElements(xml);
    const QString hdr = S("CstmrDrctDbtInitn/GrpHdr/");
    const QString pmt = S("CstmrDrctDbtInitn/PmtInf/");
    const QString tx = pmt + S("DrctDbtTxInf/");
    // Number and sum appear twice, in the group header and in the payment block. With a single
    // payment block the two levels have to agree.
    EXPECT_EQ(ValuesAt(elements, hdr + S("NbOfTxs")), QStringList{S("3")});
    EXPECT_EQ(ValuesAt(elements, pmt + S("NbOfTxs")), QStringList{S("3")});
    // 1645 + 3000 + 1 cents are 4646 cents. The one-cent debit makes a lost or rounded cent
    // visible in the sum.
    EXPECT_EQ(ValuesAt(elements, hdr + S("CtrlSum")), QStringList{S("46.46")});
    EXPECT_EQ(ValuesAt(elements, pmt + S("CtrlSum")), QStringList{S("46.46")});
    // The header's time in UTC, with its milliseconds.
    EXPECT_EQ(ValuesAt(elements, hdr + S("CreDtTm")), QStringList{S("2025-03-01T09:00:00.250Z")});
    EXPECT_EQ(ValuesAt(elements, hdr + S("InitgPty/Nm")), QStringList{S("Fitness Sued GmbH + Co. KG")});
    EXPECT_EQ(ValuesAt(elements, pmt + S("PmtTpInf/SeqTp")), QStringList{S("RCUR")});
    EXPECT_EQ(ValuesAt(elements, pmt + S("PmtTpInf/LclInstrm/Cd")), QStringList{S("CORE")});
    EXPECT_EQ(ValuesAt(elements, pmt + S("ReqdColltnDt")), QStringList{S("2025-03-05")});
    EXPECT_EQ(ValuesAt(elements, pmt + S("CdtrSchmeId/Id/PrvtId/Othr/Id")), QStringList{S("DE98ZZZ09999999999")});
    // Transactions are numbered from 1 in the order in which the debits were added.
    EXPECT_EQ(ValuesAt(elements, tx + S("PmtId/InstrId")), (QStringList{S("1"), S("2"), S("3")}));
    EXPECT_EQ(ValuesAt(elements, tx + S("PmtId/EndToEndId")),
              (QStringList{S("VG00000001"), S("VG00000002"), S("VG00000003")}));
    EXPECT_EQ(ValuesAt(elements, tx + S("InstdAmt")), (QStringList{S("16.45"), S("30"), S("0.01")}));
    EXPECT_EQ(ValuesAt(elements, tx + S("Dbtr/Nm")),
              (QStringList{S("Anna Mueller"), S("Bernd Koehler"), S("Carla Weiss")}));
    EXPECT_EQ(ValuesAt(elements, tx + S("DrctDbtTx/MndtRltdInf/DtOfSgntr")).size(), 3);
    // No bank identifier is passed in for either side, so both agents carry this placeholder, the
    // creditor's once and the debtors' once per debit.
    EXPECT_EQ(ValuesAt(elements, pmt + S("CdtrAgt/FinInstnId/Othr/Id")), QStringList{S("NOTPROVIDED")});
    EXPECT_EQ(ValuesAt(elements, tx + S("DbtrAgt/FinInstnId/Othr/Id")).count(S("NOTPROVIDED")), 3);
    QStringList ibans = ValuesAt(elements, tx + S("DbtrAcct/Id/IBAN"));
    ibans += ValuesAt(elements, pmt + S("CdtrAcct/Id/IBAN"));
    // Three debtors and one creditor. The count also keeps the loop below from passing on an empty
    // list.
    EXPECT_EQ(ibans.size(), 4);
    for (const QString& iban : ibans)
        EXPECT_EQ(IbanRemainder(iban), 1) << iban.toStdString();
    // The part behind the point may have two digits at most; for "30" that part is empty and
    // passes. The sum is included, as it goes through its own formatting.
    for (const QString& amount : ValuesAt(elements, tx + S("InstdAmt")) + ValuesAt(elements, hdr + S("CtrlSum")))
        EXPECT_LE(amount.section(u'.', 1).size(), 2) << amount.toStdString();
    // The default namespace is declared once, on the root.
    EXPECT_EQ(QString::fromUtf8(xml).count(S("xmlns=")), 1);
}

TEST(SepaWriter, ModesAndEmptyMessage)
{
    // Small letters are accepted but written in capitals. A mode outside CORE and COR1 has to stop
    // the build.
    const struct {
        const char* mode;
        const char* written; // nullptr: the build fails
    } modes[] = {{"CORE", "CORE"}, {"core", "CORE"}, {"COR1", "COR1"}, {"B2B", nullptr}, {"", nullptr}};
    for (const auto& c : modes) {
        TZorvDevSepaWriter writer;
        SetHeaders(writer, S(c.mode));
        AddDebit(writer, "VG00000001", 1645, "Anna Müller", "37040044", "532013000");
        if (!c.written) {
            // The exception is caught by hand, not with EXPECT_THROW, because its text is compared
            // as well.
            try {
                (void)writer.BuildDocument();
                // Reached only when no exception came. The failure is not fatal, so the remaining
                // modes are still tried.
                ADD_FAILURE() << c.mode << " was accepted";
            } catch (const DataError& e) {
                EXPECT_EQ(e.message(), S("Falscher CORE Mode - CORE und COR1 zulässig"));
            }
            continue;
        }
        const QByteArray xml = writer.BuildDocument();
        EXPECT_EQ(ValuesAt(ReadElements(xml), S("CstmrDrctDbtInitn/PmtInf/PmtTpInf/LclInstrm/Cd")),
                  QStringList{S(c.written)});
        // No sequence type was set on this writer, so the message shows the default.
        EXPECT_EQ(ValuesAt(ReadElements(xml), S("CstmrDrctDbtInitn/PmtInf/PmtTpInf/SeqTp")), QStringList{S("FRST")});
    }

    // Without records: counts 0, sums 0.00 and no transaction (which pain.008 does not accept as a file).
    TZorvDevSepaWriter empty;
    // The headers are still needed without debits, since the message is built with both header
    // blocks.
    SetHeaders(empty);
    const auto elements = ReadElements(empty.BuildDocument());
    EXPECT_EQ(ValuesAt(elements, S("CstmrDrctDbtInitn/GrpHdr/NbOfTxs")), QStringList{S("0")});
    // The sum keeps two decimals here, whereas SepaAmountText writes a zero amount as "0".
    EXPECT_EQ(ValuesAt(elements, S("CstmrDrctDbtInitn/GrpHdr/CtrlSum")), QStringList{S("0.00")});
    EXPECT_EQ(ValuesAt(elements, S("CstmrDrctDbtInitn/PmtInf/CtrlSum")), QStringList{S("0.00")});
    EXPECT_TRUE(ValuesAt(elements, S("CstmrDrctDbtInitn/PmtInf/DrctDbtTxInf/PmtId/InstrId")).isEmpty());
}

TEST(SepaWriter, DebitsAndCreditorsThatCannotEnterAFile)
{
    TZorvDevSepaDatensatz good;
    good.DbtrIBAN = S("DE89370400440532013000");
    good.DbtrNm = S("Anna Mueller");
    good.Betrag = Money::fromCents(1);
    good.DtOfSgntr = D("2024-01-15");
    // The base record has to pass first. Otherwise the cases below could fail for a reason other
    // than the field they spoil.
    EXPECT_TRUE(SepaDatensatzFehler(good).isEmpty());
    const struct {
        const char* what;
        std::function<void(TZorvDevSepaDatensatz&)> spoil;
    } bad[] = {
        {"no account", [](TZorvDevSepaDatensatz& r) { r.DbtrIBAN = MakeIban(S("3704O044"), S("1")); }},
        {"no name", [](TZorvDevSepaDatensatz& r) { r.DbtrNm = S("  "); }},
        {"0.00", [](TZorvDevSepaDatensatz& r) { r.Betrag = Money(); }},
        {"negative", [](TZorvDevSepaDatensatz& r) { r.Betrag = Money::fromCents(-100); }},
        {"no mandate date", [](TZorvDevSepaDatensatz& r) { r.DtOfSgntr = QDate(); }},
    };
    for (const auto& c : bad) {
        // A fresh copy per case, so that exactly one field is wrong and earlier changes do not add
        // up.
        TZorvDevSepaDatensatz record = good;
        c.spoil(record);
        EXPECT_FALSE(SepaDatensatzFehler(record).isEmpty()) << c.what;
    }

    const QString iban = S("DE89370400440532013000");
    const QString gid = S("DE98ZZZ09999999999");
    EXPECT_TRUE(SepaGlaeubigerFehler(S("Fitness Sued"), iban, gid).isEmpty());
    EXPECT_FALSE(SepaGlaeubigerFehler(S(""), iban, gid).isEmpty());
    // The IBAN differs from the good one only in its check digits, so length and country cannot be
    // the reason for refusing it.
    EXPECT_FALSE(SepaGlaeubigerFehler(S("Fitness Sued"), S("DE00370400440532013000"), gid).isEmpty());
    EXPECT_FALSE(SepaGlaeubigerFehler(S("Fitness Sued"), iban, S("DE98ZZZ09999999998")).isEmpty());
}

// What the export checks of a written message before anything counts as paid: each field against
// its rule, named with the debit it belongs to. One change of a valid message per case.
TEST(SepaCheck, EveryFieldAgainstItsRule)
{
    TZorvDevSepaWriter writer;
    SetHeaders(writer);
    AddDebit(writer, "VG00000001", 1645, "Anna Müller", "37040044", "532013000");
    AddDebit(writer, "VG00000002", 3000, "Bernd Köhler", "50010517", "648489890");
    const QString valid = QString::fromUtf8(writer.BuildDocument());
    // Fatal, as the cases below are single changes to this message and mean nothing if it is
    // already wrong.
    ASSERT_EQ(ValidatePain008(valid.toUtf8()), 0);
    EXPECT_TRUE(SepaNachrichtFehler(valid.toUtf8()).isEmpty());

    const QString tx = S("PmtInf/DrctDbtTxInf/");
    // Used both to find the debtor's IBAN in the message and to build the broken one, which keeps
    // the account and replaces the check digits by 00.
    const QString bernd = MakeIban(S("50010517"), S("648489890"));
    // Each row replaces the first match of one text and names the single finding expected. Both
    // debits share a mandate, so removing the first mandate reference is blamed on VG00000001.
    // Replacing 30 leaves the control sum at 46.45, yet only the amount is expected as a finding.
    const struct {
        QString from;
        QString to;
        QString feld;
        // The end-to-end id as it stands in the changed message, hence "/VG00000002" in the row
        // that changes the id itself. It is empty for fields of the payment block, which belong to
        // no single debit.
        const char* debit;
        QString grund;
    } cases[] = {
        {S("<Nm>Anna Mueller</Nm>"), S("<Nm>%1</Nm>").arg(QString(71, u'a')),
         S("Name des Zahlungspflichtigen (") + tx + S("Dbtr/Nm)"), "VG00000001", S("71 Zeichen, höchstens 70 erlaubt")},
        {S("<Nm>Fitness Sued GmbH</Nm>"), S("<Nm>Fitness Süd GmbH</Nm>"),
         S("Name des Zahlungsempfängers (PmtInf/Cdtr/Nm)"), "",
         S("das Zeichen \"ü\" ist im SEPA-Zeichensatz nicht erlaubt")},
        {S("<Ustrd>VERTRAG"), S("<Ustrd>&amp;VERTRAG"), S("Verwendungszweck (") + tx + S("RmtInf/Ustrd)"), "VG00000001",
         S("das Zeichen \"&\" ist im SEPA-Zeichensatz nicht erlaubt")},
        {S(">16.45<"), S(">16.456<"), S("Betrag (") + tx + S("InstdAmt)"), "VG00000001",
         S("ungültiger Betrag \"16.456\": 0.01 bis 999999999.99 mit höchstens zwei Nachkommastellen")},
        {S(">30<"), S(">0.00<"), S("Betrag (") + tx + S("InstdAmt)"), "VG00000002",
         S("ungültiger Betrag \"0.00\": 0.01 bis 999999999.99 mit höchstens zwei Nachkommastellen")},
        {S(">30<"), S(">1000000000<"), S("Betrag (") + tx + S("InstdAmt)"), "VG00000002",
         S("ungültiger Betrag \"1000000000\": 0.01 bis 999999999.99 mit höchstens zwei Nachkommastellen")},
        {S("Ccy=\"EUR\">30<"), S("Ccy=\"USD\">30<"), S("Währung (") + tx + S("InstdAmt/@Ccy)"), "VG00000002",
         S("nicht EUR")},
        {bernd, S("DE00") + bernd.mid(4), S("IBAN des Zahlungspflichtigen (") + tx + S("DbtrAcct/Id/IBAN)"),
         "VG00000002", S("ungültiger Wert \"DE00%1\"").arg(bernd.mid(4))},
        {S("<EndToEndId>VG00000002"), S("<EndToEndId>/VG00000002"),
         S("Ende-zu-Ende-Referenz (") + tx + S("PmtId/EndToEndId)"), "/VG00000002",
         S("\"/\" am Anfang oder Ende oder \"//\" ist nicht erlaubt")},
        {S("<ReqdColltnDt>2025-03-05"), S("<ReqdColltnDt>2025-02-30"), S("Fälligkeitsdatum (PmtInf/ReqdColltnDt)"), "",
         S("ungültiger Wert \"2025-02-30\"")},
        {S("<Id>DE98ZZZ09999999999</Id>"), S("<Id>DE97ZZZ09999999999</Id>"),
         S("Gläubiger-ID (PmtInf/CdtrSchmeId/Id/PrvtId/Othr/Id)"), "", S("ungültiger Wert \"DE97ZZZ09999999999\"")},
        {S("<SeqTp>FRST</SeqTp>"), S("<SeqTp>ERST</SeqTp>"), S("Sequenz (PmtInf/PmtTpInf/SeqTp)"), "",
         S("ungültiger Wert \"ERST\"")},
        {S("<MndtId>KN00000001001</MndtId>\n"), S(""), S("Mandatsreferenz (") + tx + S("DrctDbtTx/MndtRltdInf/MndtId)"),
         "VG00000001", S("fehlt")},
        {S("<Dbtr>"), S("<Ort>Berlin</Ort><Dbtr>"), tx + S("Ort"), "VG00000001",
         S("in einer Lastschrift-Nachricht nicht vorgesehen")},
    };
    for (const auto& c : cases) {
        QString xml = valid;
        const qsizetype at = xml.indexOf(c.from);
        // If the writer's output changes and the text is no longer found, the case must fail here
        // and not go on with an unchanged message.
        ASSERT_GE(at, 0) << c.from.toStdString();
        xml.replace(at, c.from.size(), c.to);
        const QList<SepaFeldFehler> fehler = SepaNachrichtFehler(xml.toUtf8());
        // Exactly one finding shows that a fault does not cause follow-up messages, and makes the
        // access to the first entry valid.
        ASSERT_EQ(fehler.size(), 1) << c.from.toStdString();
        EXPECT_EQ(fehler[0].feld, c.feld) << c.from.toStdString();
        EXPECT_EQ(fehler[0].endToEndId, S(c.debit)) << c.from.toStdString();
        EXPECT_EQ(fehler[0].grund, c.grund) << c.from.toStdString();
    }
    // The root element is never closed, so the fault belongs to the file as a whole and not to a
    // field. value(0) gives an empty entry when nothing is reported, which fails the comparison
    // without reading past the list.
    EXPECT_EQ(SepaNachrichtFehler(QByteArray("<Document>")).value(0).feld, S("Datei"));
}
