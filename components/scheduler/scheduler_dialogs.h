#pragma once

// The question hosts ask before they change (kind 0) or delete (kind 1) one occurrence of an
// appointment series. Answers: 6 only this appointment, 7 the series (change it or end it),
// 2 cancel (also when the box is closed).
inline constexpr int SerienAnswerThis = 6;
inline constexpr int SerienAnswerSeries = 7;
inline constexpr int SerienAnswerCancel = 2;

int SerienTerminDialog(int kind);
