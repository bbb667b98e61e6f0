#pragma once

#include "data/dataset/dataset.h"

// The rows of a course (tab_kurse) and its series (tab_kurs_serien), keyed by location and course
// (and series), as the course editor writes them.

// The course: a new row with every data column, or the changed columns of the stored one.
void WriteCourseRow(const Dataset& kurs, bool isNew);
// A series: a new row or the changed columns of a stored one, without the two shown times
// Beginn and Ende; series are never deleted here.
void WriteSeriesRow(const Dataset& serie, UpdateKind kind);
