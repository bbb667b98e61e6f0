#include "components/calendar/date_box.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>

#include <algorithm>

#include "data/core/dialogs.h"

namespace {
// What typed text may hold: digits and the separators of a date and a time.
bool typedCharacter(QChar c)
{
    return c.isDigit() || QStringView(u" .,/-:").contains(c);
}

const QString& dateForm()
{
    static const QString form = QStringLiteral("dd.MM.yyyy");
    return form;
}
} // namespace

template <class Box> WholeDateBox<Box>::WholeDateBox(QWidget* parent) : Box(parent)
{
    this->setLocale(QLocale(QLocale::German, QLocale::Germany));
    this->setCalendarPopup(true);
    this->setDisplayFormat(dateForm());
    this->lineEdit()->installEventFilter(this);
    // A date the program or the calendar sets replaces typed text.
    QObject::connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] { m_typed = false; });
}

// ---------------------------------------------------------------- reading the typed text

template <class Box> bool WholeDateBox<Box>::showsDate() const
{
    return this->displayedSections() & QDateTimeEdit::DateSections_Mask;
}

template <class Box> bool WholeDateBox<Box>::showsTime() const
{
    return this->displayedSections() & QDateTimeEdit::TimeSections_Mask;
}

template <class Box> bool WholeDateBox<Box>::TypedTextEmpty() const
{
    return this->lineEdit()->text().trimmed().isEmpty();
}

template <class Box> QDateTime WholeDateBox<Box>::TypedValue() const
{
    const QString text = this->lineEdit()->text();
    const QDateTime shown = this->dateTime();
    if (!showsDate()) {
        const QTime time = ReadTypedTime(text);
        return time.isValid() ? QDateTime(shown.date(), time, shown.timeSpec()) : QDateTime();
    }
    const TypedDate read = ReadTypedDate(text, m_years);
    if (read.kind != TypedDate::Kind::Complete)
        return {};
    const QTime time = showsTime() && read.time.isValid() ? read.time : shown.time();
    return QDateTime(read.date, time, shown.timeSpec());
}

template <class Box> QString WholeDateBox<Box>::TypedTextError() const
{
    if (!m_typed)
        return {};
    const QString text = this->lineEdit()->text();
    if (!showsDate()) {
        if (TypedTextEmpty())
            return QStringLiteral("Bitte eine Uhrzeit als HH:MM eingeben.");
        return ReadTypedTime(text).isValid()
                   ? QString()
                   : QStringLiteral("„%1“ ist keine gültige Uhrzeit. Bitte als HH:MM eingeben.").arg(text.trimmed());
    }
    const TypedDate read = ReadTypedDate(text, m_years);
    if (read.kind != TypedDate::Kind::Complete)
        return TypedDateMessage(text, read, m_years);
    const QDateTime value = TypedValue();
    if (value < this->minimumDateTime() || value > this->maximumDateTime()) {
        const QLocale german(QLocale::German, QLocale::Germany);
        return QStringLiteral("„%1“ liegt nicht zwischen %2 und %3.")
            .arg(text.trimmed(), german.toString(this->minimumDate(), dateForm()),
                 german.toString(this->maximumDate(), dateForm()));
    }
    return {};
}

// ---------------------------------------------------------------- taking it

template <class Box> QString WholeDateBox<Box>::takeTyped()
{
    if (!m_typed)
        return {};
    const QString error = TypedTextEmpty() ? TypedDateMessage(QString(), TypedDate{}, m_years) : TypedTextError();
    if (!error.isEmpty())
        return error;
    const QDateTime value = TypedValue();
    m_typed = false;
    this->setDateTime(value); // shows the date in the box's format, also when it is the one shown before
    return {};
}

template <class Box> bool WholeDateBox<Box>::TakeTypedDate()
{
    const QString error = takeTyped();
    if (error.isEmpty())
        return true;
    keepUserInBox(error, false);
    return false;
}

template <class Box> void WholeDateBox<Box>::keepUserInBox(const QString& message, bool later)
{
    const int report = ++m_reports;
    const auto keep = [this, message, report] {
        if (report != m_reports || !m_typed)
            return;
        if (!message.isEmpty())
            ShowError(message);
        this->setFocus(Qt::OtherFocusReason);
        const QSignalBlocker quiet(this->lineEdit());
        this->lineEdit()->selectAll();
    };
    if (later)
        QMetaObject::invokeMethod(this, keep, Qt::QueuedConnection);
    else
        keep();
}

template <class Box> bool WholeDateBox<Box>::takeBefore(QEvent* event, bool later)
{
    if (!m_typed)
        return true;
    const QString error = takeTyped();
    if (error.isEmpty())
        return true;
    event->accept();
    keepUserInBox(error, later);
    return false;
}

// ---------------------------------------------------------------- typing

template <class Box> bool WholeDateBox<Box>::typingKey(const QKeyEvent* event) const
{
    if (this->isReadOnly())
        return false;
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut))
        return true;
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods != Qt::NoModifier)
        return false;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    const QString text = event->text();
    return text.size() == 1 && typedCharacter(text.at(0));
}

