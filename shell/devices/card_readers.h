#pragma once

#include <QObject>
#include <QString>

class QTimer;
class TFORM_HF;
class TZorvDevCardReader;

// The workstation's two card readers as the main window runs them: "ZorvDevCTAPIReader_KundenKarte"
// polls for member cards and turns each card put in into a check-in, "ZorvDevCTAPIReader_KVK"
// reads insurance cards when a screen asks. Both are configured from the workstation settings
// below "CTAPI"; Timer_CheckPolling restarts a member-card poll that stopped.
class TCardReaders : public QObject {
    Q_OBJECT
public:
    TCardReaders(TFORM_HF& window, QTimer& timerCheckPolling);
    ~TCardReaders() override;

    TZorvDevCardReader* KundenKarte() const { return m_memberReader; }
    TZorvDevCardReader* KVK() const { return m_kvkReader; }

    // Disconnects both readers and starts them again from the settings (after the settings
    // dialog too); the polling check runs afterwards.
    void RestartReaders();
    // Configures, connects and starts the readers; the first active entry of each kind wins.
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
    void restartMemberPolling();
    void restartKvkPolling();
    void statusText(const QString& text);

    TFORM_HF& m_window;
    QTimer& m_timerCheckPolling;
    TZorvDevCardReader* m_memberReader;
    TZorvDevCardReader* m_kvkReader;
    bool m_kvkStarted = false;
    bool m_memberPolling = false;
    bool m_cardInsertBusy = false;
};
