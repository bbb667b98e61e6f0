#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QXmlStreamWriter>

#include <optional>
#include <vector>

#include "data/core/money.h"

// The eDl file of the XML channels: XML 1.0 in UTF-8, indented, root "eDl", one "Rezept" per case
// with its "Position" and one "Behandlungsmassnahme" per billable visit. Numbers use "." whatever
// the locale; amounts come from cents.

// One case as the file carries it.
struct EdlPrescription {
    QString receiptNumber; // "Rezept-ID": the receipt number of the prescription form
    // False when the insured data were not found once: the personal attributes and the position
    // number stay empty.
    bool insuredFound = true;
    QString insuranceNo;
    QString lastName;
    QString firstName;
    QString status; // status and supplement, trimmed
    QString street;
    QString postalCode;
    QString city;
    QDate birthDate;
    QString bsnr;
    QString doctorNo;
    QString insurerIk;
    QDate issued;
    // The data centres' attributes (SFTP channels only).
    QString gkz;
    QDate approved;
    int prescriptionUploads = 0;
    std::optional<int> tariffArea;

    Money grossTotal;
    QString positionNumber;
    struct Visit {
        QDate date;
        Money price;
        bool hasSignature = false;
    };
    std::vector<Visit> visits;
};

class EdlDocument {
public:
    // dataCentreAttributes: "GKZ", "Genehmigungsdatum", "VO", "TK", "Betrag" and "eTNB" as the SFTP
    // channels write them.
    explicit EdlDocument(bool dataCentreAttributes);
    // Refuses (DataError, naming the insured person) a case with a character XML cannot hold or
    // one the writer failed on.
    void add(const EdlPrescription& prescription);
    // The complete document; the writer is done afterwards. DataError when it could not be written.
    QByteArray finish();

private:
    void writeCase(const EdlPrescription& prescription);

    bool m_dataCentre;
    QByteArray m_bytes;
    QBuffer m_buffer;
    QXmlStreamWriter m_xml;
};

// "%1.2f" of the amount: "123.40".
QString EdlAmountFixed(Money amount);
// The amount without trailing zeros: "12.5", "12", "0".
QString EdlAmountShort(Money amount);
