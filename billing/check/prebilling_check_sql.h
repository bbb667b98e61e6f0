#pragma once

#include <QString>

class TCheckAr;

// The statements of the pre-billing check for the checker's prescription.

// One row of prescription, insured-person, insurer, doctor, IK and visit data (kind: the
// prescription's RezeptArtID, which picks the per-week column).
QString SqlCheckData(const TCheckAr& checker, int kind);
// The days (d) that carry more than one visit with a used unit, in date order.
QString SqlDoubledDays(const TCheckAr& checker);
// The weeks (y: calendar year, yw: YEARWEEK(,3)) with more visits than perWeek, in date order.
QString SqlCrowdedWeeks(const TCheckAr& checker, int perWeek);
