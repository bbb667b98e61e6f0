#pragma once

#include <QPixmap>
#include <QString>

// The 10 x 10 marks of an appointment box, drawn once on first use with a transparent
// background: "BMP_TERMIN_SERIE" (occurrence of a series), "BMP_TERMIN_SERIEX" (changed
// occurrence) and "BMP_TERMIN_LOCK" (locked). An unknown name gives a null pixmap.
const QPixmap& SchedulerMark(const QString& name);
