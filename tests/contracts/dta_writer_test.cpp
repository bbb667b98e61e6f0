// The DTAUS file read back by fixed positions.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "data/domain/dta_writer.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

// A field by its position counted from 1, as the DTAUS tables give it.
QString DtaField(const QString& record, int position, int length)
{
    // Positions start at 1 and QString::mid at 0, so position 24 with length 27 reads indexes 23
    // to 49. Past the end of the record the result is shorter than asked, which makes a comparison
    // with a padded value fail.
    return record.mid(position - 1, length);
}

// The records of a file: A (128), C (256 each), E (128).
struct DtaFile {
    QString a;
    QList<QString> c;
    QString e;
};

// Cuts by length alone and does not look at the record letters, so a C record that is not padded
// to 256 characters would shift whatever follows it.
DtaFile ReadDta(const QString& text)
{
    DtaFile file;
    file.a = text.left(128);
    int at = 128;
    // A block is taken while more than 128 characters remain, which leaves the last 128 for the E
    // record. With two bookings the text has 768 characters: blocks start at 128 and 384, and at
    // 640 the test 768 < 768 ends the loop.
    while (at + 128 < text.size()) {
        file.c.append(text.mid(at, 256));
        at += 256;
    }
    // Takes the rest instead of a fixed 128 characters, so the size of e is 128 only if the blocks
    // before it came out even.
    file.e = text.mid(at);
    return file;
}

// The own bank code, account and name have to be set before Open, which checks them and fixes
// them. The check here is an EXPECT because the ASSERT macros need a function that returns void.
TZorvDevDTAWriter OpenWriter()
{
    TZorvDevDTAWriter writer;
    // A fixed day keeps the date in the A record predictable: 2025-03-10 appears there as 100325.
    writer.today = [] { return D("2025-03-10"); };
    writer.setDTADirection(TZorvDevDTADirection::dtaCreditor);
    writer.setMyBankCode(S("37040044"));
    writer.setMyAccountCode(S("532013000"));
    writer.setMyAccountName(S("Fitness Süd GmbH"));
    EXPECT_TRUE(writer.Open()) << writer.LastError().toStdString();
    return writer;
}

const QString kPurpose = S("VERTRAG 0100000001, KOSTEN VON 01.03.25 BIS 31.03.25"); // 52 characters

} // namespace

// The two bookings differ where the record layout does: the first has a purpose that needs an
// extension part and a 9-digit account, the second a short purpose and the other value for the
// third argument.
TEST(DtaWriter, RecordsAtTheirPositions)
{
    ASSERT_EQ(kPurpose.size(), 52);
    TZorvDevDTAWriter writer = OpenWriter();
    ASSERT_TRUE(writer.AddBooking(S("50010517"), S("648489890"), 0, kPurpose, 1645, S("Müller-Lüdenscheidt")));
    ASSERT_TRUE(writer.AddBooking(S("10020030"), S("1234567"), 1, S("Kurz"), 3000, S("Bernd Weiß")));
    ASSERT_TRUE(writer.Finish());
    // Both C records occupy 256 characters in the buffer, although their own length fields say 216
    // and 187. The sum is 768.
    ASSERT_EQ(writer.Buffer().size(), 128 + 2 * 256 + 128);
    EXPECT_FALSE(writer.Buffer().contains(u'\n'));

    const DtaFile file = ReadDta(writer.Buffer());
    EXPECT_EQ(DtaField(file.a, 1, 5), S("0128A"));
    EXPECT_EQ(DtaField(file.a, 6, 2), S("LK"));
    EXPECT_EQ(DtaField(file.a, 8, 8), S("37040044"));
    // Names are written in capitals and padded with blanks to 27 characters. Ü becomes ] and, in
    // the second booking, ß becomes ~, one character for one, so the positions behind them stay
    // put.
    EXPECT_EQ(DtaField(file.a, 24, 27), S("FITNESS S]D GMBH           "));
    EXPECT_EQ(DtaField(file.a, 51, 6), S("100325"));
    EXPECT_EQ(DtaField(file.a, 61, 10), S("0532013000"));
    // No execution date was set, so its eight places are blank.
    EXPECT_EQ(DtaField(file.a, 96, 8), S("        "));
    EXPECT_EQ(DtaField(file.a, 128, 1), S("1"));

    ASSERT_EQ(file.c.size(), 2);
    const QString& c1 = file.c[0];
    // The length counts the fixed 187 characters plus 29 for one extension part, which gives 216.
    EXPECT_EQ(DtaField(c1, 1, 5), S("0216C"));
    EXPECT_EQ(DtaField(c1, 14, 8), S("50010517"));
    EXPECT_EQ(DtaField(c1, 22, 10), S("0648489890"));
    // The third argument of AddBooking decides this key: 0 gives 05000 here, 1 gives 04000 in the
    // second record.
    EXPECT_EQ(DtaField(c1, 45, 5), S("05000"));
    EXPECT_EQ(DtaField(c1, 62, 8), S("37040044"));
    EXPECT_EQ(DtaField(c1, 70, 10), S("0532013000"));
    EXPECT_EQ(DtaField(c1, 80, 11), S("00000001645"));
    EXPECT_EQ(DtaField(c1, 94, 27), S("M]LLER-L]DENSCHEIDT        "));
    EXPECT_EQ(DtaField(c1, 129, 27), S("FITNESS S]D GMBH           "));
    // The 52 characters of the purpose are split after 27. The other 25 go into an extension part
    // at 188, made of the mark 02 and 27 padded characters, and position 186 holds the number of
    // such parts.
    EXPECT_EQ(DtaField(c1, 156, 27), kPurpose.left(27));
    EXPECT_EQ(DtaField(c1, 183, 1), S("1"));
    EXPECT_EQ(DtaField(c1, 186, 2), S("01"));
    EXPECT_EQ(DtaField(c1, 188, 29), S("02") + kPurpose.mid(27).leftJustified(27, u' '));
    // The place of a second extension part starts at 188 + 29 = 217 and stays blank.
    EXPECT_EQ(DtaField(c1, 217, 29), QString(29, u' '));
    const QString& c2 = file.c[1];
    EXPECT_EQ(DtaField(c2, 1, 5), S("0187C"));
    EXPECT_EQ(DtaField(c2, 45, 5), S("04000"));
    EXPECT_EQ(DtaField(c2, 186, 2), S("00"));
    EXPECT_EQ(DtaField(c2, 94, 27), S("BERND WEI~                 "));

    EXPECT_EQ(DtaField(file.e, 1, 5), S("0128E"));
    EXPECT_EQ(DtaField(file.e, 11, 7), S("0000002"));
    // Account numbers are added up as plain numbers: 648489890 + 1234567 = 649724457, filled with
    // zeros to 17 digits. The bank codes on the next line work the same way, and the amounts give
    // 1645 + 3000 = 4645 cents.
    EXPECT_EQ(DtaField(file.e, 31, 17), QStringLiteral("%1").arg(648489890LL + 1234567LL, 17, 10, QLatin1Char('0')));
    EXPECT_EQ(DtaField(file.e, 48, 17), QStringLiteral("%1").arg(50010517LL + 10020030LL, 17, 10, QLatin1Char('0')));
    EXPECT_EQ(DtaField(file.e, 65, 13), S("0000000004645"));
    EXPECT_EQ(file.e.size(), 128);
}

