#pragma once

#include <QByteArray>
#include <QString>

// What xmllint says of a text against an XML schema (`xmllint --noout --schema`).
struct XmlSchemaVerdict {
    int exitCode = -1; // 0: valid
    QString output;
};
XmlSchemaVerdict CheckXmlSchema(const QByteArray& xml, const QString& schemaPath);
