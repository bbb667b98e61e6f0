#pragma once

// TFORM_DBEINSTELLUNGEN ("Datenbank-Einstellungen", database settings): the dialog of the
// connection profiles.

#include <QDialog>

#include <memory>

#include "data/session/connection_profiles.h"

class QTreeWidgetItem;

namespace Ui {
class TFORM_DBEINSTELLUNGEN;
}

// "Datenbank-Einstellungen": lists, adds, edits, deletes and tests the connection profiles of the
// workstation. Changes reach the settings only with "Übernehmen", which a successful test enables.
class TFORM_DBEINSTELLUNGEN : public QDialog {
    Q_OBJECT
public:
    // The class name rights and reports store: a fixed text.
    static QString StaticClassName() { return QStringLiteral("TFORM_DBEINSTELLUNGEN"); }

    // Shown in the password edit in place of the password itself.
    static const QString ProfilePasswordPlaceholder;

    explicit TFORM_DBEINSTELLUNGEN(QWidget* parent = nullptr);
    ~TFORM_DBEINSTELLUNGEN() override;

    void ResetEdits();
    void EnableEdits();
    void PresetPort();
    void FillProfileList();
    void TestConnection();
    void UseProfile();
    void AddProfileFromEdits();

    const TDBConnectionDataArray& profiles() const { return m_profiles; }
    // The hosted database service's server (a workstation setting, "Deployment\HostedDatabaseHost").
    static QString HostedDatabaseHost();

Q_SIGNALS:
    // The stored profiles changed: a location chosen for the old ones no longer holds.
    void profilesSaved();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadProfiles();
    void showProfile(QTreeWidgetItem* item);
    void newConnection();
    void deleteConnection();
    void takePasswordEdit();
    void presetHostedService();
    int selectedIndex() const;
    [[nodiscard]] bool profileNameAcceptable(const QString& name, int ownIndex);

    std::unique_ptr<Ui::TFORM_DBEINSTELLUNGEN> m_ui;
    TDBConnectionDataArray m_profiles;
    QString m_password; // of the profile being edited
};
