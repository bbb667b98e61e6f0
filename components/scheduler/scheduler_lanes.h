#pragma once

#include <QTime>

#include <vector>

// One appointment of a day's group in the terms of the two axes: along the time axis (top and
// height in the calendar type, left and width in the planner type) and across the day axis.
struct LaneMember {
    QTime start;
    QTime end;
    int timePos = 0;
    int timeLen = 0;
    int lane = 0;
    int dayPos = 0; // result: position across the day axis
    int dayLen = 0; // result: extent across the day axis
    int order = 0;  // tie breaker for a stable result (position in the group)
};

// Side-by-side placement of one day's appointments. Sorts the group by start, then end;
// an appointment that starts before the running end of its lane moves to the next lane (one
// starting exactly at that end stays); lanes share ColWidth - 1 - margin; a member of a lower
// lane is widened to the share of its lane number when nothing of a higher lane lies beside it.
// Returns the highest lane.
int LayoutLanes(std::vector<LaneMember*>& group, int colWidth, int colMargin, int dayOffset);
