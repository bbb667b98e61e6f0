/*
 * Places the appointments of one group side by side in a day column. Start and end decide the
 * lanes, which then get equal widths, and timePos and timeLen, set by the caller, decide who may
 * widen. The group comes back sorted.
 */
#include "components/scheduler/scheduler_lanes.h"

#include <algorithm>

namespace {
bool overlaps(int a, int aLen, int b, int bLen)
{
    // Boxes that only touch do not overlap, nor does one without length.
    return aLen > 0 && bLen > 0 && a < b + bLen && b < a + aLen;
}
} // namespace

int LayoutLanes(std::vector<LaneMember*>& group, int colWidth, int colMargin, int dayOffset)
{
    std::sort(group.begin(), group.end(), [](const LaneMember* a, const LaneMember* b) {
        if (a->start != b->start)
            return a->start < b->start;
        if (a->end != b->end)
            return a->end < b->end;
        // std::sort keeps no order among equals, so this makes the result repeatable.
        return a->order < b->order;
    });
    for (LaneMember* m : group)
        m->lane = 0;

    int highest = 0;
    // Each pass pushes clashing members one lane on. With 9-11, 10-12 and 11-13 only the second
    // moves, to lane 1. The first member of a lane always stays, so the loop ends.
    for (int lane = 0;; ++lane) {
        bool moved = false;
        int runningEnd = 0; // msecs of the day
        for (LaneMember* m : group) {
            if (m->lane != lane)
                continue;
            if (runningEnd > m->start.msecsSinceStartOfDay()) {
                m->lane = lane + 1;
                highest = lane + 1;
                moved = true;
            } else {
                runningEnd = m->end.msecsSinceStartOfDay();
            }
        }
        if (!moved)
            break;
    }

    // A column of 101 with margin 10 and three lanes gives 30 each, at 0, 30 and 60.
    const int width = (colWidth - 1 - colMargin) / (highest + 1);
    for (LaneMember* m : group) {
        m->dayPos = m->lane * width + dayOffset;
        m->dayLen = m->lane < highest ? width - 1 : width;
    }

    // Widening: a lower lane takes the room of the lanes beside it when they are free there.
    if (highest > 0) {
        std::vector<std::vector<LaneMember*>> byLane(size_t(highest) + 1);
        for (LaneMember* m : group)
            byLane[size_t(m->lane)].push_back(m);
        // Runs from the left, so the lanes tested still have their equal widths.
        for (int k = 0; k < highest; ++k) {
            const int probeLen = (colWidth - 1) / (k + 1);
            for (LaneMember* m : byLane[size_t(k)]) {
                bool free = true;
                for (int j = k + 1; j <= highest && free; ++j)
                    for (const LaneMember* other : byLane[size_t(j)])
                        if (overlaps(m->timePos, m->timeLen, other->timePos, other->timeLen) &&
                            overlaps(m->dayPos, probeLen, other->dayPos, other->dayLen)) {
                            free = false;
                            break;
                        }
                if (free)
                    m->dayLen = (colWidth - 1 - colMargin) / (k + 1);
            }
        }
    }
    return highest;
}
