#include "components/cardreader/card_reader.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <vector>

#include "components/cardreader/card_parsers.h"
#include "components/cardreader/ctapi_dll.h"
#include "components/cardreader/egk_documents.h"
#include "components/cardreader/egk_files.h"
#include "data/core/dialogs.h"

namespace {

constexpr quint8 DadCard = CTAPI_ADDR_ICC1;
constexpr quint8 DadTerminal = CTAPI_ADDR_CT;
// The driver's error number for a reply that breaks its own length rules.
constexpr int TransferError = -CTAPI_ERR_TRANS;

} // namespace

// Looks at the slot every interval and ends itself at the first change; waking every 25 ms keeps
// StopPolling quick.
class TPollThread : public QThread {
public:
    TPollThread(TZorvDevCardReader& reader, int intervalMs, quint64 serial)
        : m_reader(reader), m_interval(intervalMs), m_serial(serial)
    {
    }
    quint64 serial() const { return m_serial; }
    // It saw a change and queued its hand-over.
    bool handedOver() const { return m_handedOver; }

protected:
    void run() override
    {
        QElapsedTimer clock;
        clock.start();
        qint64 lastPoll = 0;
        bool endedByItself = false;
        while (!isInterruptionRequested()) {
            msleep(25);
            if (isInterruptionRequested())
                break;
            if (clock.elapsed() - lastPoll <= m_interval)
                continue;
            try {
                if (m_reader.CheckCardState()) {
                    endedByItself = true;
                    break;
                }
            } catch (const std::exception& e) {
                m_reader.setPollMessage(QString::fromUtf8(e.what()));
                endedByItself = true;
                break;
            } catch (...) {
                m_reader.setPollMessage(QStringLiteral("Unbekannter Fehler beim Abfragen des Kartenlesers"));
                endedByItself = true;
                break;
            }
            lastPoll = clock.elapsed();
        }
        if (endedByItself) {
            // The events belong to the main thread; the serial tells a stale hand-over from a current one.
            TZorvDevCardReader* reader = &m_reader;
            const quint64 serial = m_serial;
            m_handedOver = true;
            QMetaObject::invokeMethod(
                reader, [reader, serial] { reader->PollEnded(serial); }, Qt::QueuedConnection);
        }
    }

private:
    TZorvDevCardReader& m_reader;
    const int m_interval;
    const quint64 m_serial;
    std::atomic<bool> m_handedOver{false};
};

TZorvDevCardReader::TZorvDevCardReader(QObject* parent) : QObject(parent), m_dll(std::make_unique<TCTAPIDLL>()) {}

TZorvDevCardReader::~TZorvDevCardReader()
{
    Disconnect();
}

// ---------------------------------------------------------------- settings and state

void TZorvDevCardReader::setCTDll(const QString& libraryName)
{
    if (libraryName == m_ctDll)
        return;
    Disconnect();
    m_ctDll = libraryName;
}

void TZorvDevCardReader::setCTPort(quint16 port)
{
    if (port == m_ctPort)
        return;
    Disconnect();
    m_ctPort = port;
}

void TZorvDevCardReader::setCTTerminal(quint16 terminal)
{
    if (terminal == m_ctTerminal)
        return;
    Disconnect();
    m_ctTerminal = terminal;
}

void TZorvDevCardReader::setConnected(bool connected)
{
    if (connected)
        Connect();
    else
        Disconnect();
}

void TZorvDevCardReader::setPolling(bool polling)
{
    if (polling == m_polling)
        return;
    if (polling)
        StartPolling();
    else
        StopPolling();
}

void TZorvDevCardReader::setPollSpeed(TCTAPIPollSpeed speed)
{
    if (speed == m_pollSpeed)
        return;
    m_pollSpeed = speed;
    if (m_polling) {
        StopPolling();
        StartPolling();
    }
}

int TZorvDevCardReader::PollInterval(TCTAPIPollSpeed speed)
{
    switch (speed) {
    case TCTAPIPollSpeed::psSlow:
        return 2000;
    case TCTAPIPollSpeed::psFast:
        return 500;
    case TCTAPIPollSpeed::psFastest:
        return 100;
    case TCTAPIPollSpeed::psDefault:
        break;
    }
    return 1000;
}

QString TZorvDevCardReader::PollMessage() const
{
    QMutexLocker lock(&m_pollMessageLock);
    return m_pollMessage;
}

void TZorvDevCardReader::setPollMessage(const QString& message)
{
    QMutexLocker lock(&m_pollMessageLock);
    m_pollMessage = message;
}