template <class Box> void WholeDateBox<Box>::startTyping(const QKeyEvent* event)
{
    m_typed = true;
    ++m_reports;
    // The first character typed over a shown date begins a new one; a selection of the user's
    // own is replaced as in any text box.
    const QString text = event->text();
    if (text.size() == 1 && typedCharacter(text.at(0)) && !this->lineEdit()->hasSelectedText()) {
        const QSignalBlocker quiet(this->lineEdit());
        this->lineEdit()->selectAll();
    }
}

template <class Box> void WholeDateBox<Box>::typeIntoText(QEvent* event)
{
    // Qt's box would read every key as a change of one part of its date; the text edit alone
    // takes it, unheard by the box until the text is taken whole.
    const QSignalBlocker quiet(this->lineEdit());
    this->lineEdit()->event(event);
}

template <class Box> QValidator::State WholeDateBox<Box>::validate(QString& input, int& pos) const
{
    if (!m_typed)
        return Box::validate(input, pos);
    if (input.size() > 24 || !std::all_of(input.begin(), input.end(), typedCharacter))
        return QValidator::Invalid;
    return QValidator::Intermediate;
}

template <class Box> void WholeDateBox<Box>::keyPressEvent(QKeyEvent* event)
{
    if (!m_typed) {
        if (!typingKey(event)) {
            Box::keyPressEvent(event);
            return;
        }
        startTyping(event);
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken, Return goes on to the dialog's default button; refused, it stays here. Qt's
        // box would announce the date once more.
        if (takeBefore(event, false)) {
            event->ignore();
            Q_EMIT this->editingFinished();
        }
        return;
    case Qt::Key_Escape:
        // Back to the date the box had.
        m_typed = false;
        this->setDateTime(this->dateTime());
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F4:
        if (takeBefore(event, false))
            Box::keyPressEvent(event);
        return;
    default:
        typeIntoText(event);
        event->accept();
        return;
    }
}

template <class Box> bool WholeDateBox<Box>::focusNextPrevChild(bool next)
{
    // Tab leaves the box; Qt's box would walk through the parts of the date first.
    return QWidget::focusNextPrevChild(next);
}

template <class Box> void WholeDateBox<Box>::focusInEvent(QFocusEvent* event)
{
    if (m_typed) {
        // Back in the box after a message: the typed text stays to be corrected.
        const QString typed = this->lineEdit()->text();
        m_typed = false;
        Box::focusInEvent(event);
        m_typed = true;
        const QSignalBlocker quiet(this->lineEdit());
        this->lineEdit()->setText(typed);
        this->lineEdit()->selectAll();
        return;
    }
    Box::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) {
        const QSignalBlocker quiet(this->lineEdit());
        this->lineEdit()->selectAll();
    }
}

template <class Box> void WholeDateBox<Box>::focusOutEvent(QFocusEvent* event)
{
    if (m_typed) {
        // The calendar, a message or another window takes the focus for a while: the typed text
        // waits. Qt's box would show its old date again, also where the text is no date.
        const Qt::FocusReason reason = event->reason();
        const bool forAWhile = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
        if (forAWhile || !takeBefore(event, true)) {
            QWidget::focusOutEvent(event);
            return;
        }
    }
    Box::focusOutEvent(event);
}

template <class Box> void WholeDateBox<Box>::mousePressEvent(QMouseEvent* event)
{
    // The calendar opens at a typed date; text that is no date yet stays to be finished.
    if (m_typed)
        (void)takeTyped();
    Box::mousePressEvent(event);
}

template <class Box> void WholeDateBox<Box>::wheelEvent(QWheelEvent* event)
{
    if (takeBefore(event, false))
        Box::wheelEvent(event);
}

template <class Box> bool WholeDateBox<Box>::eventFilter(QObject* watched, QEvent* event)
{
    // Clicks into typed text place the cursor there, without Qt's box taking the text part by part.
    if (watched == this->lineEdit() && m_typed) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            typeIntoText(event);
            return true;
        default:
            break;
        }
    }
    return Box::eventFilter(watched, event);
}

// ---------------------------------------------------------------- size

template <class Box> QSize WholeDateBox<Box>::sizeHint() const
{
    this->ensurePolished();
    const QFontMetrics metrics(this->fontMetrics());
    // The text, a blank and the cursor, as Qt counts a box's text; Qt's own count starts from the
    // box's text of its least and greatest date, which an empty box does not show.
    const QSize text(metrics.horizontalAdvance(WidestDateText(this->displayFormat()) + u' ') + 2,
                     this->lineEdit()->sizeHint().height());
    QSize whole;
    if (this->calendarPopup()) {
        // With a calendar the box is laid out as an editable drop-down list.
        QStyleOptionComboBox option;
        option.initFrom(this);
        option.editable = true;
        whole = this->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
    } else {
        QStyleOptionSpinBox option;
        this->initStyleOption(&option);
        whole = this->style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
    }
    return whole.expandedTo(Box::sizeHint());
}

template <class Box> QSize WholeDateBox<Box>::minimumSizeHint() const
{
    return sizeHint();
}

template class WholeDateBox<QDateEdit>;
template class WholeDateBox<QDateTimeEdit>;

TDateBox::TDateBox(QWidget* parent) : WholeDateBox<QDateEdit>(parent) {}
