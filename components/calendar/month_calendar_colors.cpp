/*
 * Supplies the starting colours of a month calendar and reports changes through one signal,
 * OnChangeColors. The constructor overlays its own quickNow on the shared palette, so the plain
 * and the data-aware set start out different only there. New values are stored before the signal
 * goes out, so a directly connected slot already reads them.
 */
#include "components/calendar/month_calendar_colors.h"

MonthCalendarPalette MonthCalendarPalette::defaults()
{
    MonthCalendarPalette p;
    p.back = ColorFromBgr(0xF9F9F9);
    p.text = ColorFromBgr(0x754A2F);
    p.frame = ColorFromBgr(0x827264);
    // Blue leads in these literals: 0xDD9B60 gives red 0x60, green 0x9B, blue 0xDD.
    p.dateBack = ColorFromBgr(0xDD9B60);
    p.dateText = ColorFromBgr(0xF9F9F9);
    p.weekText = ColorFromBgr(0xA49588);
    p.sunday = ColorFromBgr(0x2D3A7E);
    p.nowFrame = ColorFromBgr(0x754A2F);
    p.button = ColorFromBgr(0xB98255);
    p.buttonSel = ColorFromBgr(0x8B5938);
    p.linkBack = ColorFromBgr(0xF9F9F9);
    p.link = ColorFromBgr(0xB98255);
    p.linkSel = ColorFromBgr(0x8B5938);
    p.quickNow = ColorFromBgr(0xF2ECCC);
    return p;
}

TZorvDevMonthCalendarColors::TZorvDevMonthCalendarColors(QObject* parent)
    : TZorvDevMonthCalendarColors(ColorFromBgr(0xF2ECCC), parent)
{
}

TZorvDevMonthCalendarColors::TZorvDevMonthCalendarColors(const QColor& quickNowDefault, QObject* parent)
    : QObject(parent), m_colors(MonthCalendarPalette::defaults()), m_quickNowDefault(quickNowDefault)
{
    m_colors.quickNow = m_quickNowDefault;
}

void TZorvDevMonthCalendarColors::LoadDefaults()
{
    m_colors = MonthCalendarPalette::defaults();
    // Without this a data-aware set would lose its black on a reset.
    m_colors.quickNow = m_quickNowDefault;
    Q_EMIT OnChangeColors(this);
}

void TZorvDevMonthCalendarColors::set(QColor MonthCalendarPalette::*member, const QColor& value)
{
    m_colors.*member = value;
    Q_EMIT OnChangeColors(this);
}

TZorvDevDBMonthCalendarColors::TZorvDevDBMonthCalendarColors(QObject* parent)
    : TZorvDevMonthCalendarColors(QColor(Qt::black), parent)
{
}
