// Insurance and member cards read and written on the customer card through the simulated CT-API
// terminal, as the workstation's insurance-card reader sees them.
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "components/cardreader/card_parsers.h"
#include "components/cardreader/card_reader.h"
#include "components/cards/card_test_support.h"
#include "components/grid/db_grid.h"
#include "components/sound/recording_tone_device.h"
#include "components/sound/zorv_dev_jingle.h"
#include "customer_card_fixture.h"
#include "customers/card/kvk_page.h"
#include "customers/kvk/kvk_edit_dialog.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "support/rows.h"
#include "support/shell/test_main_window.h"
#include "support/typing.h"

namespace {

constexpr quint16 Ctn = 7;

// The printed data of an insurance card (KVK); defaults: the customer's card as first read.
struct KvkCard {
    QString kassenname = QStringLiteral("AOK Test");
    QString kassennummer = QStringLiteral("1234567");
    QString versichertennummer = QStringLiteral("A987654320");
    QString status = QStringLiteral("1000");
    QString statusergaenzung = QStringLiteral("1");
    QString vorname = QStringLiteral("Jürgen");
    QString familienname = QStringLiteral("Müller");
    QString geburtsdatum = QStringLiteral("01031958");
    QString strasse = QStringLiteral("Hauptstraße 5");
    QString plz = QStringLiteral("12345");
    QString ort = QStringLiteral("Altstadt");
    QString gueltigBis = QStringLiteral("1226");
};

// The memory image of the card: a header, then the KVK template of DIN-coded data objects.
std::string KvkImage(const KvkCard& c)
{
    QByteArray objects;
    const auto add = [&objects](quint8 tag, const QString& value) {
        const QByteArray din = AnsiToDin(value);
        objects += static_cast<char>(tag);
        objects += static_cast<char>(din.size());
        objects += din;
    };
    add(0x80, c.kassenname);
    add(0x81, c.kassennummer);
    add(0x8F, QStringLiteral("72"));
    add(0x82, c.versichertennummer);
    add(0x83, c.status);
    add(0x90, c.statusergaenzung);
    add(0x85, c.vorname);
    add(0x87, c.familienname);
    add(0x88, c.geburtsdatum);
    add(0x89, c.strasse);
    add(0x8A, QStringLiteral("D"));
    add(0x8B, c.plz);
    add(0x8C, c.ort);
    add(0x8D, c.gueltigBis);
    QByteArray memory(30, '\0');
    memory += QByteArray("\x60\x81", 2);
    memory += static_cast<char>(objects.size());
    memory += objects;
    return MemoryCardImage(memory, 30);
}

class CardReadingTest : public CustomerCardTest {
protected:
    void SetUp() override
    {
        CustomerCardTest::SetUp();
        sim().reset();
        reader.setCTDll(SimulatedTerminal::libraryPath());
        reader.setCTTerminal(Ctn);
        // The screens read through the window's reader, as in the program.
        window.kvkReader = &reader;
        SetMainWindow(&window);
        Rows(db()).customer("KN00000001", "Jürgen", "Müller").address("Hauptstraße 5", 1).salutation(1).insert();
        Rows(db()).customerDetails("KN00000001").insert();
    }
    void TearDown() override
    {
        SetMainWindow(nullptr);
        reader.Disconnect();
        CustomerCardTest::TearDown();
    }
    static SimulatedTerminal& sim() { return SimulatedTerminal::instance(); }
    void insert(const KvkCard& card) { ASSERT_TRUE(sim().insert(Ctn, KvkImage(card))); }
    // The customer's card rows: "<KK_Nummer> <Strasse> <Gueltigkeit> <istArchiv>", current first.
    QStringList rows()
    {
        QStringList result;
        const SqlRows found =
            db().select(S("SELECT KK_Nummer, Strasse, Gueltigkeit, istArchiv FROM tab_kundendaten_kvk "
                          "WHERE PatientenNr = 'KN00000001' ORDER BY istArchiv, KVK_ID"));
        for (size_t i = 0; i < found.rows.size(); ++i)
            result << QStringList{found.value(i, S("KK_Nummer")).toString(), found.value(i, S("Strasse")).toString(),
                                  found.value(i, S("Gueltigkeit")).toString(),
                                  found.value(i, S("istArchiv")).toString()}
                          .join(u' ');
        return result;
    }
    // Reads the card into the open customer and, when it was taken, saves the customer.
    bool readAndSave(TFRAME_Kundenstammdaten_ZorvDevCtrl* card)
    {
        if (!card->KvkPage().ReadKVKCard(card->KundenID()))
            return false;
        EXPECT_TRUE(card->DataChanged());
        EXPECT_TRUE(card->SaveKundeMasterDetailData());
        return true;
    }

