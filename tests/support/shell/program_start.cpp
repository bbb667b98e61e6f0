/*
 * Prepares the settings and environment for a program start against the suite's database, and logs
 * in through the real dialog by filling its fields. SetUp swaps the runtime folder for a temporary
 * one and remembers the former value, which TearDown puts back.
 */
#include "support/shell/program_start.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "shell/login/login_dialog.h"
#include "support/login_test_support.h"

void ProgramStartTest::SetUp()
{
    ClearWorkstationSettings();
    StoreTestProfile(QStringLiteral("Demo"), databaseName(), true);
    // Has to be read before the next line overwrites it.
    m_runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", m_folder.path().toLocal8Bit());
}

void ProgramStartTest::TearDown()
{
    qputenv("XDG_RUNTIME_DIR", m_runtime);
    DropProgramModules(&db());
    ClearWorkstationSettings();
}

bool LogInAtTheDialog(const QString& location, const QString& user)
{
    auto* login = qobject_cast<TFORM_LOGIN*>(QApplication::activeModalWidget());
    auto* standort = login ? login->findChild<QComboBox*>(QStringLiteral("ComboBox_Standort")) : nullptr;
    // Without a dialog the box is null too, so this one test covers both; the caller can simply
    // ask again later.
    if (!standort || standort->count() == 0 || !standort->isEnabled())
        return false;
    standort->setCurrentIndex(standort->findText(location));
    QTest::keyClicks(login->findChild<QLineEdit*>(QStringLiteral("Edit_Benutzername")), user);
    QTest::keyClicks(login->findChild<QLineEdit*>(QStringLiteral("Edit_Passwort")), TestPassword());
    login->findChild<QPushButton*>(QStringLiteral("BitBtn_Login"))->click();
    // Means the button was clicked, not that the login was accepted.
    return true;
}
