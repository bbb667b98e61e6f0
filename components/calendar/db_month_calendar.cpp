#include "components/calendar/db_month_calendar.h"

#include "components/calendar/calendar_clock.h"
#include "components/calendar/calendar_dates.h"
#include "components/calendar/german_dates.h"
#include "data/dataset.h"
#include "data/db_error.h"
#include "data/dialogs.h"

TZorvDevDBMonthCalendar::TZorvDevDBMonthCalendar(QWidget* parent)
    : MonthCalendarBase(new TZorvDevDBMonthCalendarColors, parent)
{
    finishCreation();
}

TZorvDevDBMonthCalendar::~TZorvDevDBMonthCalendar() = default;

TZorvDevDBMonthCalendarColors* TZorvDevDBMonthCalendar::CalendarColors() const
{
    return static_cast<TZorvDevDBMonthCalendarColors*>(colorSet());
}

// ---------------------------------------------------------------- binding

void TZorvDevDBMonthCalendar::SetDataField(const QString& name)
{
    m_dataField = name;
    DataChange();
}

void TZorvDevDBMonthCalendar::SetDataSource(Dataset* dataset)
{
    m_dataset = dataset;
    bind();
    DataChange();
}

void TZorvDevDBMonthCalendar::bind()
{
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_modified = false;
    if (!m_dataset)
        return;
    Dataset* ds = m_dataset;
    m_connections << connect(ds, &Dataset::currentChanged, this, &TZorvDevDBMonthCalendar::DataChange);
    m_connections << connect(ds, &Dataset::viewReset, this, &TZorvDevDBMonthCalendar::DataChange);
    m_connections << connect(ds, &Dataset::fieldChanged, this, [this](Field* f) {
        if (!m_writing && (!f || f == field()))
            DataChange();
    });
    // Entering edit state is no data change: the dataset keeps its values, and re-reading
    // here would drop a click that is on its way into the field.
    m_connections << connect(ds, &Dataset::stateChanged, this, [this] {
        if (m_dataset && (m_dataset->state() == DatasetState::Browse || m_dataset->state() == DatasetState::Inactive))
            DataChange();
    });
    m_connections << connect(ds, &Dataset::updateRecordRequested, this, [this] {
        if (m_modified)
            UpdateData();
    });
}

Field* TZorvDevDBMonthCalendar::field() const
{
    if (!m_dataset || !m_dataset->active() || m_dataField.isEmpty())
        return nullptr;
    return m_dataset->findField(m_dataField);
}

bool TZorvDevDBMonthCalendar::editing() const
{
    return m_dataset && (m_dataset->state() == DatasetState::Edit || m_dataset->state() == DatasetState::Insert);
}

void TZorvDevDBMonthCalendar::DataChange()
{
    m_modified = false;
    QDateTime value = CalendarNow();
    Field* f = field();
    if (f && !m_dataset->isEmpty() && !f->isNull()) {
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
    if (f && editing()) {
        const QDateTime current = f->asDateTime();
        const QDateTime v(CalDate(), current.isValid() ? current.time() : QTime(0, 0));
        m_writing = true;
        try {
            if (f->dataType() == FieldType::Date)
                f->setValue(v.date());
            else if (f->dataType() == FieldType::DateTime)
                f->setValue(v);
            else
                f->setValue(FormatGermanDate(v, m_format));
        } catch (...) {
            m_writing = false;
            throw;
        }
        m_writing = false;
    }
    DataChange();
}

void TZorvDevDBMonthCalendar::WriteToField()
{
    // The date chosen, kept across the switch into edit state (an empty dataset appends a
    // record there, whose NULL would otherwise put today back).
    const QDate wanted = CalDate();
    Field* f = field();
    if (!f || m_dataset->readOnly() || f->readOnly()) {
        DataChange();
        return;
    }
    try {
        m_dataset->edit();
    } catch (const DataError&) {
        DataChange();
        return;
    } catch (const AbortOperation&) {
        DataChange();
        return;
    }
    if (!editing()) {
        DataChange();
        return;
    }
    storeCalDate(wanted);
    m_modified = true;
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
