#include "components/calendar/db_date_time_picker.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"

namespace {
TZorvDevDbDateTimePicker::TimeSource& serverTimeSource()
{
    static TZorvDevDbDateTimePicker::TimeSource source;
    return source;
}

const QLocale& german()
{
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

bool isDateType(FieldType type)
{
    return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime;
}
} // namespace

TZorvDevDbDateTimePicker::TZorvDevDbDateTimePicker(QWidget* parent) : WholeDateBox<QDateTimeEdit>(parent)
{
    setMinimumDate(QDate(100, 1, 1));
    setDisplayFormat(effectiveFormat());
    m_link.OnDataChange = [this] { DataChange(); };
    m_link.OnUpdateData = [this] { UpdateData(); };
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &TZorvDevDbDateTimePicker::controlChanged);
    showDate(QDateTime(), true);
}

TZorvDevDbDateTimePicker::~TZorvDevDbDateTimePicker() = default;

void TZorvDevDbDateTimePicker::SetServerTimeSource(TimeSource source)
{
    serverTimeSource() = std::move(source);
}

// ---------------------------------------------------------------- binding

QString TZorvDevDbDateTimePicker::effectiveFormat() const
{
    return m_format.isEmpty() ? QStringLiteral("dd.MM.yyyy") : m_format;
}

void TZorvDevDbDateTimePicker::SetFormat(const QString& format)
{
    m_format = format;
    m_updating = true;
    const QDateTime keep = dateTime();
    setDisplayFormat(effectiveFormat());
    setDateTime(keep);
    m_updating = false;
}

QDateTime TZorvDevDbDateTimePicker::DefaultDateTime() const
{
    DbConnection* connection = m_link.dataSource() ? m_link.dataSource()->connection() : nullptr;
    const TimeSource& source = m_timeSource ? m_timeSource : serverTimeSource();
    if (connection && connection->isOpen() && source) {
        try {
            const QDateTime now = source();
            if (now.isValid())
                return now;
        } catch (const std::exception&) {
            // The workstation clock stands in.
        }
    }
    return QDateTime::currentDateTime();
}

// ---------------------------------------------------------------- field and picker

void TZorvDevDbDateTimePicker::showDate(const QDateTime& value, bool empty)
{
    dropTypedText();
    m_updating = true;
    m_empty = empty;
    if (displayFormat() != effectiveFormat())
        setDisplayFormat(effectiveFormat());
    setDateTime(empty ? DefaultDateTime() : value);
    setSpecialValueText(QString()); // makes the box take the (empty) text anew
    m_updating = false;
}

void TZorvDevDbDateTimePicker::DataChange()
{
    m_link.setModified(false);
    QDateTime value;
    Field* f = field();
    if (f && !m_link.dataSource()->isEmpty() && !f->isNull()) {
        if (isDateType(f->dataType())) {
            value = f->asDateTime();
        } else {
            const QString text = f->asString().trimmed();
            value = german().toDateTime(text, effectiveFormat());
            if (!value.isValid())
                value = f->asDateTime();
        }
    }
    // The zero date-time (30.12.1899 00:00) is no date, as the statements write it as NULL;
    // a time field's midnight is a time like any other.
    const bool time = f && f->dataType() == FieldType::Time;
    showDate(value, !value.isValid() || (IsZeroDateTime(value) && !time));
}

void TZorvDevDbDateTimePicker::UpdateData()
{
    Field* f = field();
    if (!f || !m_link.editing())
        return;
    if (HasTypedText()) {
        // Taken, the typed date is written on the way; otherwise the post stops here.
        const QString error = takeTyped();
        if (!error.isEmpty()) {
            keepUserInBox(QString(), true);
            throw DataError(error);
        }
        return;
    }
    if (m_empty)
        m_link.write(QVariant());
    else if (isDateType(f->dataType()))
        m_link.write(dateTime());
    else
        m_link.write(german().toString(dateTime(), effectiveFormat()));
    DataChange();
}

bool TZorvDevDbDateTimePicker::startEditing()
{
    Field* f = field();
    if (!f || f->readOnly() || m_link.dataSource()->readOnly())
        return false;
    try {
        return m_link.edit();
    } catch (const DataError&) {
        return false;
    } catch (const AbortOperation&) {
        return false;
    }
}

bool TZorvDevDbDateTimePicker::markEditing()
{
    if (!startEditing()) {
        DataChange();
        return false;
    }
    m_link.setModified(true); // after edit(): a record appended on the way is shown and unmarked
    return true;
}

void TZorvDevDbDateTimePicker::Change()
{
    // The date the user made; switching the dataset into edit state may show the field
    // anew (an appended record), which must not swallow it.
    const QDateTime wanted = dateTime();
    if (!DataSource()) {
        // Not bound: a date box like any other.
        showDate(wanted, false);
        Q_EMIT OnChange();
        return;
    }
    if (!startEditing()) {
        DataChange();
        Q_EMIT OnChange();
        return;
    }
    showDate(wanted, false);
    m_link.setModified(true);
    try {
        UpdateData();
    } catch (const DataError& e) {
        ShowError(e.message());
        DataChange();
    }
    Q_EMIT OnChange();
}

