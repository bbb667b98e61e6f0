#pragma once

#include <QObject>
#include <QString>

class MainWindowHost;
class QTimer;
class TZorvDevCardReader;
struct TZorvDevEinstellungen;

// The workstation's card readers as the main window runs them: "ZorvDevCTAPIReader_KundenKarte"
// polls for member cards and turns each card put in into a check-in, and the insurance-card reader
// reads insurance cards when a screen asks. Both are configured from the workstation settings
// below "CTAPI". One terminal is opened once: when the insurance-card entry names the check-in
// reader's terminal (library, port and terminal number), the check-in reader serves both, else
// "ZorvDevCTAPIReader_KVK" opens its own. Timer_CheckPolling restarts a member-card poll that stopped.
class TCardReaders : public QObject {
    Q_OBJECT
public:
    TCardReaders(MainWindowHost& window, QTimer& timerCheckPolling);
    ~TCardReaders() override;

    TZorvDevCardReader* KundenKarte() const { return m_memberReader; }
    // The reader every screen reads insurance cards with.
    TZorvDevCardReader* KVK() const { return m_kvkReader; }

    // Disconnects both readers and starts them again from the settings (after the settings
    // dialog too); the polling check runs afterwards.
    void RestartReaders();
    // Configures, connects and starts the readers, the check-in reader first; the first active
    // entry of each kind wins.
    bool StartCardReaders();
    void CheckPolling();

    bool KVKReaderStarted() const { return m_kvkStarted; }
    bool MemberReaderPolling() const { return m_memberPolling; }
    bool CardInsertBusy() const { return m_cardInsertBusy; }

    void KundenKarteCardInsert();
    void KundenKarteCardRemove();

private:
    // True when a transaction is open in this thread: the handler then runs once it has ended.
    bool waitsForTransaction(void (TCardReaders::*handler)());
    void startMemberReader(const TZorvDevEinstellungen& entry);
    void startKvkReader(const TZorvDevEinstellungen& entry);
    void restartMemberPolling();
    void restartKvkPolling();
    void statusText(const QString& text);

    MainWindowHost& m_window;
    QTimer& m_timerCheckPolling;
    TZorvDevCardReader* m_memberReader;
    // Used when the insurance-card entry names a terminal of its own.
    TZorvDevCardReader* m_ownKvkReader;
    // m_ownKvkReader or m_memberReader.
    TZorvDevCardReader* m_kvkReader;
    bool m_kvkStarted = false;
    bool m_memberPolling = false;
    bool m_cardInsertBusy = false;
};
