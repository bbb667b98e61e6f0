#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

#include "data/core/money.h"

// One SEPA direct-debit initiation message (pain.008.001.02: one group header, one payment
// information block, any number of transactions). The host fills the headers through two hooks
// and adds one record per debit; the writer knows no table.

enum class TZorvDevSepaBelegart { blUnknown, blUeberweisung, blLastschrift };
enum class TZorvDevSepaCountry { coDeutschland };
enum class TZorvDevSepaSeqTp { stFRST, stRCUR, stOOFF, stFNAL };

// One direct debit.
struct TZorvDevSepaDatensatz {
    QString EndToEndId;
    Money Betrag;
    QString MndtId;
    QDate DtOfSgntr;
    QString DbtrNm;
    QString DbtrIBAN;
    QString Ustrd;
};

// The group header the host gives: message id, creation time (written in UTC) and the
// initiating party.
struct TZorvDevSepaTransferHeader {
    QString MessageID;
    QDateTime CreateDateTime;
    QString Zahlungsempfaenger;
};

// The payment information the host gives: creditor, its account and identifier, mode ("CORE"
// or "COR1", any case) and the requested collection date.
struct TZorvDevSepaPaymentHeader {
    QString PmtInfId;
    bool BtchBookg = true;
    QDate ReqdColltnDt;
    QString Cdtr;
    QString CdtrAcct;
    QString PrvtId;
    QString CoreMode;
};

class TZorvDevSepaWriter {
public:
    TZorvDevSepaBelegart Belegart = TZorvDevSepaBelegart::blLastschrift;
    TZorvDevSepaCountry Country = TZorvDevSepaCountry::coDeutschland;
    TZorvDevSepaSeqTp SepaSeqTp = TZorvDevSepaSeqTp::stFRST;
    // Asked once per build; without a hook the header stays empty (and fails the schema).
    std::function<void(TZorvDevSepaTransferHeader&)> onGetTransferHeaderData;
    std::function<void(TZorvDevSepaPaymentHeader&)> onGetPaymentHeaderData;

    // A new empty record at the end of the list.
    TZorvDevSepaDatensatz& AddDatensatz();
    void Clear() { m_records.clear(); }
    const QList<TZorvDevSepaDatensatz>& Datensaetze() const { return m_records; }
    int Count() const { return static_cast<int>(m_records.size()); }
    Money Summe() const;

    // The whole message as UTF-8 XML, every name cut to the EPC's 70 characters. Throws DataError
    // "Falscher CORE Mode - CORE und COR1 zulässig" for another mode.
    QByteArray BuildDocument() const;

private:
    QList<TZorvDevSepaDatensatz> m_records;
};

// Names and purposes in the character set German banks accept in SEPA files (letters, digits,
// blank and / - ? : ( ) . , ' +): "&" → "+", ";" → ",", "ß" → "ss", umlauts as two letters,
// other Latin letters without their marks ("é" → "e", "ł" → "l"), any other character a blank.
QString SepaCharText(char32_t c);
QString SepaCharText(QChar c);
// Each character through SepaCharText, but letters of other scripts transliterated first, a run
// at a time with their vowel signs and points ("Müller Ελένη" → "Mueller Eleni", "Иван" → "Ivan",
// "सुनील" → "sunila") and a capital umlaut before small letters
// as "Ae", "Oe", "Ue" ("Öztürk" → "Oeztuerk"), without runs of blanks or blanks at the
// ends; a name of characters outside the set with no transliteration (emoji) comes out empty (and
// the debit is refused).
QString SepaText(const QString& text);
// The shortest decimal text of an amount with "." and at most two places: 30, 16.5, 1234.56.
QString SepaAmountText(Money amount);

// Why a debit cannot enter a file (no valid IBAN, no name, an amount below 0.01, no mandate
// date); empty when it can.
QString SepaDatensatzFehler(const TZorvDevSepaDatensatz& record);
// Why the creditor's data cannot head a file (holder, IBAN, creditor identifier); empty when it
// can.
QString SepaGlaeubigerFehler(const QString& name, const QString& iban, const QString& glaeubigerId);
