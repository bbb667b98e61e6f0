#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TZorvDevStandort;

// Makes the frame manager of a newly opened location; the shell installs it. Without one a
// location has no frame manager.
using FrameManagerFactory = std::function<std::unique_ptr<QObject>(TZorvDevStandort& standort)>;

// One opened location with its own frame manager.
class TZorvDevStandort : public QObject {
    Q_OBJECT
public:
    TZorvDevStandort(QObject* owner, const QString& name, int standortId);
    TZorvDevStandort(const TZorvDevStandort&) = delete;
    TZorvDevStandort& operator=(const TZorvDevStandort&) = delete;
    ~TZorvDevStandort() override;

    int StandortID() const { return m_standortId; }
    QString StandortName() const { return m_name; }
    // The location's frame manager (owned here); nullptr while the shell installs no factory.
    QObject* FrameManager() const { return m_frameManager.get(); }

    static void setFrameManagerFactory(FrameManagerFactory factory);

private:
    int m_standortId;
    QString m_name;
    std::unique_ptr<QObject> m_frameManager;
};

// The locations opened in this run, in opening order (the first is the login location), and the
// current one. Component of the main window ("ZorvDevStandorte").
class TZorvDevStandorte : public QObject {
    Q_OBJECT
public:
    // Called on every OpenStandort with the location and AllowChange = true.
    using TOnLoadStandort =
        std::function<void(TZorvDevStandorte* sender, TZorvDevStandort* standort, bool& allowChange)>;

    explicit TZorvDevStandorte(QObject* parent = nullptr);
    ~TZorvDevStandorte() override;

    // Finds the location by id or opens it (an open one keeps its name); fires OnLoadStandort.
    TZorvDevStandort* OpenStandort(int standortId, const QString& name, bool makeCurrent);
    bool IsLoginStandortCurrent() const;

    // The opened locations in opening order.
    std::vector<TZorvDevStandort*> Standorte() const;
    TZorvDevStandort* Current() const { return m_current; }
    // The current location's id, 0 before any location is open.
    int CurrentStandortID() const;
    bool Loading() const { return m_loading; }

    TOnLoadStandort OnLoadStandort;

Q_SIGNALS:
    // After OnLoadStandort ran (for views that only follow the current location).
    void standortLoaded(TZorvDevStandort* standort);

private:
    std::vector<std::unique_ptr<TZorvDevStandort>> m_standorte;
    TZorvDevStandort* m_current = nullptr;
    bool m_loading = false;
};
