#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "support/test_environment.h"
#include "support/text.h"
#include "support/xml_schema.h"

// Reading back SEPA messages: the schema check and what the schema cannot check.

// The test's own ISO 13616 check: the first four characters moved to the end, letters as 10 to
// 35, the number modulo 97 in wide arithmetic.
inline int IbanRemainder(const QString& iban)
{
    const QString moved = iban.mid(4) + iban.left(4);
    unsigned __int128 number = 0;
    for (const QChar c : moved) {
        if (c.isDigit())
            number = number * 10 + static_cast<unsigned>(c.digitValue());
        else
            number = number * 100 + static_cast<unsigned>(c.unicode() - u'A' + 10);
    }
    return static_cast<int>(number % 97);
}

// Exit code of xmllint checking a message against pain.008.001.02.
inline int ValidatePain008(const QByteArray& xml)
{
    const XmlSchemaVerdict verdict = CheckXmlSchema(xml, SourceDir() + S("/tests/contracts/pain.008.001.02.xsd"));
    EXPECT_EQ(verdict.exitCode, 0) << verdict.output.toStdString();
    return verdict.exitCode;
}

// Every element's text by its path below the root ("CstmrDrctDbtInitn/GrpHdr/NbOfTxs"), in
// document order.
inline QList<QPair<QString, QString>> ReadElements(const QByteArray& xml)
{
    QList<QPair<QString, QString>> out;
    QXmlStreamReader reader(xml);
    QStringList path;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path.append(reader.name().toString());
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            out.append({path.mid(1).join(u'/'), reader.text().toString()});
        } else if (reader.isEndElement()) {
            path.removeLast();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return out;
}

inline QStringList ValuesAt(const QList<QPair<QString, QString>>& elements, const QString& path)
{
    QStringList values;
    for (const auto& [where, text] : elements) {
        if (where == path)
            values.append(text);
    }
    return values;
}
