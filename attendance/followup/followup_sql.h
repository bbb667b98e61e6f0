#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The follow-up check-in: the course assignments of the location whose series has a date on the
// day, whose prescription or contract already has a visit in a course series that day, and
// whose course starts after the time. Columns SEL (1), RKV_ID, VRE (units left: 1 for a
// contract, what is left of a rehabilitation-sport prescription, of a functional-training
// prescription's weekly count this week), ANZPW, Serien_ID, Kursbeginn, ExclSerien_ID (the
// series of that day's visits), Kunde, Standort_ID, Kursdatum; ordered by Kursbeginn and Kunde.
QString SqlFollowUpCourses(int standort, const QTime& after, const QDate& day);
