/*
 * Checks how a customer about to be saved is compared with those already stored.
 * CheckKundeBestand() searches by card numbers, names and birth date and lets the user decide in a
 * dialog, which a PresetModal callback plays here. There are three ways out: false to save as new,
 * true with the ID of the customer to load, or an AbortOperation when the dialog is closed. The
 * callback must be set before the call, because it runs inside it.
 */
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "customers/duplicates/check_kunde_bestand_dialog.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "support/rows.h"
#include "support/shell/customers_db_test.h"

namespace {

class DuplicatesTest : public CustomersDbTest {
protected:
    void SetUp() override
    {
        CustomersDbTest::SetUp();
        const Rows rows(db());
        // KN00000001 exists at both locations as two different people, so a candidate is only
        // identified by ID and location together.
        rows.customer("KN00000001", "Erika", "Mustermann").born("1970-01-01").insert();
        rows.customer("KN00000002", "Annemarie", "Schulz").born("1950-03-03").active(false).insert();
        rows.customer("KN00000001", "Erika", "Musterfrau").at(2).born("1980-02-02").insert();
        rows.customer("KN00000003", "Paul", "Kartenmann").insert();
        rows.insuranceCard("KV00000001", "KN00000003")
            .insured("1234567", "A987654320")
            .set("Geburtsdatum", "05041960")
            .archived()
            .insert();
    }
    // The candidates the dialog lists, as "SRC Kunden_ID/Standort".
    QStringList candidates(const DuplicateSearch& search)
    {
        // Filled by the callback while CheckKundeBestand() runs. It stays empty when there is no
        // candidate, and the result is false in that case too.
        QStringList found;
        PresetModal<TFORM_DLG_CHECK_KUNDE_BESTAND>([&found](TFORM_DLG_CHECK_KUNDE_BESTAND& dialog) {
            Dataset& rows = dialog.Candidates();
            for (rows.first(); !rows.eof(); rows.next())
                found << rows.fieldByName(S("SRC")).asString() + u' ' + rows.fieldByName(S("Kunden_ID")).asString() +
                             u'/' + rows.fieldByName(S("StandortID")).asString();
            return int(TFORM_DLG_CHECK_KUNDE_BESTAND::ChoiceNew);
        });
        QString id;
        EXPECT_FALSE(CheckKundeBestand(m_dm->connection(), search, id, 1));
        return found;
    }
};

TEST_F(DuplicatesTest, CandidatesByCardNameAndBirthDate)
{
    // An archived card row of another customer at the same insurer.
    EXPECT_EQ(candidates({S("Neu"), S("Jürgen"), S("A987654320"), S("1234567"), {}}),
              QStringList{S("KV KN00000003/1")});
    // The card rule needs both numbers.
    EXPECT_TRUE(candidates({S("Neu"), S("Jürgen"), S("A987654320"), {}, {}}).isEmpty());
    // Names contain the typed text, at every location, inactive ones too.
    EXPECT_EQ(candidates({S("Muster"), S("Erik"), {}, {}, {}}),
              (QStringList{S("KN KN00000001/2"), S("KN KN00000001/1")}));
    EXPECT_EQ(candidates({S("chul"), S("Anne"), {}, {}, {}}), QStringList{S("KN KN00000002/1")});
    // First name and birth date find a changed surname; without a birth date they don't.
    EXPECT_EQ(candidates({S("Neumann"), S("Erika"), {}, {}, QDate(1970, 1, 1)}), QStringList{S("KN KN00000001/1")});
    // "Neumann" is contained in no stored surname, so with the birth date missing no rule is left
    // that could match.
    EXPECT_TRUE(candidates({S("Neumann"), S("Erika"), {}, {}, {}}).isEmpty());
}

TEST_F(DuplicatesTest, OnlyACandidateOfTheCurrentLocationCanBeLoaded)
{
    // Starts as true, so the check after the call also fails if the callback never ran.
    bool otherLoadable = true;
    PresetModal<TFORM_DLG_CHECK_KUNDE_BESTAND>([&](TFORM_DLG_CHECK_KUNDE_BESTAND& dialog) {
        Dataset& rows = dialog.Candidates();
        // Moving the dataset's current row is enough for the button and the detail texts to
        // follow.
        EXPECT_TRUE(rows.locate(S("StandortID"), 2));
        otherLoadable = dialog.BitBtn_Laden()->isEnabled();
        EXPECT_EQ(dialog.DetailText(S("Standort")), S("Standort Nord"));
        EXPECT_TRUE(rows.locate(S("StandortID"), 1));
        EXPECT_EQ(dialog.DetailText(S("Nachname")), S("Mustermann"));
        // Every title is shown whole.
        auto* grid = dialog.findChild<TZorvDevDbGrid*>(S("DBGrid_Kunden"));
        const QFontMetrics titles(grid->TitleFont());
        for (int c = 0; c < grid->Columns().Count(); ++c) {
            const QString title = grid->Columns().Items(c)->TitleCaption();
            // Measured with the title font, as the titles may be drawn in another font than the
            // cells; the 4 pixels are the room asked for beside the text.
            EXPECT_GE(grid->Columns().Items(c)->Width(), titles.horizontalAdvance(title) + 4) << title.toStdString();
        }
        dialog.BitBtn_Laden()->click();
        return dialog.result();
    });
    QString id;
    EXPECT_TRUE(CheckKundeBestand(m_dm->connection(), {S("Muster"), S("Erika"), {}, {}, {}}, id, 1));
    EXPECT_FALSE(otherLoadable);
    EXPECT_EQ(id, S("KN00000001"));

    // Closing the dialog any other way aborts the save.
    PresetModal<TFORM_DLG_CHECK_KUNDE_BESTAND>([](TFORM_DLG_CHECK_KUNDE_BESTAND& dialog) {
        dialog.reject();
        return dialog.result();
    });
    // An exception and not false, because false would let the caller go on and save the customer
    // as new.
    EXPECT_THROW(CheckKundeBestand(m_dm->connection(), {S("Muster"), S("Erika"), {}, {}, {}}, id, 1), AbortOperation);
}

} // namespace
