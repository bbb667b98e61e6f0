#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/main_data_module.h"
#include "data/session/standorte.h"
#include "shell/login/login_dialog.h"
#include "shell/login/user_switch_dialog.h"
#include "shell/mainwindow/main_window.h"
#include "stub_frames.h"
#include "support/demo_database.h"
#include "support/login_test_support.h"
#include "support/shell/desk_window.h"
#include "support/text.h"
#include "support/waiting.h"

// The main window after a login of the demo administrator (or another demo user) at "Mitte", on
// the demo database.
class MainWindowTest : public DemoDbTest {
protected:
    explicit MainWindowTest(QString user = S("admin")) : m_user(std::move(user)) {}
    void SetUp() override
    {
        FrameLog().clear();
        desk = std::make_unique<MasterdataDesk>(databaseName());
        window = &desk->window();
        logIn(m_user);
    }
    void TearDown() override
    {
        window = nullptr;
        desk.reset();
        DbConnection::setMain(&db());
    }

    // What the login dialog does for the main window.
    void logIn(const QString& user) { ASSERT_TRUE(desk->logIn(user)); }
    TZorvDevFrameManager* manager(int standortId) const
    {
        for (TZorvDevStandort* standort : window->standorte().Standorte()) {
            if (standort->StandortID() == standortId)
                return qobject_cast<TZorvDevFrameManager*>(standort->FrameManager());
        }
        return nullptr;
    }
    template <class T = StubFrame> T* show(const QString& name)
    {
        TFRAME_DEFAULT* frame = nullptr;
        window->CurrentFrameManager()->ShowFrame(frame, name, T::StaticClassName(), S("Knoten ") + name, {3, 2},
                                                 window->TreeView_AktiveVorgaenge(), window->ActiveFramesRoot(), -1,
                                                 nullptr, true);
        return qobject_cast<T*>(frame);
    }
    QStringList activeNodes() const
    {
        QStringList texts;
        QTreeWidgetItem* root = window->ActiveFramesRoot();
        for (int i = 0; root && i < root->childCount(); ++i)
            texts << root->child(i)->text(0);
        return texts;
    }
    void openNord() { window->standorte().OpenStandort(2, S("Nord"), true); }
    void openMitte() { window->standorte().OpenStandort(1, S("Mitte"), true); }

    std::unique_ptr<MasterdataDesk> desk;
    TFORM_HF* window = nullptr;

private:
    QString m_user;
};

// Acts as the user once a modal dialog of type T is up (the caller opens it next); keep the
// answer until the dialog has closed.
template <class T> std::unique_ptr<QTimer> WhenModal(std::function<void(T&)> act)
{
    return WhenUp<T>(std::move(act));
}

// Runs the user switch dialog as a user would, once it is up: name, password, "Anmelden".
inline bool switchUserTo(TFORM_HF& window, const QString& user)
{
    const auto poll = WhenModal<TFORM_USERSWITCH>([user](TFORM_USERSWITCH& dialog) {
        dialog.findChild<QLineEdit*>(S("Edit_Username"))->setText(user);
        dialog.findChild<QLineEdit*>(S("Edit_Passwort"))->setText(TestPassword());
        dialog.findChild<QPushButton*>(S("BitBtn_Anmelden"))->click();
    });
    return window.SwitchUser();
}
