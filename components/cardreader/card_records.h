#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// What the card reader delivers: the insurance data of the older insurance card (KVK) or of the
// electronic health card (eGK), the raw eGK documents and the program's own member card.

struct TZorvDevCTAPI_KVK {
    QString Familienname;
    QString Vorname;
    QString Namenszusatz;
    QString Titel;
    QString Geburtsdatum; // DDMMYYYY
    QString Strasse;
    QString PLZ;
    QString Ort;
    QString Laendercode;
    QString Versichertennummer;
    QString Kassennummer;
    QString Kassenname;
    QString WOP;
    QString Status;
    QString Statusergaenzung;
    QString GueltigBis; // MMYY
    bool IsEGK = false;

    void clear() { *this = TZorvDevCTAPI_KVK(); }
};

// The inflated documents as they lie on the card; their XML declaration names the encoding.
struct TZorvDevCTAPI_EGK {
    QByteArray VD;  // insurance data
    QByteArray GVD; // protected insurance data, empty when the card has none
    QByteArray PD;  // personal data

    void clear() { *this = TZorvDevCTAPI_EGK(); }
};

struct TZorvDevCTAPI_MOVANTA {
    bool Valid = false;
    QString Header;
    QString Spare;
    QString MemberKey;
};

// Card contents that cannot be read (bad container, bad XML); the text is German and can be shown.
class CardDataError : public std::runtime_error {
public:
    explicit CardDataError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};
