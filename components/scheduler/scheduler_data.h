#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Orientation: days as columns with time running down, or days as rows with time running right.
enum TZorvDevSchedulerType { stCalendar, stPlaner };
enum TZorvDevSchedulerViewMode { smDay, smWorkWeek, smCompleteWeek, smMonth };
// Bookkeeping for the host: AddTermin sets tsNew, a drop or stretch tsEdit; tsDelete is the host's.
enum TZorvDevTerminState { tsNew, tsEdit, tsDelete, tsNone };
enum TZorvDevTerminColorMode { tcDefault, tcCustom };
enum TZorvDevTerminOrientation { roVertical, roHorizontal };
enum TZorvDevSchedulerHintDesign { hdBlue, hdGray };
enum TZorvDevSchedulerStashMode { stmNone, stmUp, stmDown };

// One appointment as the host hands it to the scheduler. Hosts may derive to carry more fields.
// Only the date part of Datum and the time parts of ZeitStart and ZeitEnde are used; an
// invalid NextRemember means "no reminder".
class TZorvDevTerminData {
public:
    virtual ~TZorvDevTerminData() = default;

    QString TerminID;
    // "ST" occurrence of a series, "KT" course date, "KA" slot chosen by double click.
    QString SourceID;
    QString SerienID;
    int SeriePos = 0;
    QString SerieTerminID;
    QDate Datum;
    QTime ZeitStart{0, 0};
    QTime ZeitEnde{0, 0};
    QDateTime NextRemember;
    QString Bezeichnung;
    QString Beschreibung;

    bool HasReminder() const { return NextRemember.isValid(); }
    // Copies every field of this class into target; false without a target.
    virtual bool Assign(TZorvDevTerminData* target) const;
};

// Snaps to 5 minutes: minute (m + 2) div 5 * 5, at most 55, hour at most 23, so 10:58 gives
// 10:55 (no carry) and 23:58 gives 23:55. Empty when the result cannot be encoded.
std::optional<QTime> SnapHourMinute(int hour, int minute);

// The pixel rule of the time axis (integer arithmetic, truncating).
inline int TimeToPixel(const QTime& time, int hourStep)
{
    return time.hour() * hourStep + time.minute() * hourStep / 60;
}
// Hour and minute of a pixel, snapped; empty for a pixel before the axis.
std::optional<QTime> PixelToSnappedTime(int pixel, int hourStep);

// Minutes of the day rounded to the nearest whole minute.
int RoundedMinuteOfDay(const QTime& time);
