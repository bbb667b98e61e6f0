#include "shell/devices/card_readers.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

#include "components/cardreader/card_errors.h"
#include "components/cardreader/card_reader.h"
#include "components/signature/signature_request.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/widget_helpers.h"
#include "data/session/ctapi_settings.h"
#include "shell/devices/check_in_engine.h"
#include "shell/frames/screen_boundary.h"
#include "shell/window/main_window_host.h"

namespace {
constexpr int kMemberPanel = 1;
constexpr int kKvkPanel = 2;

// A terminal or port number of the settings; false for anything that is no number of 0..65535.
bool readNumber(const QString& text, quint16& number)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 0 || value > 0xFFFF)
        return false;
    number = static_cast<quint16>(value);
    return true;
}

bool pollSpeedOf(int pollMode, TCTAPIPollSpeed& speed)
{
    switch (pollMode) {
    case 0:
        speed = TCTAPIPollSpeed::psSlow;
        return true;
    case 1:
        speed = TCTAPIPollSpeed::psDefault;
        return true;
    case 2:
        speed = TCTAPIPollSpeed::psFast;
        return true;
    case 3:
        speed = TCTAPIPollSpeed::psFastest;
        return true;
    default:
        return false;
    }
}

// The terminal and port of the entry; false when they are no numbers.
bool terminalOf(const TZorvDevEinstellungen& entry, quint16& terminal, quint16& port)
{
    return readNumber(entry.terminalNr, terminal) && readNumber(QString::number(entry.portNr), port);
}

// Names the terminal and port of the entry; false (nothing changed) when they are no numbers.
bool configure(TZorvDevCardReader& reader, const TZorvDevEinstellungen& entry)
{
    quint16 terminal = 0;
    quint16 port = 0;
    if (!terminalOf(entry, terminal, port))
        return false;
    reader.setCTTerminal(terminal);
    reader.setCTPort(port);
    return true;
}

bool isReaderEntry(const TZorvDevEinstellungen& entry, QLatin1String kind)
{
    return entry.active && entry.readerName.toUpper() == kind;
}
} // namespace

TCardReaders::TCardReaders(MainWindowHost& window, QTimer& timerCheckPolling)
    : QObject(&window), m_window(window), m_timerCheckPolling(timerCheckPolling),
      m_memberReader(new TZorvDevCardReader(&window)), m_ownKvkReader(new TZorvDevCardReader(&window)),
      m_kvkReader(m_ownKvkReader)
{
    setObjectName(QStringLiteral("CardReaders"));
    m_memberReader->setObjectName(QStringLiteral("ZorvDevCTAPIReader_KundenKarte"));
    m_ownKvkReader->setObjectName(QStringLiteral("ZorvDevCTAPIReader_KVK"));
    m_memberReader->OnCardInsert = [this](TZorvDevCardReader&) { KundenKarteCardInsert(); };
    m_memberReader->OnCardRemove = [this](TZorvDevCardReader&) { KundenKarteCardRemove(); };
    // The timer repairs a poll that stopped; errors of the poll itself are its business.
    m_memberReader->OnPollException = [](TZorvDevCardReader&, const QString&) {};
    m_ownKvkReader->OnCardInsert = [this](TZorvDevCardReader&) { restartKvkPolling(); };
    m_ownKvkReader->OnCardRemove = [this](TZorvDevCardReader&) { restartKvkPolling(); };
    m_ownKvkReader->OnPollException = [](TZorvDevCardReader&, const QString&) {
        ShowError(QStringLiteral("Es ist ein Fehler beim Krankenversichertenkarten-Lesegeräte-Polling aufgetreten."));
    };
    connect(&m_timerCheckPolling, &QTimer::timeout, this, &TCardReaders::CheckPolling);
}

TCardReaders::~TCardReaders()
{
    m_timerCheckPolling.stop();
    m_memberReader->Disconnect();
    m_ownKvkReader->Disconnect();
}

void TCardReaders::statusText(const QString& text)
{
    m_window.ShowStatusProgress(text);
}