// ---------------------------------------------------------------- commands

CardReply TZorvDevCardReader::transmit(quint8 dad, const QByteArray& command, int responseSize)
{
    CardReply reply;
    responseSize = std::clamp(responseSize, 0, 65535);
    // The buffer is as large as the length announced to the driver.
    std::vector<quint8> response(static_cast<size_t>(responseSize));
    quint8 sad = CTAPI_ADDR_HOST;
    quint16 lenr = static_cast<quint16>(responseSize);
    if (command.size() > TCTAPIDLL::MaxCommandLength) {
        reply.rc = -CTAPI_ERR_INVALID;
    } else {
        reply.rc = m_dll->Data(m_ctTerminal, dad, sad, static_cast<quint16>(command.size()),
                               reinterpret_cast<const quint8*>(command.constData()), lenr, response.data());
        // A reply without its status word, or longer than the buffer, cannot be trusted.
        if (reply.rc == 0 && (lenr < 2 || lenr > responseSize))
            reply.rc = TransferError;
    }
    if (reply.rc != 0) {
        m_ctResult = reply.rc;
        return reply;
    }
    reply.sw = static_cast<quint16>(response[lenr - 2] << 8 | response[lenr - 1]);
    reply.data = QByteArray(reinterpret_cast<const char*>(response.data()), lenr - 2);
    m_ctResult = reply.sw;
    return reply;
}

bool TZorvDevCardReader::sendCardCommand(quint8 dad, const QByteArray& command, int responseSize, CardReply* reply)
{
    m_ctResult = 255;
    if (!m_connected)
        return false;
    CardReply r = transmit(dad, command, responseSize);
    const bool ok = r.ok();
    if (reply)
        *reply = std::move(r);
    return ok;
}

bool TZorvDevCardReader::Connect()
{
    if (m_connected)
        return true;
    m_ctResult = 255;
    m_cardInserted = false;
    m_slotReady = true;
    setPollMessage({});
    m_dll->LoadDll(m_ctDll);
    if (!m_dll->IsLoaded())
        return false;
    m_ctResult = m_dll->Init(m_ctTerminal, m_ctPort);
    if (m_ctResult == 0) {
        const CardReply reset = transmit(DadTerminal, Apdu({0x20, 0x11, 0x00, 0x00}), 2);
        m_connected = reset.ok();
        if (!m_connected)
            m_dll->Close(m_ctTerminal); // the result stays the reset's
    }
    if (!m_connected)
        m_dll->UnloadDll();
    return m_connected;
}

void TZorvDevCardReader::Disconnect()
{
    StopPolling();
    m_ctResult = 255;
    if (m_connected) {
        m_connected = false;
        m_ctResult = m_dll->Close(m_ctTerminal);
        m_dll->UnloadDll();
    }
}

bool TZorvDevCardReader::Reconnect()
{
    Disconnect();
    Connect();
    return m_connected;
}

bool TZorvDevCardReader::CheckCardState()
{
    if (!m_connected)
        return false;
    const CardReply reply = transmit(DadTerminal, Apdu({0x20, 0x13, 0x00, 0x80, 0x00}), 65535);
    if (reply.rc != 0)
        return false;
    // Status object: tag 80, length, one status byte per slot (bit 0: a card is there).
    const QByteArray& d = reply.data;
    if (reply.sw == 0x9000 && d.size() >= 3 && static_cast<quint8>(d[0]) == 0x80 && d[1] != 0) {
        const bool present = (static_cast<quint8>(d[2]) & 0x01) != 0;
        if (present == m_cardInserted)
            return false;
        m_cardInserted = present;
        return true;
    }
    // An answer without a status: a card that was there counts as removed.
    return m_cardInserted.exchange(false);
}

int TZorvDevCardReader::RequestICC()
{
    m_ctResult = 255;
    if (!m_connected)
        return 0;
    if (!m_slotReady && !EjectCard())
        return 0;
    const CardReply reply = transmit(DadTerminal, Apdu({0x20, 0x12, 0x01, 0x00}), 2);
    if (reply.rc != 0)
        return 0;
    m_slotReady = false;
    if (reply.sw == 0x9000)
        return 1;
    if (reply.sw == 0x9001)
        return 2;
    return 0;
}

bool TZorvDevCardReader::EjectCard()
{
    m_ctResult = 255;
    if (!m_connected)
        return false;
    const CardReply reply = transmit(DadTerminal, Apdu({0x20, 0x15, 0x01, 0x00}), 2);
    m_slotReady = reply.rc == 0 && (reply.sw == 0x9000 || reply.sw == 0x9001 || reply.sw == 0x6200);
    return m_slotReady;
}

