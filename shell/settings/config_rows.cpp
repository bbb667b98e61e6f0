/*
 * Reads a location's check-in options and sound output from its configuration document.
 * LoadCheckInSettings starts from the defaults, selects a section and lets the two small readers
 * overwrite single values. One shared flag collects whether any value was unreadable, and reading
 * goes on after a bad one.
 */
#include "shell/settings/config_rows.h"

#include <QVariant>

#include "components/sound/zorv_dev_jingle.h"
#include "data/session/konfiguration.h"
#include "data/session/main_data_module.h"
#include "shell/settings/config_values.h"

namespace {
// A present key: its value when readable; `fine` turns false for an unreadable one.
void readBoolean(const TKonfiguration& config, const char* key, bool& target, bool& fine)
{
    // `fine` is never set back to true, so one flag can serve a whole row of reads.
    QVariant value;
    if (!config.ReadValue(QLatin1String(key), value))
        return;
    if (const std::optional<bool> flag = ReadBooleanText(value.toString()))
        target = *flag;
    else
        fine = false;
}

void readInteger(const TKonfiguration& config, const char* key, int& target, bool& fine)
{
    QVariant value;
    if (!config.ReadValue(QLatin1String(key), value))
        return;
    bool ok = false;
    // " 45 " gives 45, while "abc" leaves the target alone and clears `fine`. The range is not
    // checked, so a negative number passes.
    const int number = value.toString().trimmed().toInt(&ok);
    if (ok)
        target = number;
    else
        fine = false;
}
} // namespace

bool LoadCheckInSettings(TDM* dm, int standortId, TCheckInSettings& settings, TZorvDevJingle* jingle)
{
    // Resets first, so a reused object carries nothing over from another location, even when no
    // document is found.
    settings = TCheckInSettings();
    TKonfiguration config(dm);
    if (!config.Load(QString::number(standortId)))
        return false;
    bool fine = true;
    if (jingle) {
        QVariant value;
        const bool section = config.SelectSection(QStringLiteral("Jingle"));
        // Without the section or the key the output goes back to automatic, so the device of an
        // earlier load does not linger.
        if (section && config.ReadValue(QStringLiteral("sounddevice"), value))
            jingle->SetOutputModeText(value.toString());
        else
            jingle->SetOutputMode(TZorvDevJingle::OutputAuto);
        // Starts from the player's present volume, which therefore stays when the key is missing
        // or unreadable.
        int volume = jingle->volume();
        if (section) {
            readInteger(config, "volume", volume, fine);
            jingle->SetVolume(volume);
        }
    }
    if (config.SelectSection(QStringLiteral("CheckIn"))) {
        // The key has the opposite sense of the field, so the default is turned round, read over
        // and turned back: "-1" ends as PlayAllJingles false, a missing key as true.
        bool onlyErrorJingles = !settings.PlayAllJingles;
        readBoolean(config, "OnlyErrorJingles", onlyErrorJingles, fine);
        settings.PlayAllJingles = !onlyErrorJingles;
        readBoolean(config, "Ignore_Kurszeit", settings.IgnoreKurszeit, fine);
        readInteger(config, "MaxMin_vor_Kurs", settings.MaxMinVorKurs, fine);
        readInteger(config, "MaxMin_nach_Kurs", settings.MaxMinNachKurs, fine);
        readBoolean(config, "NoWarnQuery", settings.NoWarnQuery, fine);
        readBoolean(config, "AlwaysToFront", settings.AlwaysToFront, fine);
        readBoolean(config, "AlwaysIntoInfopanel", settings.AlwaysIntoInfopanel, fine);
        readBoolean(config, "ZertKursMsg", settings.ZertKursMsg, fine);
        readBoolean(config, "WarnOutOfUnits", settings.WarnOutOfUnits, fine);
        readBoolean(config, "WarnVisitsInWeek", settings.WarnVisitsInWeek, fine);
        readBoolean(config, "InfoVRE", settings.InfoVRE, fine);
    }
    config.Unload();
    return fine;
}
