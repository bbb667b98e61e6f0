#pragma once

#include <QList>

#include <memory>

#include "shell/settings/settings_page.h"

namespace Ui {
class TFrame_Einstellungen_Allgemein;
}

// "Allgemeines": the start-up update check and the closing question, both workstation settings
// of the user.
class TFrame_Einstellungen_Allgemein : public TFrame_Einstellungen_Default {
    Q_OBJECT
public:
    explicit TFrame_Einstellungen_Allgemein(QWidget* parent = nullptr);
    ~TFrame_Einstellungen_Allgemein() override;

    static QString StaticClassName() { return QStringLiteral("TFrame_Einstellungen_Allgemein"); }
    QString ClassName() const override { return StaticClassName(); }

    bool LoadSettings() override;
    bool SaveSettings() override;

private:
    std::unique_ptr<Ui::TFrame_Einstellungen_Allgemein> m_ui;
    QList<TZorvDevProperty*> m_properties;
};