void TZorvDevDbDateTimePicker::controlChanged()
{
    if (m_updating)
        return;
    Change();
}

void TZorvDevDbDateTimePicker::ClearDate()
{
    m_link.setModified(true);
    if (!m_nullAllowed) {
        ShowError(m_nullNotAllowedMsg);
        return;
    }
    if (!startEditing()) {
        DataChange();
        return;
    }
    if (m_confirmDelete && Dialogs().message(DlgType::Confirmation, QString(), QStringLiteral("Datum löschen?"),
                                             DlgButton::Yes | DlgButton::No) != DlgButton::Yes)
        return;
    showDate(QDateTime(), true);
    m_link.setModified(true);
    try {
        UpdateData();
    } catch (const DataError& e) {
        ShowError(e.message());
        DataChange();
    }
}

QString TZorvDevDbDateTimePicker::takeTyped()
{
    if (!HasTypedText())
        return {};
    if (!TypedTextEmpty()) {
        const QString error = TypedTextError();
        if (!error.isEmpty())
            return error;
        const QDateTime wanted = TypedValue();
        dropTypedText();
        m_updating = true;
        setDateTime(wanted);
        m_updating = false;
        Change();
        return {};
    }
    // The date typed away: cleared as by Ctrl+Delete, without the question, where it may be.
    if (!m_nullAllowed)
        return m_nullNotAllowedMsg.isEmpty() ? TypedDateMessage(QString(), TypedDate{}, TwoDigitYearsTaken())
                                             : m_nullNotAllowedMsg;
    dropTypedText();
    if (DataSource() && !startEditing()) {
        DataChange();
        return {};
    }
    showDate(QDateTime(), true);
    m_link.setModified(true);
    try {
        UpdateData();
    } catch (const DataError& e) {
        DataChange();
        return e.message();
    }
    Q_EMIT OnChange();
    return {};
}

// ---------------------------------------------------------------- widget

QString TZorvDevDbDateTimePicker::textFromDateTime(const QDateTime& dateTime) const
{
    return m_empty ? QString() : QDateTimeEdit::textFromDateTime(dateTime);
}

bool TZorvDevDbDateTimePicker::calendarOpen() const
{
    return calendarPopup() && calendarWidget() && calendarWidget()->isVisible();
}

void TZorvDevDbDateTimePicker::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();

    if (mods == Qt::ControlModifier && (key == Qt::Key_Insert || key == Qt::Key_Delete) && !calendarOpen()) {
        event->accept();
        if (HasTypedText()) {
            dropTypedText();
            DataChange();
        }
        if (key == Qt::Key_Insert)
            Change(); // takes the date shown, "now" in the empty state
        else
            ClearDate();
        return;
    }

    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (!HasTypedText()) {
        if (arrow && mods == Qt::NoModifier) {
            if (m_empty)
                Change();
            else
                markEditing();
        } else if (typingKey(event) && DataSource() && !markEditing()) {
            // A field that cannot change takes no typed date either.
            event->accept();
            return;
        }
    }
    WholeDateBox::keyPressEvent(event);
    watchCalendar();
}

void TZorvDevDbDateTimePicker::mousePressEvent(QMouseEvent* event)
{
    WholeDateBox::mousePressEvent(event);
    watchCalendar();
}

void TZorvDevDbDateTimePicker::watchCalendar()
{
    // Qt makes the calendar when it first drops down.
    auto* calendar = findChild<QCalendarWidget*>();
    if (!calendar || calendar == m_watchedCalendar)
        return;
    m_watchedCalendar = calendar;
    // The calendar of an empty box opens at today: picking that day changes no date, yet it is
    // the user's choice.
    const auto shownDayPicked = [this](QDate day) {
        if (m_empty && !m_updating && day == date())
            Change();
    };
    connect(calendar, &QCalendarWidget::clicked, this, shownDayPicked);
    connect(calendar, &QCalendarWidget::activated, this, shownDayPicked);
}

void TZorvDevDbDateTimePicker::focusInEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::PopupFocusReason && !HasTypedText() && DataSource())
        DataChange();
    WholeDateBox::focusInEvent(event);
}

void TZorvDevDbDateTimePicker::focusOutEvent(QFocusEvent* event)
{
    const bool typed = HasTypedText();
    WholeDateBox::focusOutEvent(event); // takes typed text into the field, or keeps the user in the box
    if (event->reason() == Qt::PopupFocusReason || typed || !DataSource())
        return;
    if (!m_link.editing()) {
        DataChange();
        return;
    }
    if (!m_link.modified())
        return;
    try {
        UpdateData();
    } catch (const DataError& e) {
        // The value stays in the picker; the user corrects it there.
        setFocus(Qt::OtherFocusReason);
        ShowError(e.message());
    }
}