bool TZorvDevCardReader::SelectKVKApplication()
{
    return sendCardCommand(DadCard, Apdu({0x00, 0xA4, 0x04, 0x00, 0x06, 0xD2, 0x76, 0x00, 0x00, 0x01, 0x01}), 2);
}

bool TZorvDevCardReader::SelectMasterFile()
{
    return sendCardCommand(DadCard, Apdu({0x00, 0xA4, 0x00, 0x00, 0x02, 0x3F, 0x00}), 2);
}

bool TZorvDevCardReader::SelectEGKApplication()
{
    return sendCardCommand(DadCard, Apdu({0x00, 0xA4, 0x04, 0x0C, 0x06, 0xD2, 0x76, 0x00, 0x00, 0x01, 0x02}), 2);
}

bool TZorvDevCardReader::ReadBinary(quint8 le)
{
    CardReply reply;
    sendCardCommand(DadCard, Apdu({0x00, 0xB0, 0x00, 0x00, le}), 258, &reply);
    if (!m_connected || reply.rc != 0)
        return false;
    CardDataLength = static_cast<int>(std::min<qsizetype>(reply.data.size(), CardData.size()));
    CardData.fill(0);
    std::copy_n(reply.data.cbegin(), CardDataLength, CardData.begin());
    return reply.sw == 0x9000 || reply.sw == 0x6282;
}

bool TZorvDevCardReader::ReadEGK()
{
    CardDataLength = 0;
    m_ctResult = 255;
    EGKData.clear();
    if (!m_connected)
        return false;
    switch (ReadEGKFiles(*this, EGKData)) {
    case EGKReadResult::Ok:
        return true;
    case EGKReadResult::CommandFailed:
        return false;
    case EGKReadResult::DataInvalid:
        break;
    }
    m_ctResult = 0x6281;
    return false;
}

bool TZorvDevCardReader::UpdateBinary(int offset, int count)
{
    if (offset < 0 || count < 0 || offset + count > 256 || offset == 255 || count == 255) {
        m_ctResult = 1;
        return false;
    }
    QByteArray command = Apdu({0x00, 0xD6, 0x00, offset, count});
    command.append(reinterpret_cast<const char*>(CardData.data()) + offset, count);
    CardReply reply;
    sendCardCommand(DadCard, command, 2, &reply);
    return m_connected && reply.rc == 0 && (reply.sw == 0x9000 || reply.sw == 0x6200);
}

bool TZorvDevCardReader::VerifyPin(const QString& pin)
{
    CardReply reply;
    sendCardCommand(DadCard, Apdu({0x00, 0x20, 0x00, 0x00, 0x03}) + PackPin(pin), 1000, &reply);
    if (!m_connected || reply.rc != 0)
        return false;
    return reply.sw != 0x63C1 && reply.sw != 0x63C2 && reply.sw != 0x6983;
}

bool TZorvDevCardReader::ParseCardData(int cardKind)
{
    switch (cardKind) {
    case MemberCard:
        return ParseMemberCard(QByteArrayView(CardData.data(), CardData.size()), MemberCardData);
    case InsuranceData:
        return ParseKVKTemplate(QByteArrayView(CardData.data(), CardDataLength), KVKData);
    case EGKNotParsed:
        try {
            ParseEGKData(EGKData, KVKData);
            return true;
        } catch (const CardDataError& e) {
            ShowError(e.message());
            return false;
        }
    default:
        return false;
    }
}

bool TZorvDevCardReader::tryMemberCard()
{
    return SelectMasterFile() && ReadBinary(MemberCardLength) && ParseCardData(MemberCard);
}

bool TZorvDevCardReader::tryInsuranceCard()
{
    return SelectKVKApplication() && ReadBinary(0) && ParseCardData(InsuranceData);
}

int TZorvDevCardReader::ReadCard()
{
    const bool wasPolling = m_polling;
    const auto pollOn = qScopeGuard([this, resume = pausePolling()] {
        if (resume)
            resumePolling();
    });
    CardDataLength = 0;
    switch (RequestICC()) {
    case 1:
        // A polling reader checks in and mostly sees member cards.
        if (wasPolling) {
            if (tryMemberCard())
                return MemberCard;
            return tryInsuranceCard() ? InsuranceData : NoCard;
        }
        if (tryInsuranceCard())
            return InsuranceData;
        return tryMemberCard() ? MemberCard : NoCard;
    case 2:
        if (SelectEGKApplication() && ReadEGK())
            return ParseCardData(EGKNotParsed) ? InsuranceData : EGKNotParsed;
        return NoCard;
    default:
        return NoCard;
    }
}

