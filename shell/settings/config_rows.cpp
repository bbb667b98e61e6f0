#include "shell/settings/config_rows.h"

#include <QStringList>
#include <QVariant>

#include "components/sound/zorv_dev_jingle.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/server_lock.h"
#include "data/session/konfiguration.h"
#include "data/session/main_data_module.h"
#include "shell/settings/config_values.h"

namespace {
constexpr int kTemplateStandort = 1;
constexpr int kLockSeconds = 10;

int rowCount(DbConnection& db, int standortId)
{
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) c FROM systab_ini WHERE Standort_ID=") + QString::number(standortId))
        .toInt();
}

// A present key: its value when readable; `fine` turns false for an unreadable one.
void readBoolean(const TKonfiguration& config, const char* key, bool& target, bool& fine)
{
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
    const int number = value.toString().trimmed().toInt(&ok);
    if (ok)
        target = number;
    else
        fine = false;
}
} // namespace

bool EnsureLocationConfigRow(DbConnection& db, int standortId)
{
    if (rowCount(db, standortId) > 0)
        return false;
    const ServerLock lock(db, QStringLiteral("systab_ini.") + QString::number(standortId), kLockSeconds);
    if (!lock.acquired())
        throw DataError(QStringLiteral("Die Konfiguration des Standorts wird gerade von einem anderen "
                                       "Arbeitsplatz angelegt. Bitte versuchen Sie es gleich noch einmal."));
    // Another workstation may have made the row while this one waited for the lock.
    if (rowCount(db, standortId) > 0)
        return false;
    const SqlRows source =
        db.select(QStringLiteral("SELECT * FROM systab_ini WHERE Standort_ID=") + QString::number(kTemplateStandort) +
                  QStringLiteral(" ORDER BY Terminal_ID LIMIT 1"));
    if (source.isEmpty())
        return false;
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (int i = 0; i < source.columns.size(); ++i) {
        const QString& column = source.columns.at(i);
        columns << QLatin1Char('`') + column + QLatin1Char('`');
        marks << QStringLiteral("?");
        values << (column.compare(QLatin1String("Standort_ID"), Qt::CaseInsensitive) == 0 ? QVariant(standortId)
                                                                                          : source.rows.front().at(i));
    }
    db.execute(QStringLiteral("INSERT INTO systab_ini (") + columns.join(u',') + QStringLiteral(") VALUES (") +
                   marks.join(u',') + QLatin1Char(')'),
               values);
    return true;
}

bool LoadCheckInSettings(TDM* dm, int standortId, TCheckInSettings& settings, TZorvDevJingle* jingle)
{
    settings = TCheckInSettings();
    TKonfiguration config(dm);
    if (!config.Load(QString::number(standortId)))
        return false;
    bool fine = true;
    if (jingle) {
        QVariant value;
        const bool section = config.SelectSection(QStringLiteral("Jingle"));
        if (section && config.ReadValue(QStringLiteral("sounddevice"), value))
            jingle->SetOutputModeText(value.toString());
        else
            jingle->SetOutputMode(TZorvDevJingle::OutputAuto);
        int volume = jingle->volume();
        if (section) {
            readInteger(config, "volume", volume, fine);
            jingle->SetVolume(volume);
        }
    }
    if (config.SelectSection(QStringLiteral("CheckIn"))) {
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
