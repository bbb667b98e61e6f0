#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "support/demo_database.h"

// A suite that starts the program as main() does, on the demo provider: its profile points to the
// suite's database, and a runtime folder of its own keeps any running program from being found
// as the first start.
class ProgramStartTest : public DemoDbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    QTemporaryDir m_folder;
    QByteArray m_runtime;
};

// At the login dialog, once it lists its locations: chooses `location`, types the user and the
// test password and logs in. False while the dialog is not up or not ready.
bool LogInAtTheDialog(const QString& location, const QString& user);
