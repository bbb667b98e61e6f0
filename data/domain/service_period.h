#pragma once

#include <QString>

// The visits that count against a contract service (tab_vertrag_leistungen): the visit used the
// service (bit Leistung_ID of its Leistung) and falls into the service's current period of
// DPZ_Art around a day. "Einheiten" counts every visit, "Tag" the same day, "Woche" the week
// rule of visits (visit_week.h: ISO week and calendar year), "Monat" the same month of the same
// year; any other kind ("Flatrate") none. The day list, the check-in and the contract's counters
// use this one condition, so they never disagree about what is left.

// The condition on the visit alias (tab_besuchsverlauf) and the service alias, with `day` an SQL
// date expression (CURDATE() or a literal).
QString SqlVisitInServicePeriod(const QString& visit, const QString& service, const QString& day);
