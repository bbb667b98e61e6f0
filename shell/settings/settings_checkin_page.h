#pragma once

#include <QList>

#include <memory>

#include "shell/settings/settings_page.h"

class QLineEdit;
class TUpDown;

namespace Ui {
class TFrame_Einstellungen_CheckIn;
}

// "CheckIn": the check-in options of the location, kept in its configuration document and
// shared by all its workstations. A key the document lacks shows the value the check-in engine
// works with when the key is missing.
class TFrame_Einstellungen_CheckIn : public TFrame_Einstellungen_Default {
    Q_OBJECT
public:
    TFrame_Einstellungen_CheckIn(int standortId, QWidget* parent = nullptr);
    ~TFrame_Einstellungen_CheckIn() override;

    static QString StaticClassName() { return QStringLiteral("TFrame_Einstellungen_CheckIn"); }
    QString ClassName() const override { return StaticClassName(); }

    bool LoadSettings() override;
    bool SaveSettings() override;

private:
    TZorvDevProperty* bind(const char* key, const QString& defaultValue, QWidget* control);
    // The tolerances count while course times are not ignored (and the page may be edited).
    void enableTolerances();
    void loadTolerance(TZorvDevProperty* property, TUpDown* upDown);

    std::unique_ptr<Ui::TFrame_Einstellungen_CheckIn> m_ui;
    int m_standortId;
    TZorvDevProperty* m_ignoreKurszeit;
    TZorvDevProperty* m_vorKurs;
    TZorvDevProperty* m_nachKurs;
    TZorvDevProperty* m_zertKursMsg;
    TZorvDevProperty* m_noWarnQuery;
    TZorvDevProperty* m_alwaysIntoInfopanel;
    TZorvDevProperty* m_alwaysToFront;
    TZorvDevProperty* m_warnVisitsInWeek;
    TZorvDevProperty* m_onlyErrorJingles;
    TZorvDevProperty* m_warnOutOfUnits;
};