void TCardReaders::RestartReaders()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ScopeGuard restoreCursor([] { QApplication::restoreOverrideCursor(); });
    m_kvkStarted = false;
    m_memberPolling = false;
    m_timerCheckPolling.stop();
    m_ownKvkReader->Disconnect();
    m_memberReader->Disconnect();
    m_kvkReader = m_ownKvkReader;
    StartCardReaders();
    m_timerCheckPolling.start();
}

bool TCardReaders::StartCardReaders()
{
    m_window.ShowStatusPanel(kKvkPanel, QStringLiteral("KVK - Aus"));
    m_window.ShowStatusPanel(kMemberPanel, QStringLiteral("CIK - Aus"));
    ScopeGuard clearStatus([this] { m_window.ShowStatusPanel(0, QString()); });
    statusText(QStringLiteral("Lade Konfigurationsdaten der Kartenlesegeräte..."));
    TCTAPISettings settings;
    if (!LoadCTAPISettings(settings))
        return true;
    // The check-in reader first: an insurance-card entry may name its terminal.
    for (const TZorvDevEinstellungen& entry : settings) {
        if (!m_memberPolling && isReaderEntry(entry, QLatin1String("KUNDEN")))
            startMemberReader(entry);
    }
    for (const TZorvDevEinstellungen& entry : settings) {
        if (!m_kvkStarted && isReaderEntry(entry, QLatin1String("KVK")))
            startKvkReader(entry);
    }
    return true;
}

void TCardReaders::startMemberReader(const TZorvDevEinstellungen& entry)
{
    statusText(QStringLiteral("Starte Kunden/Checkin-Kartenleser"));
    m_memberReader->setCTDll(entry.dllName);
    if (!configure(*m_memberReader, entry) || !m_memberReader->Reconnect())
        return;
    m_memberReader->StopPolling();
    // A negative mode: connected for reading, without polling.
    if (entry.pollMode < 0)
        return;
    TCTAPIPollSpeed speed;
    if (pollSpeedOf(entry.pollMode, speed))
        m_memberReader->setPollSpeed(speed);
    statusText(QStringLiteral("Starte Polling des Kunden/Checkin-Kartenlesers"));
    m_memberPolling = m_memberReader->StartPolling();
    m_window.ShowStatusPanel(kMemberPanel,
                             m_memberPolling ? QStringLiteral("CIK - Aktiv") : QStringLiteral("CIK - Aus"));
}

void TCardReaders::startKvkReader(const TZorvDevEinstellungen& entry)
{
    statusText(QStringLiteral("Starte KVK-Kartenleser"));
    quint16 terminal = 0;
    quint16 port = 0;
    if (m_memberReader->Connected() && terminalOf(entry, terminal, port) && entry.dllName == m_memberReader->CTDll() &&
        terminal == m_memberReader->CTTerminal() && port == m_memberReader->CTPort()) {
        // The driver would refuse a second opening of the terminal: the check-in reader reads the
        // insurance cards too, pausing its poll for each read.
        m_kvkReader = m_memberReader;
        m_kvkStarted = true;
    } else {
        m_ownKvkReader->setCTDll(entry.dllName);
        if (configure(*m_ownKvkReader, entry))
            m_kvkStarted = m_ownKvkReader->Reconnect();
        if (m_kvkStarted) {
            // A first look at the slot; the reader polls again only while a screen waits for a card.
            m_ownKvkReader->StartPolling();
            QThread::yieldCurrentThread();
            m_ownKvkReader->StopPolling();
        }
    }
    m_window.ShowStatusPanel(kKvkPanel, m_kvkStarted ? QStringLiteral("KVK - Aktiv") : QStringLiteral("KVK - Aus"));
}

void TCardReaders::CheckPolling()
{
    if (!m_memberPolling)
        return;
    m_timerCheckPolling.stop();
    if (!m_cardInsertBusy && !m_memberReader->StartPolling()) {
        const DlgButton answer =
            Dialogs().message(DlgType::Error, QString(),
                              QStringLiteral("Es ist ein Fehler beim Kundenkarten-Lesegeräte-Polling aufgetreten:\n") +
                                  CTErrorText(m_memberReader->CTResult()),
                              DlgButton::Abort | DlgButton::Retry);
        // Abort: no more checks until the readers are started again.
        if (answer != DlgButton::Retry)
            return;
        m_memberReader->StartPolling();
    }
    m_timerCheckPolling.start();
}