bool TZorvDevCardReader::WriteMemberCard(int cardKind, const QString& pin)
{
    const auto pollOn = qScopeGuard([this, resume = pausePolling()] {
        if (resume)
            resumePolling();
    });
    if (!m_connected || cardKind != MemberCard || RequestICC() != 1 || !SelectMasterFile())
        return false;
    const QByteArray bytes = BuildMemberCardBytes(MemberCardData.MemberKey);
    std::copy(bytes.cbegin(), bytes.cend(), CardData.begin() + MemberHeaderOffset);
    // A wrong PIN is not fatal here: the card then refuses the write.
    VerifyPin(pin);
    return UpdateBinary(MemberHeaderOffset, static_cast<int>(bytes.size()));
}

// ---------------------------------------------------------------- polling

bool TZorvDevCardReader::StartPolling()
{
    setPollMessage({});
    if (m_polling || !m_connected)
        return m_polling;
    try {
        // A card already in the slot fires no event. A known card is left to the thread, so that
        // one taken out while polling was off gives its remove event at the thread's first look.
        if (!m_cardInserted)
            CheckCardState();
        m_pollThread = std::make_unique<TPollThread>(*this, PollInterval(m_pollSpeed), ++m_pollSerial);
        m_pollThread->start(QThread::HighPriority);
        m_polling = true;
    } catch (const std::exception& e) {
        setPollMessage(QString::fromUtf8(e.what()));
        DoPollException();
    }
    return m_polling;
}

void TZorvDevCardReader::StopPolling()
{
    if (m_pollThread) {
        m_pollThread->requestInterruption();
        m_pollThread->wait();
        m_pollThread.reset(); // a hand-over still queued is now stale
    }
    m_polling = false;
}

// A command on demand of a polling reader (one terminal at the desk checks in and reads insurance
// cards): the thread stops looking for it. A change the thread had seen already is handed over
// all the same, and its handler polls again; otherwise true: the poll is to go on afterwards.
// Polling() stays true meanwhile, so that nobody starts a thread that talks into the command.
bool TZorvDevCardReader::pausePolling()
{
    if (!m_polling || !m_pollThread)
        return false;
    m_pollThread->requestInterruption();
    m_pollThread->wait();
    if (m_pollThread->handedOver())
        return false;
    m_pollThread.reset();
    return true;
}

void TZorvDevCardReader::resumePolling()
{
    // Stopped meanwhile (a disconnect), or started again: theirs to say.
    if (!m_polling || m_pollThread)
        return;
    m_polling = false;
    try {
        // A card the command found fires no insert: it was read on demand, not put in for check-in.
        StartPolling();
    } catch (const CardReaderError&) {
        // Without a handler the message stays in PollMessage(); the command's result stands.
    }
}

void TZorvDevCardReader::PollEnded(quint64 pollSerial)
{
    if (!m_pollThread || m_pollThread->serial() != pollSerial)
        return;
    StopPolling();
    const QString message = PollMessage();
    m_pendingEvents.push_back({message.isEmpty()
                                   ? (m_cardInserted ? PendingEvent::CardInsert : PendingEvent::CardRemove)
                                   : PendingEvent::PollException,
                               message});
    // A handler of ours is processing messages: its caller fires this one when it has returned,
    // so that what the handler set up (the signature of a check-in) is there for the removal.
    if (m_firingEvent)
        return;
    m_firingEvent = true;
    const auto done = qScopeGuard([this] { m_firingEvent = false; });
    while (!m_pendingEvents.empty()) {
        const PendingEvent event = m_pendingEvents.front();
        m_pendingEvents.pop_front();
        try {
            switch (event.kind) {
            case PendingEvent::PollException:
                setPollMessage(event.message);
                DoPollException();
                break;
            case PendingEvent::CardInsert:
                DoCardInsert();
                break;
            case PendingEvent::CardRemove:
                DoCardRemove();
                break;
            }
        } catch (const std::exception& e) {
            ShowError(QString::fromUtf8(e.what()));
        }
    }
}

void TZorvDevCardReader::DoPollException()
{
    if (!OnPollException)
        throw CardReaderError(PollMessage());
    OnPollException(*this, PollMessage());
}

void TZorvDevCardReader::DoCardInsert()
{
    if (OnCardInsert)
        OnCardInsert(*this);
}

void TZorvDevCardReader::DoCardRemove()
{
    if (OnCardRemove)
        OnCardRemove(*this);
}
