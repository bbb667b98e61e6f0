#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>

#include "components/cardreader/card_channel.h"
#include "components/cardreader/card_records.h"

class TCTAPIDLL;
class TPollThread;

enum class TCTAPIPollSpeed { psDefault, psSlow, psFast, psFastest };

// One card terminal driven through the CT-API library the settings name. A polling thread
// watches the slot and ends itself when a card goes in or out; the reader then fires
// OnCardInsert or OnCardRemove on the main thread, and the host polls again. Every other command
// runs on the main thread while the thread is not looking: ReadCard and WriteMemberCard of a
// polling reader pause the poll and let it go on afterwards.
class TZorvDevCardReader : public QObject, private CardChannel {
    Q_OBJECT
public:
    // What ReadCard found.
    enum CardKind { NoCard = 0, MemberCard = 2, InsuranceData = 3, EGKNotParsed = 4 };

    explicit TZorvDevCardReader(QObject* parent = nullptr);
    ~TZorvDevCardReader() override;

    // ---- settings; a change disconnects first
    QString CTDll() const { return m_ctDll; }
    void setCTDll(const QString& libraryName);
    quint16 CTPort() const { return m_ctPort; }
    void setCTPort(quint16 port);
    quint16 CTTerminal() const { return m_ctTerminal; }
    void setCTTerminal(quint16 terminal);

    // ---- state
    bool Connected() const { return m_connected; }
    void setConnected(bool connected);
    bool Polling() const { return m_polling; }
    void setPolling(bool polling);
    bool CardInserted() const { return m_cardInserted; }
    void setCardInserted(bool inserted) { m_cardInserted = inserted; }
    TCTAPIPollSpeed PollSpeed() const { return m_pollSpeed; }
    void setPollSpeed(TCTAPIPollSpeed speed); // restarts a running poll
    static int PollInterval(TCTAPIPollSpeed speed);
    // The driver's error number when the last command failed, else its status word; 255 when
    // nothing was sent. Written by the poll thread too.
    int CTResult() const { return m_ctResult; }
    QString PollMessage() const;
    bool SlotReady() const { return m_slotReady; }

    // ---- events, fired on the main thread and never inside one another: a change seen while a
    // handler still runs (processing messages) follows when it has returned
    std::function<void(TZorvDevCardReader&)> OnCardInsert;
    std::function<void(TZorvDevCardReader&)> OnCardRemove;
    std::function<void(TZorvDevCardReader&, const QString& message)> OnPollException;

    // ---- terminal
    bool Connect();
    void Disconnect();
    bool Reconnect();
    bool StartPolling();
    void StopPolling();
    // True when the slot changed since the last look (also run by the poll thread).
    bool CheckCardState();

    // ---- card
    int ReadCard(); // CardKind
    bool EjectCard();
    bool WriteMemberCard(int cardKind, const QString& pin = {});
    int RequestICC(); // 0 none, 1 memory card, 2 processor card
    bool SelectKVKApplication();
    bool SelectMasterFile();
    bool ReadBinary(quint8 le);
    bool SelectEGKApplication();
    bool ReadEGK();
    bool UpdateBinary(int offset, int count);
    bool VerifyPin(const QString& pin);
    bool ParseCardData(int cardKind);

    // ---- what was read last (and, for WriteMemberCard, the key to write)
    std::array<quint8, 256> CardData{};
    int CardDataLength = 0;
    TZorvDevCTAPI_KVK KVKData;
    TZorvDevCTAPI_EGK EGKData;
    TZorvDevCTAPI_MOVANTA MemberCardData;

protected:
    virtual void DoPollException();
    virtual void DoCardInsert();
    virtual void DoCardRemove();

private:
    friend class TPollThread;

    CardReply transmit(quint8 dad, const QByteArray& command, int responseSize) override;
    bool sendCardCommand(quint8 dad, const QByteArray& command, int responseSize, CardReply* reply = nullptr);
    void setPollMessage(const QString& message);
    void PollEnded(quint64 pollSerial);
    bool pausePolling();
    void resumePolling();
    bool tryMemberCard();
    bool tryInsuranceCard();

    // A slot change or polling failure waiting for its event.
    struct PendingEvent {
        enum Kind { PollException, CardInsert, CardRemove } kind;
        QString message;
    };

    std::unique_ptr<TCTAPIDLL> m_dll;
    std::unique_ptr<TPollThread> m_pollThread;
    quint64 m_pollSerial = 0;
    QString m_ctDll;
    quint16 m_ctPort = 0;
    quint16 m_ctTerminal = 0;
    TCTAPIPollSpeed m_pollSpeed = TCTAPIPollSpeed::psDefault;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_polling{false};
    std::atomic<bool> m_cardInserted{false};
    std::atomic<int> m_ctResult{255};
    bool m_slotReady = false;
    mutable QMutex m_pollMessageLock;
    QString m_pollMessage;
    std::deque<PendingEvent> m_pendingEvents;
    bool m_firingEvent = false;
};

// A polling failure without an OnPollException handler.
class CardReaderError : public std::runtime_error {
public:
    explicit CardReaderError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