// One accepted booking comes first, so the count and sums that a refusal must leave alone are not
// zero.
TEST(DtaWriter, RefusedBookingsLeaveCountAndSums)
{
    TZorvDevDTAWriter writer = OpenWriter();
    ASSERT_TRUE(writer.AddBooking(S("50010517"), S("648489890"), 0, kPurpose, 1645, S("Anna Müller")));
    // Each refused row has one bad value among good ones, so the expected message can have one
    // cause. The accepted bank codes 10000000 and 89999999 are the two ends of the valid range.
    const struct {
        const char* blz;
        const char* kto;
        qint32 cents;
        const char* name;
        const char* error; // nullptr: accepted
    } cases[] = {
        {"1002003", "1234567", 100, "Anna", "Ungültige Bankleitzahl"}, // a zero in front, then too small
        {"90000000", "1234567", 100, "Anna", "Ungültige Bankleitzahl"},
        {"10000000", "1234567", 100, "Anna", nullptr},
        {"89999999", "1234567", 100, "Anna", nullptr},
        {"10020030", "0", 100, "Anna", "Ungültige Kontonummer"},
        {"10020030", "12A", 100, "Anna", "Ungültige Kontonummer"},
        {"10020030", "1234567", 0, "Anna", "Ungültiger Betrag"},
        {"10020030", "1234567", -5, "Anna", "Ungültiger Betrag"},
        {"10020030", "1234567", 100, " ?? ", "Ungültiger Name"},
    };
    for (const auto& c : cases) {
        // Taken anew for each case, because the accepted cases enlarge the same writer.
        const int count = writer.Count();
        const qint64 konten = writer.SumKonten();
        const qint64 blz = writer.SumBLZ();
        const qint64 betraege = writer.SumBetraege();
        const qsizetype size = writer.Buffer().size();
        const bool ok = writer.AddBooking(S(c.blz), S(c.kto), 0, S("Beitrag"), c.cents, S(c.name));
        EXPECT_EQ(ok, c.error == nullptr) << c.blz << " " << c.kto << " " << c.cents;
        if (ok) {
            // The case before the first accepted one was refused, so this also shows that a
            // success clears the old message.
            EXPECT_TRUE(writer.LastError().isEmpty());
            EXPECT_EQ(writer.Count(), count + 1);
            continue;
        }
        EXPECT_EQ(writer.LastError(), S(c.error));
        EXPECT_EQ(writer.Count(), count);
        EXPECT_EQ(writer.SumKonten(), konten);
        EXPECT_EQ(writer.SumBLZ(), blz);
        EXPECT_EQ(writer.SumBetraege(), betraege);
        // An unchanged size shows that a refusal leaves no part of a record behind.
        EXPECT_EQ(writer.Buffer().size(), size);
    }
}

