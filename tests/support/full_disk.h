#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>

// A folder where writing a file fails as it does on a full disk: a small tmpfs filled to its last
// page where the test may mount one (as root), else the process's limit on file sizes, lowered to
// nothing only while `run`'s work goes on (the system then refuses each write as too large).
// reason() is what the program is to say of it.
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // "Kein Platz mehr auf dem Datenträger" or "Die Datei ist zu groß".
    QString reason() const;
    void run(const std::function<void()>& work) const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
