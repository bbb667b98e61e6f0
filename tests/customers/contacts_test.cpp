/*
 * Exercises the helpers that prepare, save and delete contact rows and bank accounts, first as
 * plain functions and then on rows of the suite's database. ContactsTest::open loads the contacts
 * into a Dataset that the caller owns; the tests append or edit there and hand the dataset to the
 * save helpers. Results are then read back with direct SQL, so that they show what was stored and
 * not just what the dataset holds.
 */
#include <QTime>

#include <gtest/gtest.h>

#include "customers/record/bank_account.h"
#include "customers/record/contact_rows.h"
#include "data/dataset/dataset.h"
#include "support/shell/customers_db_test.h"

namespace {

TEST(BankAccounts, IbanOnlyForAnEightDigitBankCodeAndAnAccount)
{
    EXPECT_EQ(KontoIban(S("37040044"), S("0532013000")), S("DE89370400440532013000"));
    // A nine-digit account number is padded on the left to ten digits: 532013000 becomes
    // 0532013000 and gives the same IBAN as above.
    EXPECT_EQ(KontoIban(S("37040044"), S("532013000")), S("DE89370400440532013000"));
    EXPECT_EQ(KontoIban(S("1234567"), S("532013000")), QString());
    EXPECT_EQ(KontoIban(S("37040044"), S(" ")), QString());
    EXPECT_EQ(KontoIban(S("3704004x"), S("532013000")), QString());
    // The comma of the display name becomes a blank, with the blank after it one.
    EXPECT_EQ(ProposedKontoinhaber(S("Muster, Erika")), S("Muster Erika"));
}

class ContactsTest : public CustomersDbTest {
protected:
    void open(Dataset& rows)
    {
        // Closing first lets a test call this twice on one dataset, as is done after a save to
        // load the stored row.
        rows.close();
        DefineKontaktFields(rows);
        rows.setConnection(&m_dm->connection());
        rows.setCommandText(SqlKontakte(S("KN00000001"), 1).join(S("\r\n")));
        rows.open();
    }
};

TEST_F(ContactsTest, ReachabilityWindowsFillOnlyEmptyTimes)
{
    Dataset kontakt;
    open(kontakt);
    kontakt.append();
    InitNewKontakt(kontakt);
    EXPECT_EQ(kontakt.fieldByName(S("istPrivat")).asInteger(), 1);
    EXPECT_EQ(kontakt.fieldByName(S("Kontaktart_ID")).asInteger(), 1);

    SetReachability(kontakt, 1, true);
    EXPECT_EQ(kontakt.fieldByName(S("Erreichbarkeit1von")).asTime(), QTime(8, 0));
    EXPECT_EQ(kontakt.fieldByName(S("Erreichbarkeit1bis")).asTime(), QTime(12, 0));
    SetReachability(kontakt, 1, false);
    EXPECT_TRUE(kontakt.fieldByName(S("Erreichbarkeit1von")).isNull());
    EXPECT_TRUE(kontakt.fieldByName(S("Erreichbarkeit1bis")).isNull());
    EXPECT_FALSE(HasReachability(kontakt, 1));

    // The end is given beforehand while the start is still empty, so the call has to supply the
    // 13:00.
    kontakt.fieldByName(S("Erreichbarkeit2bis")).setValue(QTime(17, 0));
    SetReachability(kontakt, 2, true);
    EXPECT_EQ(kontakt.fieldByName(S("Erreichbarkeit2von")).asTime(), QTime(13, 0));
    EXPECT_EQ(kontakt.fieldByName(S("Erreichbarkeit2bis")).asTime(), QTime(17, 0));
    EXPECT_TRUE(HasReachability(kontakt, 2));
}

TEST_F(ContactsTest, ContactsAndAccountsAreKept)
{
    Dataset kontakt;
    open(kontakt);
    kontakt.append();
    InitNewKontakt(kontakt);
    kontakt.fieldByName(S("Kontakt")).setValue(S("0171 555 1234"));
    const QString id = SaveKontaktRow(context, kontakt, S("KN00000001"));
    EXPECT_EQ(id, S("KO00000001"));
    open(kontakt);
    ASSERT_EQ(kontakt.recordCount(), 1);
    // The reloaded row carries its id, so the second save must update it and return the same id
    // instead of drawing a new one.
    kontakt.edit();
    kontakt.fieldByName(S("Bemerkungen")).setValue(S("abends"));
    EXPECT_EQ(SaveKontaktRow(context, kontakt, S("KN00000001")), id);
    EXPECT_EQ(db().scalar(S("SELECT Bemerkungen FROM tab_kontakte")).toString(), S("abends"));
    DeleteKontaktRow(context, 1, id);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kontakte")), 0);

    Dataset konto;
    AddIbanField(konto);
    konto.setConnection(&m_dm->connection());
    konto.setCommandText(SqlBankKonto({}, S("KN00000001"), 1, 1).join(S("\r\n")));
    konto.open();
    InitNewBankKonto(konto, S("KN00000001"), 1, S("Muster, Erika"));
    konto.fieldByName(S("BLZ")).setValue(37040044);
    konto.fieldByName(S("Kontonummer")).setValue(S("532013000"));
    ASSERT_TRUE(SaveBankKonto(context, konto));
    // The test sets BLZ and Kontonummer but not IBAN, which follows from those two.
    EXPECT_EQ(konto.fieldByName(S("IBAN")).asString(), S("DE89370400440532013000"));
    EXPECT_EQ(db().scalar(S("SELECT Kontoinhaber FROM tab_bankverbindungen WHERE BK_ID='BK00000001' AND aktive=1"))
                  .toString(),
              S("Muster Erika"));
    // Neither the contact nor the account may leave a row behind in systab_sperrtabelle.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
}

} // namespace
