#pragma once

#include <QDate>
#include <QString>

#include <functional>

// A DTAUS file (the German banks' fixed-record exchange format) for one ordering account: an A
// record of 128 characters, a C record of 256 characters per booking and an E record of 128
// characters with counts and check sums, one after another without line breaks. Every
// operation answers false instead of raising and leaves its message in LastError().

enum class TZorvDevDTADirection { dtaDebitor, dtaCreditor };

class TZorvDevDTAWriter {
public:
    enum State { dsClosed = 0, dsOpen = 1, dsFinished = 2 };

    // Properties change only while the writer is closed; other changes are ignored.
    void setDTADirection(TZorvDevDTADirection direction);
    void setMyAccountCode(const QString& code);
    void setMyAccountName(const QString& name);
    void setMyBankCode(const QString& code);
    // No date (an invalid QDate) for none.
    void setMyExecuteDate(const QDate& date);
    // The submitter's reference of the A record (its last ten digits); 0 for none.
    void setMyReference(qint64 reference);

    // Back to closed with count and sums 0; the properties stay.
    void Clear();
    // Writes the A record; true when the writer is open afterwards (also when it already was).
    [[nodiscard]] bool Open();
    // Key selector 0: direct debit by authorisation ("05000"), 1: by mandate ("04000").
    [[nodiscard]] bool AddBooking(const QString& blz, const QString& kto, int keySelector, const QString& purpose,
                                  qint32 cents, const QString& name);
    // Writes the E record; true when the writer is finished afterwards (also when it already was).
    [[nodiscard]] bool Finish();
    // Writes the buffer of a finished writer in one piece; nothing is left behind on a failure.
    [[nodiscard]] bool SaveToFile(const QString& fileName);

    State state() const { return m_state; }
    int Count() const { return m_count; }
    qint64 SumKonten() const { return m_sumKonten; }
    qint64 SumBLZ() const { return m_sumBlz; }
    qint64 SumBetraege() const { return m_sumBetraege; }
    const QString& Buffer() const { return m_buffer; }
    const QString& LastError() const { return m_lastError; }

    // The workstation's day the A record carries; tests pin it.
    std::function<QDate()> today = [] { return QDate::currentDate(); };

private:
    bool fail(const QString& message);

    TZorvDevDTADirection m_direction = TZorvDevDTADirection::dtaCreditor;
    QString m_myAccountCode;
    QString m_myAccountName;
    QString m_myBankCode;
    QDate m_myExecuteDate;
    qint64 m_myReference = 0;

    State m_state = dsClosed;
    int m_count = 0;
    qint64 m_sumKonten = 0;
    qint64 m_sumBlz = 0;
    qint64 m_sumBetraege = 0;
    QString m_buffer;
    QString m_lastError;
};

// Field formatters of the records: trimmed, cut and filled to the width, in the DTAUS
// character set (letters upper case, umlauts as "[", "\", "]", "ß" as "~", other Latin letters
// without their marks, "é" as "E", any other character blank).
QString DTAText(const QString& text, int width);
// Eight digits with zeros in front; empty when no bank code of 10000000 to 89999999.
QString DTABankCode(const QString& text);
// Ten digits with zeros in front; empty when no account number of 1 to 9999999999.
QString DTAAccountCode(const QString& text);
