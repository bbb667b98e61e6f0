/*
 * Copies appointment data and converts between clock times, axis pixels and minutes of the day, in
 * integer arithmetic throughout.
 */
#include "components/scheduler/scheduler_data.h"

bool TZorvDevTerminData::Assign(TZorvDevTerminData* target) const
{
    if (!target)
        return false;
    target->TerminID = TerminID;
    target->SourceID = SourceID;
    target->SerienID = SerienID;
    target->SeriePos = SeriePos;
    target->SerieTerminID = SerieTerminID;
    target->Datum = Datum;
    target->ZeitStart = ZeitStart;
    target->ZeitEnde = ZeitEnde;
    target->NextRemember = NextRemember;
    target->Bezeichnung = Bezeichnung;
    target->Beschreibung = Beschreibung;
    return true;
}

std::optional<QTime> SnapHourMinute(int hour, int minute)
{
    // Minute 7 gives 9 / 5 * 5 = 5, minute 8 gives 10.
    int snapped = (minute + 2) / 5 * 5;
    if (snapped > 55)
        snapped = 55;
    if (hour > 23)
        hour = 23;
    if (hour < 0 || snapped < 0)
        return std::nullopt;
    return QTime(hour, snapped);
}

std::optional<QTime> PixelToSnappedTime(int pixel, int hourStep)
{
    if (hourStep <= 0 || pixel < 0)
        return std::nullopt;
    // With 40 px per hour, pixel 90 is hour 2, remainder 10, so minute 15.
    return SnapHourMinute(pixel / hourStep, (pixel % hourStep) * 60 / hourStep);
}

int RoundedMinuteOfDay(const QTime& time)
{
    // Half a minute is added before truncating: 08:00:30 gives 481, and 23:59:30 gives 1440.
    return (time.msecsSinceStartOfDay() + 30000) / 60000;
}
