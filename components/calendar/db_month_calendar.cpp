/*
 * Keeps a month calendar and a dataset field in step. The link's two callbacks carry the traffic:
 * one shows the field's date through SetCalDate, the other writes CalDate into the field. A
 * clicked day runs from ItemClick through SetItemIndex and WriteToField to UpdateData, which ends
 * in DataChange, so the calendar finally shows what the field holds. The dataset must be in edit
 * state before UpdateData writes.
 */
#include "components/calendar/db_month_calendar.h"

#include "components/calendar/calendar_clock.h"
#include "components/calendar/calendar_dates.h"
#include "components/calendar/german_dates.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"

TZorvDevDBMonthCalendar::TZorvDevDBMonthCalendar(QWidget* parent)
    : MonthCalendarBase(new TZorvDevDBMonthCalendarColors, parent)
{
    m_link.OnDataChange = [this] { DataChange(); };
    m_link.OnUpdateData = [this] { UpdateData(); };
    finishCreation();
}

TZorvDevDBMonthCalendar::~TZorvDevDBMonthCalendar() = default;

TZorvDevDBMonthCalendarColors* TZorvDevDBMonthCalendar::CalendarColors() const
{
    // The cast relies on the constructor, which hands the base a colour set of exactly this type.
    return static_cast<TZorvDevDBMonthCalendarColors*>(colorSet());
}

// ---------------------------------------------------------------- binding

void TZorvDevDBMonthCalendar::DataChange()
{
    m_link.setModified(false);
    // Stays in place without a field, in an empty dataset and for NULL.
    QDateTime value = CalendarNow();
    Field* f = field();
    if (f && !m_link.dataSource()->isEmpty() && !f->isNull()) {
        if (f->dataType() == FieldType::Date || f->dataType() == FieldType::DateTime) {
            value = f->asDateTime();
        } else {
            // Text that is no date shows the zero date, as the stored form would read.
            const QDateTime parsed = f->asDateTime();
            value = parsed.isValid() ? parsed : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        }
    }
    SetCalDate(value.date());
}

void TZorvDevDBMonthCalendar::UpdateData()
{
    Field* f = field();
    if (f && m_link.editing()) {
        // The calendar picks just a day, so the time comes from the field: 05.03.2024 14:30 with
        // the 12th clicked becomes 12.03.2024 14:30. A field without a valid value gets midnight.
        const QDateTime current = f->asDateTime();
        const QDateTime v(CalDate(), current.isValid() ? current.time() : QTime(0, 0));
        if (f->dataType() == FieldType::Date)
            m_link.write(v.date());
        else if (f->dataType() == FieldType::DateTime)
            m_link.write(v);
        else
            m_link.write(FormatGermanDate(v, m_format));
    }
    // Runs even when nothing was written, so a date the field did not take leaves the calendar
    // again.
    DataChange();
}

void TZorvDevDBMonthCalendar::WriteToField()
{
    // The date chosen, kept across the switch into edit state (an empty dataset appends a
    // record there, whose NULL would otherwise put today back).
    const QDate wanted = CalDate();
    Field* f = field();
    if (!f || m_link.dataSource()->readOnly() || f->readOnly()) {
        DataChange();
        return;
    }
    try {
        if (!m_link.edit()) {
            DataChange();
            return;
        }
    } catch (const DataError&) {
        DataChange();
        return;
    } catch (const AbortOperation&) {
        DataChange();
        return;
    }
    // Must follow edit(), since a DataChange on the way moves CalDate and clears the modified
    // mark. A DataError from UpdateData lies outside the try above and reaches the caller, which
    // shows it.
    storeCalDate(wanted);
    m_link.setModified(true);
    UpdateData();
}

// ---------------------------------------------------------------- calendar behaviour

void TZorvDevDBMonthCalendar::SetItemIndex(int index)
{
    m_itemIndex = index;
    if (index < 0)
        return;
    storeCalDate(EncodeDate(Year(), Month(), index));
    BuildDays();
    redraw();
    WriteToField();
    // Also reached when a read-only field put its own date back; a DataError from the write skips
    // it.
    Q_EMIT OnChange();
}

bool TZorvDevDBMonthCalendar::isCalDateCell(const QDate& date) const
{
    return date == CalDate();
}

void TZorvDevDBMonthCalendar::ItemClick(TCalendarItem* item)
{
    takeFocus();
    try {
        SetItemIndex(item->Tag());
    } catch (const DataError& e) {
        // A field check refused the date: the field keeps its value.
        ShowError(e.message());
        DataChange();
    }
    Q_EMIT OnItemClick();
}

void TZorvDevDBMonthCalendar::TodayLinkClick()
{
    takeFocus();
    SetCalDate(CalendarToday());
    try {
        WriteToField();
    } catch (const DataError& e) {
        ShowError(e.message());
        DataChange();
    }
    Q_EMIT OnChange();
}

void TZorvDevDBMonthCalendar::afterMonthStep()
{
    KeepDayInMonth();
}

QColor TZorvDevDBMonthCalendar::quickNowColor() const
{
    return ColorFromBgr(0xF2ECCC);
}