void TCardReaders::restartMemberPolling()
{
    if (!m_memberReader->StartPolling())
        ShowPlain(QStringLiteral("Das Polling des Kundenkarten-Lesegerätes konnte nicht wieder aktiviert werden."));
}

void TCardReaders::restartKvkPolling()
{
    m_ownKvkReader->setPollSpeed(TCTAPIPollSpeed::psDefault);
    if (!m_ownKvkReader->StartPolling())
        ShowPlain(QStringLiteral(
            "Das Polling des Krankenversichertenkarten-Lesegerätes konnte nicht wieder aktiviert werden."));
}

bool TCardReaders::waitsForTransaction(void (TCardReaders::*handler)())
{
    // Work that holds a transaction open lets events run only where it cannot help it (a message
    // box of its own): the check-in or signature of a card would join that transaction and go with
    // its rollback. The card waits, and polling is not restarted meanwhile.
    if (!DbConnection::transactionOpenInThread())
        return false;
    m_cardInsertBusy = true;
    DbConnection::whenNoTransaction(this, [this, handler] {
        m_cardInsertBusy = false;
        (this->*handler)();
    });
    return true;
}

void TCardReaders::KundenKarteCardInsert()
{
    if (waitsForTransaction(&TCardReaders::KundenKarteCardInsert))
        return;
    if (m_window.DigitalSignaturesOn())
        m_window.ClearSignatureRequest();
    {
        const ScopedValue busy(m_cardInsertBusy, true);
        ScopeGuard pollAgain([this] { restartMemberPolling(); });
        ProcessMessages();
        RunAtScreenBoundary([this] {
            CheckInEngine* engine = m_window.CheckIn();
            QString read;
            switch (m_memberReader->ReadCard()) {
            case TZorvDevCardReader::MemberCard:
                read = QStringLiteral("Kundenkarte ") + m_memberReader->MemberCardData.MemberKey +
                       QStringLiteral(" gelesen");
                if (engine)
                    engine->CheckInByCustomerNo(m_memberReader->MemberCardData.MemberKey, 0, QDateTime());
                break;
            case TZorvDevCardReader::InsuranceData:
                read = QStringLiteral("Versichertenkarte ") + m_memberReader->KVKData.Versichertennummer +
                       QStringLiteral(" gelesen");
                if (engine)
                    engine->CheckInByInsuranceNo(m_memberReader->KVKData.Versichertennummer,
                                                 m_memberReader->KVKData.Kassennummer, 0, QDateTime());
                break;
            default:
                read = QStringLiteral("Keine gültige KV- oder Kundenkarte");
                if (engine)
                    engine->RejectCard();
                break;
            }
            // No check-in without the attendance library: the desk sees what was read, and that it went no further.
            if (!engine)
                read += QStringLiteral(" - kein Check-in in dieser Programmversion");
            m_window.ShowStatusPanel(0, read);
            m_memberReader->EjectCard();
        });
    }
    ProcessMessages();
    ZorvDevDSData& request = m_window.PendingSignature();
    if (m_window.DigitalSignaturesOn() && request.IsVisitRequest()) {
        request.IstKartenCheckIn = true;
        RunAtScreenBoundary([this] { m_window.StartSignaturePad(TZorvDevSigPadGUI::spsRehaFktSimple); });
    }
}

void TCardReaders::KundenKarteCardRemove()
{
    if (waitsForTransaction(&TCardReaders::KundenKarteCardRemove))
        return;
    restartMemberPolling();
    ProcessMessages();
    // Taking the card out confirms the signature of a card check-in.
    if (m_window.DigitalSignaturesOn())
        RunAtScreenBoundary([this] { m_window.FinishSignature(); });
}
