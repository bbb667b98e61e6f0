#pragma once

#include <QString>
#include <QStringList>

// The statements of the frame bases.

// Every column of the rows of the table whose keyColumn holds key (a text literal), with
// `onlyCurrent` only those not archived. Table and column are names of the program.
QStringList SqlRecordByKey(const QString& table, const QString& keyColumn, const QString& key, bool onlyCurrent);
