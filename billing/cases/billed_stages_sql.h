#pragma once

#include <QString>

// Fragments over the billed stages of past runs, shared by the runs list, its payments and the QR
// sheets.

// " FROM " the billed stages `a` with their IK entry `i` and prescription `r`.
QString SqlRunStagesFrom();
// The visits `v` of the stage `a` (prescription `r`), each with the fee row `h` valid on its day,
// and the condition that keeps those with a used unit after the previous billed period (from the
// first visit when there is none) up to the end of the stage's AR_Bis.
QString SqlStageVisitsJoin();
QString SqlStageVisitsCondition();
// The stage `a`'s value in cents: the fees of the visits with a used unit after the previous billed
// period (from the first visit when there is none) up to the end of its AR_Bis; NULL without one.
QString SqlStageValueInCents();
