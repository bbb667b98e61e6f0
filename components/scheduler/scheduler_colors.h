/*
 * Declares the scheduler's colour set and its error messages. The enum is the backbone of the
 * colours: its values index one array, and the named accessors generated by the macro are thin
 * wrappers around Color and SetColor. The owner assigns OnChangeColors after construction and is
 * then called on changes, without being told which colour it was. The message class shares no
 * state with the colours.
 */
#pragma once

#include <QColor>

#include <array>
#include <functional>

// The 33 colours of the scheduler, in the order of the published set.
enum class SchedulerColorRole {
    // Numbering starts at 0 without gaps, because the values serve directly as array indexes;
    // moving a role also means moving its default value.
    TitleBackColor1,
    TitleBackColor2,
    TitleFocusBackColor1,
    TitleFocusBackColor2,
    TitleLineColor,
    TitleFontColor,
    DaysBackColor1,
    DaysBackColor2,
    DaysBackColor3,
    DaysBackColor4,
    DaysTodayBackColor1,
    DaysTodayBackColor2,
    DaysTodayBackColor3,
    DaysTodayBackColor4,
    DaysSundayBackColor1,
    DaysSundayBackColor2,
    DaysSundayBackColor3,
    DaysSundayBackColor4,
    DaysLineColor,
    DaysFontColor,
    TimelineBackColor1,
    TimelineBackColor2,
    TimelineLineColor,
    TimelineFontColor,
    PageBackColor,
    PageOffTimeColor,
    PageHoursLineColor,
    PageQuartLineColor,
    ScrollBoxBackColor,
    SchedulerBackColor,
    TerminLastColor,
    TerminNowColor,
    TerminNextColor,
    // Not a colour: standing last, it equals the number of roles and sizes the arrays. New roles
    // go before it.
    Count
};

// Writes getter and setter of one role: ZORV_SCHEDULER_COLOR(DaysLineColor) gives DaysLineColor()
// and SetDaysLineColor(c). Name must be spelled as in the enum, since it is also pasted behind
// SchedulerColorRole::. The setter goes through SetColor and so notifies as well.
#define ZORV_SCHEDULER_COLOR(Name)                                                                                     \
    QColor Name() const                                                                                                \
    {                                                                                                                  \
        return Color(SchedulerColorRole::Name);                                                                        \
    }                                                                                                                  \
    void Set##Name(const QColor& c)                                                                                    \
    {                                                                                                                  \
        SetColor(SchedulerColorRole::Name, c);                                                                         \
    }

// The colour set of a scheduler. Setting a colour fires OnChangeColors, also when the value is
// unchanged, so the scheduler redraws from one place; LoadDefaults fires it once.
class TZorvDevSchedulerColors {
public:
    TZorvDevSchedulerColors();

    // Returns a copy, so altering the result neither changes the set nor fires the callback. The
    // role is not range-checked; Count would read past the end.
    QColor Color(SchedulerColorRole role) const { return m_colors[size_t(role)]; }
    void SetColor(SchedulerColorRole role, const QColor& color);
    void LoadDefaults();

    // A new role needs its own line here, otherwise it is reachable only through Color and
    // SetColor.
    ZORV_SCHEDULER_COLOR(TitleBackColor1)
    ZORV_SCHEDULER_COLOR(TitleBackColor2)
    ZORV_SCHEDULER_COLOR(TitleFocusBackColor1)
    ZORV_SCHEDULER_COLOR(TitleFocusBackColor2)
    ZORV_SCHEDULER_COLOR(TitleLineColor)
    ZORV_SCHEDULER_COLOR(TitleFontColor)
    ZORV_SCHEDULER_COLOR(DaysBackColor1)
    ZORV_SCHEDULER_COLOR(DaysBackColor2)
    ZORV_SCHEDULER_COLOR(DaysBackColor3)
    ZORV_SCHEDULER_COLOR(DaysBackColor4)
    ZORV_SCHEDULER_COLOR(DaysTodayBackColor1)
    ZORV_SCHEDULER_COLOR(DaysTodayBackColor2)
    ZORV_SCHEDULER_COLOR(DaysTodayBackColor3)
    ZORV_SCHEDULER_COLOR(DaysTodayBackColor4)
    ZORV_SCHEDULER_COLOR(DaysSundayBackColor1)
    ZORV_SCHEDULER_COLOR(DaysSundayBackColor2)
    ZORV_SCHEDULER_COLOR(DaysSundayBackColor3)
    ZORV_SCHEDULER_COLOR(DaysSundayBackColor4)
    ZORV_SCHEDULER_COLOR(DaysLineColor)
    ZORV_SCHEDULER_COLOR(DaysFontColor)
    ZORV_SCHEDULER_COLOR(TimelineBackColor1)
    ZORV_SCHEDULER_COLOR(TimelineBackColor2)
    ZORV_SCHEDULER_COLOR(TimelineLineColor)
    ZORV_SCHEDULER_COLOR(TimelineFontColor)
    ZORV_SCHEDULER_COLOR(PageBackColor)
    ZORV_SCHEDULER_COLOR(PageOffTimeColor)
    ZORV_SCHEDULER_COLOR(PageHoursLineColor)
    ZORV_SCHEDULER_COLOR(PageQuartLineColor)
    ZORV_SCHEDULER_COLOR(ScrollBoxBackColor)
    ZORV_SCHEDULER_COLOR(SchedulerBackColor)
    ZORV_SCHEDULER_COLOR(TerminLastColor)
    ZORV_SCHEDULER_COLOR(TerminNowColor)
    ZORV_SCHEDULER_COLOR(TerminNextColor)

    std::function<void()> OnChangeColors;

private:
    // Tests the callback first, since calling an empty std::function throws.
    void changed();

    std::array<QColor, size_t(SchedulerColorRole::Count)> m_colors;
};

#undef ZORV_SCHEDULER_COLOR

// The scheduler's error messages: setting MessageID shows the text of the id with a beep;
// ids without text (105 to 110, any other) show nothing.
class TZorvDevSchedulerMessages {
public:
    int MessageID() const { return m_messageId; }
    // The new id is not compared with the stored one, so setting the same id twice shows its
    // message twice.
    void SetMessageID(int id);

    // Only looks up the wording, without beep or box; an empty string means the id has none.
    static QString Text(int id);

private:
    int m_messageId = 0;
};
