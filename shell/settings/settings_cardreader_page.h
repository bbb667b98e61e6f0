#pragma once

#include <QList>

#include <memory>

#include "shell/settings/settings_page.h"

namespace Ui {
class TFrame_Einstellungen_Cardreader;
}

// "Kartenleser": the insurance-card terminal ("CTAPI\KVK") and the check-in terminal
// ("CTAPI\KUNDEN") of the workstation. A terminal's group can be edited while it is active.
class TFrame_Einstellungen_Cardreader : public TFrame_Einstellungen_Default {
    Q_OBJECT
public:
    explicit TFrame_Einstellungen_Cardreader(QWidget* parent = nullptr);
    ~TFrame_Einstellungen_Cardreader() override;

    static QString StaticClassName() { return QStringLiteral("TFrame_Einstellungen_Cardreader"); }
    QString ClassName() const override { return StaticClassName(); }

    bool LoadSettings() override;
    bool SaveSettings() override;

    bool KVKActive() const { return m_kvkActive; }
    bool CIKActive() const { return m_cikActive; }

private:
    TZorvDevProperty* bind(const char* valueName, const char* path, const char* defaultValue, QWidget* control);
    // A group's active box changed: the group follows at once (after loading, with the other).
    void setActive(bool& flag, bool on);
    void enableGroups();

    std::unique_ptr<Ui::TFrame_Einstellungen_Cardreader> m_ui;
    // In the order they load and save; the reader numbers and the insurance-card poll mode have
    // no control and are never written here.
    QList<TZorvDevProperty*> m_properties;
    bool m_kvkActive = false;
    bool m_cikActive = false;
};