// Leads one writer from open through finished to cleared. The steps build on each other, so their
// order matters.
TEST(DtaWriter, StatesAndSaving)
{
    TZorvDevDTAWriter writer = OpenWriter();
    // Without bookings there is nothing to finish, and the writer stays open.
    EXPECT_FALSE(writer.Finish());
    EXPECT_EQ(writer.LastError(), S("Keine Buchungen vorhanden"));
    EXPECT_EQ(writer.state(), TZorvDevDTAWriter::dsOpen);
    QTemporaryDir temp;
    const QString path = QDir(temp.path()).filePath(S("lastschrift.DTA"));
    EXPECT_FALSE(writer.SaveToFile(path));
    EXPECT_EQ(writer.LastError(), S("Aktueller Vorgang ist nicht finalisiert"));
    // The refusal comes before a file is created.
    EXPECT_FALSE(QFile::exists(path));

    // Properties are fixed while open.
    writer.setMyBankCode(S("50010517"));
    ASSERT_TRUE(writer.AddBooking(S("50010517"), S("648489890"), 0, S("Beitrag"), 100, S("Anna")));
    ASSERT_TRUE(writer.Finish());
    // Finishing again succeeds and is not treated as an error.
    EXPECT_TRUE(writer.Finish());
    // The record still has the bank code from OpenWriter: the setter call made while open had no
    // effect.
    EXPECT_EQ(DtaField(ReadDta(writer.Buffer()).c[0], 62, 8), S("37040044"));
    EXPECT_FALSE(writer.Open());
    EXPECT_EQ(writer.LastError(), S("Aktueller Vorgang kann nicht erneut geöffnet werden."));
    EXPECT_FALSE(writer.AddBooking(S("50010517"), S("648489890"), 0, S("Beitrag"), 100, S("Anna")));
    EXPECT_EQ(writer.LastError(), S("Hinzufügen von Datensätzen nicht möglich"));

    ASSERT_TRUE(writer.SaveToFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Latin-1 gives one byte per character, so positions in the buffer are also byte positions in
    // the file.
    EXPECT_EQ(file.readAll(), writer.Buffer().toLatin1());
    // The folder fehlt does not exist. Only the presence of a message is checked, not its wording.
    EXPECT_FALSE(writer.SaveToFile(QDir(temp.path()).filePath(S("fehlt/lastschrift.DTA"))));
    EXPECT_FALSE(writer.LastError().isEmpty());

    writer.Clear();
    EXPECT_FALSE(writer.Finish());
    // A cleared writer reports a missing process, unlike the open writer without bookings above.
    EXPECT_EQ(writer.LastError(), S("Kein aktiver Vorgang vorhanden"));
    EXPECT_FALSE(writer.SaveToFile(path));
    EXPECT_EQ(writer.LastError(), S("Kein Vorgang geöffnet"));
}

// The execution date may lie from 0 to 14 days after today, so 14 opens and 15 and -1 are refused.
// No direction is set here, and Open succeeds without it.
TEST(DtaWriter, OwnAccountAndExecutionDate)
{
    const struct {
        const char* blz;
        const char* kto;
        const char* name;
        int executeInDays; // -100: none
        const char* error; // nullptr: opens
    } cases[] = {
        {"37040044", "532013000", "Fitness", -100, nullptr},
        {"37040044", "532013000", "Fitness", 0, nullptr},
        {"37040044", "532013000", "Fitness", 14, nullptr},
        {"37040044", "532013000", "Fitness", 15, "Ausführungsdatum ungültig"},
        {"37040044", "532013000", "Fitness", -1, "Ausführungsdatum ungültig"},
        {"9999999", "532013000", "Fitness", -100, "Eigene Bankleitzahl ungültig"},
        {"37040044", "", "Fitness", -100, "Eigene Kontonummer ungültig"},
        {"37040044", "532013000", "", -100, "Eigener Name ungültig"},
    };
    for (const auto& c : cases) {
        TZorvDevDTAWriter writer;
        writer.today = [] { return D("2025-03-10"); };
        writer.setMyBankCode(S(c.blz));
        writer.setMyAccountCode(S(c.kto));
        writer.setMyAccountName(S(c.name));
        if (c.executeInDays != -100)
            writer.setMyExecuteDate(D("2025-03-10").addDays(c.executeInDays));
        EXPECT_EQ(writer.Open(), c.error == nullptr) << c.blz << " " << c.executeInDays;
        // A successful Open leaves the message empty, and a null QString compares equal to an
        // empty one.
        EXPECT_EQ(writer.LastError(), c.error ? S(c.error) : QString());
        if (!c.error && c.executeInDays == 14) {
            // Open has already written the A record, so the date can be read without a booking: 10
            // March plus 14 days is 24032025.
            EXPECT_EQ(DtaField(writer.Buffer(), 96, 8), S("24032025"));
        }
    }
}
