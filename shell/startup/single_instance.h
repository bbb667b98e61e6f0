#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running program per desktop user and display: the first start holds a lock file and
// listens on a local socket, both named after the display and kept in a folder of the user's
// own; a later start on the same display finds the lock taken, asks the running program through
// the socket to come to the front, and ends. A program on another display is never asked.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where lock and socket live; empty for the user's runtime folder ($XDG_RUNTIME_DIR
    // when it is the user's own and closed to others, else <temp>/movanta-<uid>, made 0700).
    explicit SingleInstance(const QString& folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the running program. False when another one runs on this
    // display (that one has then been asked to come to the front) or the folder is no private
    // one of the user; refusal() says which, in German. waitMs: how long a running program may
    // take to end first (a program started again by its predecessor).
    [[nodiscard]] bool claim(int waitMs = 0);
    bool isPrimary() const { return m_primary; }
    const QString& refusal() const { return m_refusal; }

    QString lockFilePath() const;
    QString serverName() const;
    // The window system and display the program shows on ("xcb-:0", "wayland-wayland-0").
    static QString DisplayKey();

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
    QString m_refusal;
};