    TZorvDevCardReader reader;
    TestMainWindow window;
};

TEST_F(CardReadingTest, CardsUpdateTheCurrentRowOrAddOne)
{
    auto* card = open(S("KN00000001"));

    // A customer without card data is asked before the first card is added.
    insert({});
    dialogs.answer(DlgButton::Yes);
    ASSERT_TRUE(readAndSave(card));
    EXPECT_TRUE(dialogs.wasShown(S("Wollen Sie die KVK-Daten hinzufügen?")));
    EXPECT_EQ(rows(), QStringList{S("1234567 Hauptstraße 5 1226 0")});

    // The same card again changes nothing.
    dialogs.clear();
    EXPECT_FALSE(card->KvkPage().ReadKVKCard(card->KundenID()));
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Keine Datenaktualisierung notwendig!")});
    EXPECT_FALSE(card->DataChanged());

    // A changed street and a renewed card of the same insurer update the current row in place.
    KvkCard moved;
    moved.strasse = S("Nebenweg 2");
    insert(moved);
    ASSERT_TRUE(readAndSave(card));
    KvkCard renewed = moved;
    renewed.gueltigBis = S("1229");
    insert(renewed);
    ASSERT_TRUE(readAndSave(card));
    EXPECT_EQ(rows(), QStringList{S("1234567 Nebenweg 2 1229 0")});
    EXPECT_EQ(card->findChild<QLabel*>(S("DBText_Gueltigkeit"))->text(), S("12/2029"));

    // Another insurer asks; "Nein" keeps everything, "Ja" adds the card as the current row.
    KvkCard other = renewed;
    other.kassenname = S("BKK Beispiel");
    other.kassennummer = S("7654321");
    insert(other);
    dialogs.clear();
    dialogs.answer(DlgButton::No);
    EXPECT_FALSE(card->KvkPage().ReadKVKCard(card->KundenID()));
    EXPECT_FALSE(card->DataChanged());
    dialogs.answer(DlgButton::Yes);
    ASSERT_TRUE(readAndSave(card));
    EXPECT_EQ(rows(), (QStringList{S("7654321 Nebenweg 2 1229 0"), S("1234567 Nebenweg 2 1229 1")}));

    // The earlier insurer's card taken with "Ja" and then "Abbrechen": the page, and what the
    // prescriptions take over, is the current row again.
    insert(renewed);
    dialogs.answer(DlgButton::Yes);
    ASSERT_TRUE(card->KvkPage().ReadKVKCard(card->KundenID()));
    card->CancelKundeMasterDetailData();
    EXPECT_EQ(card->ClientDataSet_KVK().fieldByName(S("KK_Nummer")).asString(), S("7654321"));
    EXPECT_EQ(card->findChild<QLabel*>(S("DBText_KK_Nummer"))->text(), S("7654321"));

    // An expired card (the server clock stands in June 2024) is taken only with "Ignorieren".
    KvkCard expired = other;
    expired.gueltigBis = S("0524");
    insert(expired);
    dialogs.clear();
    dialogs.answer(DlgButton::Abort);
    EXPECT_FALSE(card->KvkPage().ReadKVKCard(card->KundenID()));
    EXPECT_TRUE(dialogs.wasShown(S("Das Gültigkeitsdatum der KV-Karte ist überschritten!")));
    EXPECT_FALSE(card->DataChanged());
    dialogs.answer(DlgButton::Ignore);
    ASSERT_TRUE(readAndSave(card));
    EXPECT_EQ(rows(), (QStringList{S("7654321 Nebenweg 2 0524 0"), S("1234567 Nebenweg 2 1229 1")}));
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST_F(CardReadingTest, MemberCardsAreNotReadAsInsuranceCardsAndKvCardsAreNotWritten)
{
    auto* card = open(S("KN00000001"));
    ASSERT_TRUE(sim().insert(Ctn, "demo:member:KN00000001"));
    EXPECT_FALSE(card->KvkPage().ReadKVKCard(card->KundenID()));
    EXPECT_TRUE(dialogs.wasShown(S("Die Karte ist eine Movanta-Kundenkarte!")));
    EXPECT_EQ(rows(), QStringList());

    // Writing the member card onto an insurance card refuses with a warning tune.
    const auto device = std::make_shared<RecordingToneDevice>();
    TZorvDevJingle jingle(device);
    (void)jingle.SetOutputMode(TZorvDevJingle::OutputSoundCard);
    window.jingle = &jingle;
    const ScopeGuard noJingle([this] { window.jingle = nullptr; });
    insert({});
    const QByteArray before = sim().memory(Ctn);
    dialogs.clear();
    card->KvkPage().WriteKundenkarte(S("KN00000001"));
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Im Kartenlesegerät befindet sich eine KV-Karte!")});
    EXPECT_TRUE(device->waitFinished(1, 3000));
    EXPECT_EQ(device->started(), 1);
    EXPECT_EQ(sim().memory(Ctn), before);

    // A blank card takes the customer's number.
    ASSERT_TRUE(sim().insert(Ctn, "demo:blank"));
    dialogs.clear();
    card->KvkPage().WriteKundenkarte(S("KN00000001"));
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Kundenkarte wurde geschrieben.")});
    EXPECT_EQ(sim().memory(Ctn).mid(32, 18), QByteArray("MOVANTA KN00000001"));
    EXPECT_EQ(device->started(), 1);
}

// The dialog edits the stored rows in place and makes an earlier one current again; only an
// empty list has nothing to edit, and a row that billing uses is neither typed over nor read over.
TEST_F(CardReadingTest, TheDialogEditsStoredRowsUnlessBillingUsesThem)
{
    auto* card = open(S("KN00000001"));
    const auto edits = [](TFORM_DLG_KVK_Edit& dialog) {
        return std::pair{dialog.findChild<QLineEdit*>(S("DBEdit_Strasse")),
                         dialog.findChild<QCheckBox*>(S("DBCheckBox_Aktiv"))};
    };
    {
        TFORM_DLG_KVK_Edit dialog(card);
        ASSERT_TRUE(dialog.LoadKVK(&card->ADOQuery_Kunde_Stammdaten()));
        const auto [strasse, aktiv] = edits(dialog);
        EXPECT_TRUE(strasse->isReadOnly());
        EXPECT_FALSE(aktiv->isEnabled());
        TypeText(strasse, S("W"));
        EXPECT_EQ(dialog.Rows().state(), DatasetState::Browse);
        EXPECT_TRUE(dialog.Rows().isEmpty());
    }

    const auto stored = [](const char* kvkId, const char* kkNummer, bool archived, const char* bearbeitet) {
        Rows(db())
            .insuranceCard(kvkId, "KN00000001")
            .insured(kkNummer, "A987654320")
            .name("Jürgen", "Müller")
            .set({{"Geburtsdatum", "01031958"}, {"Statusergaenzung", "1"}, {"Strasse", "Hauptstrase 5"}})
            .set("Bearb_Datum", bearbeitet)
            .validUntil("1226")
            .archived(archived)
            .insert();
    };
    stored("KV00000001", "7654321", false, "2024-05-01 10:00:00");
    stored("KV00000002", "1234567", true, "2024-01-01 10:00:00");
    {
        TFORM_DLG_KVK_Edit dialog(card);
        ASSERT_TRUE(dialog.LoadKVK(&card->ADOQuery_Kunde_Stammdaten()));
        const auto [strasse, aktiv] = edits(dialog);
        EXPECT_FALSE(strasse->isReadOnly());
        EXPECT_TRUE(aktiv->isEnabled());
        ASSERT_TRUE(dialog.Rows().locate(S("KVK_ID"), S("KV00000002")));
        RetypeText(strasse, S("Hauptstraße 5"));
        EXPECT_EQ(dialog.Rows().state(), DatasetState::Edit);
        aktiv->click();
        dialog.Button(S("BitBtn_Uebernehmen"))->click();
    }
    const QStringList corrected{S("1234567 Hauptstraße 5 1226 0"), S("7654321 Hauptstrase 5 1226 1")};
    EXPECT_EQ(rows(), corrected);

    Rows(db()).prescription("RR00000001", "KN00000001").card("KV00000002").corrected().insert();
    insert({});
    TFORM_DLG_KVK_Edit dialog(card);
    ASSERT_TRUE(dialog.LoadKVK(&card->ADOQuery_Kunde_Stammdaten()));
    QLineEdit* strasse = edits(dialog).first;
    QCheckBox* aktiv = edits(dialog).second;
    const QString locked = S("dürfen nicht verändert werden");
    const std::function<void()> changes[] = {[&] { TypeText(strasse, S("W")); }, [&] { aktiv->click(); },
                                             [&] { dialog.Button(S("BitBtn_Auslesen"))->click(); }};
    for (const auto& change : changes) {
        dialogs.clear();
        change();
        EXPECT_TRUE(dialogs.wasShown(locked));
        EXPECT_EQ(dialog.Rows().state(), DatasetState::Browse);
    }
    EXPECT_EQ(strasse->text(), S("Hauptstraße 5"));
    EXPECT_TRUE(aktiv->isChecked());
    EXPECT_EQ(rows(), corrected);
}

// The list ticks the current row in its column "A" and shows the titles whole; the insurer's
// fields form a group of their own.
TEST_F(CardReadingTest, TheDialogListTicksTheCurrentRow)
{
    auto* card = open(S("KN00000001"));
    for (const auto& [id, archived] : {std::pair{"KV00000001", false}, std::pair{"KV00000002", true}})
        Rows(db()).insuranceCard(id, "KN00000001").insured("1234567", "A987654320").archived(archived).insert();
    TFORM_DLG_KVK_Edit dialog(card);
    ASSERT_TRUE(dialog.LoadKVK(&card->ADOQuery_Kunde_Stammdaten()));
    auto* grid = dialog.findChild<TZorvDevDbGrid*>(S("DBGrid_KVK"));
    ASSERT_NE(grid, nullptr);
    TZorvDevColumn* aktiv = grid->Columns().Items(0);
    EXPECT_EQ(grid->ShownDrawStyle(aktiv), TZorvColumnDrawStyle::cdsCheckBox);
    EXPECT_EQ(aktiv->TitleCaption(), S("A"));
    EXPECT_EQ(aktiv->Description(), S("Aktive Kassendaten"));
    for (const auto& [id, ticked] : {std::pair{"KV00000001", 1}, std::pair{"KV00000002", 0}}) {
        ASSERT_TRUE(dialog.Rows().locate(S("KVK_ID"), S(id)));
        EXPECT_EQ(aktiv->GetCheckState(), ticked) << id;
    }
    const QFontMetrics titles(grid->TitleFont());
    for (int c = 0; c < grid->Columns().Count(); ++c) {
        const QString title = grid->Columns().Items(c)->TitleCaption();
        EXPECT_GE(grid->Columns().Items(c)->Width(), titles.horizontalAdvance(title) + 4) << title.toStdString();
    }

    const auto groupOf = [&dialog](const char* edit) {
        const auto* box = qobject_cast<QGroupBox*>(dialog.findChild<QWidget*>(S(edit))->parentWidget());
        return box ? box->title() : QString();
    };
    for (const char* edit : {"Edit_Kassenname", "DBEdit_KK_Nummer", "DBEdit_VKNR"})
        EXPECT_EQ(groupOf(edit), S(" Kassendaten ")) << edit;
    for (const char* edit : {"DBEdit_VersichertenNr", "DBEdit_Strasse"})
        EXPECT_EQ(groupOf(edit), S(" Daten des Versicherten ")) << edit;
}

// Typing past the end of a field of fixed form does not cut the number without a word: the dialog
// says what the field takes, once, and a number in that form goes in untold.
TEST_F(CardReadingTest, TheDialogSaysWhatAFieldTakesWhenTypingGoesPastIt)
{
    auto* card = open(S("KN00000001"));
    TFORM_DLG_KVK_Edit dialog(card);
    ASSERT_TRUE(dialog.LoadKVK(&card->ADOQuery_Kunde_Stammdaten()));
    dialog.Button(S("BitBtn_Neu"))->click();
    const struct {
        const char* edit;
        const char* typed;
        const char* kept;
        const char* told; // nullptr: nothing
    } cases[] = {
        {"DBEdit_KK_Nummer", "109519005", "9519005",
         "„Kassennummer“ nimmt die 7 Ziffern der Kasse: ihr Institutionskennzeichen (IK) ohne die ersten beiden "
         "Ziffern, aus 109519005 wird 9519005.\nWeitere Zeichen werden nicht übernommen."},
        {"DBEdit_KK_Nummer", "9519005", "9519005", nullptr},
        {"DBEdit_Gueltigkeit", "12.2026", "1220",
         "„Karte gültig bis“ nimmt Monat und Jahr mit je zwei Ziffern (MMJJ): 1226 für Dezember 2026.\nWeitere "
         "Zeichen werden nicht übernommen."},
        {"DBEdit_Gueltigkeit", "12/26", "1226", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        auto* edit = dialog.findChild<QLineEdit*>(S(c.edit));
        RetypeText(edit, S(c.typed));
        EXPECT_EQ(edit->text(), S(c.kept));
        EXPECT_EQ(dialogs.texts(), c.told ? std::vector<QString>{S(c.told)} : std::vector<QString>());
    }
}

// The dialog stores a status supplement read as "x" as "X".
TEST_F(CardReadingTest, TheDialogStoresTheStatusSupplementUpperCased)
{
    auto* card = open(S("KN00000001"));
    insert({});
    dialogs.answer(DlgButton::Yes);
    ASSERT_TRUE(readAndSave(card));

    KvkCard lower;
    lower.statusergaenzung = S("x");
    insert(lower);
    TFORM_DLG_KVK_Edit dialog(card);
    ASSERT_TRUE(dialog.LoadKVK(&card->ADOQuery_Kunde_Stammdaten()));
    dialog.Button(S("BitBtn_Auslesen"))->click();
    ASSERT_EQ(dialog.Rows().state(), DatasetState::Edit);
    EXPECT_EQ(dialog.Rows().fieldByName(S("Statusergaenzung")).asString(), S("x"));
    ASSERT_TRUE(dialog.SaveKVK());
    EXPECT_EQ(db().scalar(S("SELECT Statusergaenzung FROM tab_kundendaten_kvk WHERE istArchiv = 0")).toString(),
              S("X"));
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_kundendaten_kvk")).toInt(), 1);
}

// A new row typed in the dialog: the nine digits of an IK give its last seven; a number no insurer
// has becomes the current card only when the user says so; the row names the user who wrote it.
TEST_F(CardReadingTest, TheDialogTakesAnIksLastSevenDigitsAndAsksForAnUnknownInsurer)
{
    auto* card = open(S("KN00000001"));
    TFORM_DLG_KVK_Edit dialog(card);
    ASSERT_TRUE(dialog.LoadKVK(&card->ADOQuery_Kunde_Stammdaten()));
    const auto type = [&dialog](const char* edit, const QString& text) {
        RetypeText(dialog.findChild<QLineEdit*>(S(edit)), text);
    };
    const struct {
        const char* typed;
        DlgButton answer; // to the question about an unknown insurer; Ok: none asked
        const char* stored;
    } cases[] = {
        {"107654321", DlgButton::Ok, "7654321"}, // the IK of "BKK Beispiel"
        {"7777777", DlgButton::No, nullptr},
        {"7777777", DlgButton::Yes, "7777777"},
    };
    const QString question =
        S("Die Kassennummer 7777777 gehört zu keiner bekannten Krankenkasse.\nTrotzdem als aktive KVK speichern?");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        if (dialog.Rows().state() != DatasetState::Insert)
            dialog.Button(S("BitBtn_Neu"))->click();
        type("DBEdit_KK_Nummer", S(c.typed));
        type("DBEdit_VersichertenNr", S("A987654320"));
        type("DBEdit_Vorname", S("Jürgen"));
        type("DBEdit_Familienname", S("Müller"));
        type("DBEdit_Geburtsdatum", S("01031958"));
        type("DBEdit_Statusergaenzung", S("1"));
        if (c.answer != DlgButton::Ok)
            dialogs.answer(c.answer);
        dialog.Button(S("BitBtn_Uebernehmen"))->click();
        EXPECT_EQ(dialogs.wasShown(question), c.answer != DlgButton::Ok);
        EXPECT_TRUE(dialogs.allAnswersUsed());
        const QVariant stored =
            db().scalar(S("SELECT KK_Nummer FROM tab_kundendaten_kvk WHERE istArchiv = 0 AND KK_Nummer = '%1'")
                            .arg(c.stored ? S(c.stored) : S(c.typed)));
        EXPECT_EQ(stored.toString(), c.stored ? S(c.stored) : QString());
        EXPECT_EQ(dialog.Rows().state(), c.stored ? DatasetState::Browse : DatasetState::Insert);
    }
    EXPECT_EQ(db().select(S("SELECT KVK_ID FROM tab_kundendaten_kvk WHERE Bearb_ID <> 7")).rows.size(), 0u);
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_kundendaten_kvk")).toInt(), 2);
}

// The dialog's own words: the list's title "Gueltig", the missing status supplement and the form of
// a birth date in German letters.
TEST_F(CardReadingTest, TheDialogSpeaksGerman)
{
    auto* card = open(S("KN00000001"));
    TFORM_DLG_KVK_Edit dialog(card);
    ASSERT_TRUE(dialog.LoadKVK(&card->ADOQuery_Kunde_Stammdaten()));
    EXPECT_EQ(dialog.findChild<TZorvDevDbGrid*>(S("DBGrid_KVK"))->Columns().Items(3)->TitleCaption(), S("Gueltig"));
    dialog.Button(S("BitBtn_Neu"))->click();
    const auto type = [&dialog](const char* edit, const QString& text) {
        RetypeText(dialog.findChild<QLineEdit*>(S(edit)), text);
    };
    type("DBEdit_KK_Nummer", S("1234567"));
    type("DBEdit_VersichertenNr", S("A987654320"));
    type("DBEdit_Vorname", S("Jürgen"));
    type("DBEdit_Familienname", S("Müller"));
    dialog.Button(S("BitBtn_Uebernehmen"))->click();
    EXPECT_TRUE(dialogs.wasShown(S("Ergänzen Sie nachfolgende Angaben!\n\nStatusergaenzung")));
    type("DBEdit_Statusergaenzung", S("1"));
    type("DBEdit_Geburtsdatum", S("0103"));
    dialog.Button(S("BitBtn_Uebernehmen"))->click();
    EXPECT_TRUE(dialogs.wasShown(S("also im Format \"DDMMYYYY\" ohne Trenn- und Leerzeichen sein!")));
    EXPECT_TRUE(dialogs.wasShown(S("DD = Tag zweistellig (mit führender 0)")));
}

} // namespace
