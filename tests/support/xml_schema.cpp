/*
 * Writes the text to a temporary file and runs xmllint on it, which must be on the PATH; the
 * folder is removed on return.
 */
#include "support/xml_schema.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

XmlSchemaVerdict CheckXmlSchema(const QByteArray& xml, const QString& schemaPath)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("checked.xml"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml);
    // Closing flushes the text to the file before xmllint reads it.
    file.close();
    QProcess xmllint;
    xmllint.setProcessChannelMode(QProcess::MergedChannels);
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), schemaPath, path});
    EXPECT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.exitStatus(), QProcess::NormalExit);
    return {xmllint.exitCode(), QString::fromUtf8(xmllint.readAll())};
}
