#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include "customers/card/card_opener.h"
#include "customers/card/customer_card.h"
#include "customers/customers_library.h"
#include "customers/duplicates/check_kunde_bestand_dialog.h"
#include "data/core/dialogs.h"
#include "data/session/login_check.h"
#include "shell/frames/frame_manager.h"
#include "support/preset_dialogs.h"
#include "support/shell/customers_db_test.h"

// Customer cards in a frame manager of their own, on the suite's database, with the card opener
// recorded in `opened`.
class CustomerCardTest : public CustomersDbTest {
protected:
    void SetUp() override
    {
        CustomersDbTest::SetUp();
        SetKundeCardOpener([this](const QString& id) { opened << id; });
        RegisterCustomersLibrary();
        manager.SetDefaultParent(&area);
    }
    void TearDown() override
    {
        SetKundeCardOpener({});
        CustomersDbTest::TearDown();
    }
    TFRAME_Kundenstammdaten_ZorvDevCtrl* open(const QString& id)
    {
        TFRAME_Kundenstammdaten_ZorvDevCtrl* card = nullptr;
        EXPECT_TRUE(manager.OpenFrame(card, S("FRAME_KundenstammdatenEx_") + id, nullptr, true));
        EXPECT_TRUE(card->LoadKunde(id));
        return card;
    }
    // Works as an administrator, who has the money right. The user outlives the frames, which the
    // fixture closes after the test.
    void asAdministrator()
    {
        static TZorvBenutzerClass admin;
        admin.IstAdmin = true;
        context.user = &admin;
    }
    static void type(TFRAME_Kundenstammdaten_ZorvDevCtrl* card, const char* edit, const char* text)
    {
        auto* line = card->findChild<QLineEdit*>(S(edit));
        line->setText(S(text));
        Q_EMIT line->textEdited(line->text());
    }
    void newCustomer(TFRAME_Kundenstammdaten_ZorvDevCtrl* card, const char* name2, const char* name1)
    {
        type(card, "DBEdit_Nachname", name2);
        type(card, "DBEdit_Vorname", name1);
        card->ADOQuery_Kunde_Stammdaten().fieldByName(S("Anrede_ID")).setValue(2);
    }

    PresetDialogs dialogs;
    QWidget area;
    TZorvDevFrameManager manager;
    QStringList opened;
};
