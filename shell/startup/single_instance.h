#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running program per desktop user: the first start holds a lock file and listens on a
// local socket, both in the user's runtime folder; a later start finds the lock taken, asks the
// running program through the socket to come to the front, and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where lock and socket live; empty for the user's runtime folder.
    explicit SingleInstance(const QString& folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the running program. False when another one runs; that one
    // has then been asked to come to the front. waitMs: how long a running program may take to
    // end first (a program started again by its predecessor).
    [[nodiscard]] bool claim(int waitMs = 0);
    bool isPrimary() const { return m_primary; }

    QString lockFilePath() const;
    QString serverName() const;

Q_SIGNALS:
    // A later start asked this program to come to the front.
    void activationRequested();

private:
    bool notifyRunning() const;
    void acceptConnections();

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_primary = false;
};
