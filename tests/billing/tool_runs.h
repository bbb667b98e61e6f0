#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// How the servers of the tests run their set-up tools (openssl, ssh-keygen, useradd, db-server).
struct ToolRun {
    QByteArray input;
    QByteArray* output = nullptr;
    QString workingFolder;
    QProcessEnvironment environment; // empty: the test's own
};

// Runs the program to its end; false with the reason in `problem` when it is missing or fails.
bool RunTool(const QString& program, const QStringList& arguments, const ToolRun& how, QString& problem);
