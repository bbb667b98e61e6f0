#pragma once

#include <QPointer>

#include <functional>

#include "components/calendar/date_box.h"
#include "data/dataset/dataset.h"
#include "data/dataset/field_data_link.h"

class QCalendarWidget;

// Stored with the form only; the picker's behaviour does not depend on it.
enum class TDateTimeNullDefault { ndf_Null, ndf_Min, ndf_Max, ndf_Now, ndf_NowDB };

// A date-time picker bound to a field, with an empty state for NULL and for the zero
// date-time 30.12.1899 00:00: the box shows nothing while its own date stands at "now" (so
// the calendar opens at today), Ctrl+Delete clears the field after "Datum löschen?", and
// a typed date, arrows, picking or Ctrl+Insert fill it again. Any other midnight is a date like
// any other, and a time field's midnight is a time. A typed date reaches the field whole, when
// the user leaves the box, presses Return or the dataset posts (WholeDateBox); text that is no
// complete date refuses the post.
class TZorvDevDbDateTimePicker : public WholeDateBox<QDateTimeEdit> {
    Q_OBJECT
public:
    using TimeSource = std::function<QDateTime()>;

    explicit TZorvDevDbDateTimePicker(QWidget* parent = nullptr);
    ~TZorvDevDbDateTimePicker() override;

    Dataset* DataSource() const { return m_link.dataSource(); }
    void SetDataSource(Dataset* dataset) { m_link.setDataSource(dataset); }
    QString DataField() const { return m_link.fieldName(); }
    void SetDataField(const QString& name) { m_link.setFieldName(name); }
    // Qt's display format ("dd.MM.yyyy", "HH:mm"); empty: "dd.MM.yyyy".
    QString Format() const { return m_format; }
    void SetFormat(const QString& format);
    bool ConfirmDelete() const { return m_confirmDelete; }
    void SetConfirmDelete(bool on) { m_confirmDelete = on; }
    bool NullAllowed() const { return m_nullAllowed; }
    void SetNullAllowed(bool on) { m_nullAllowed = on; }
    QString NullNotAllowedMsg() const { return m_nullNotAllowedMsg; }
    void SetNullNotAllowedMsg(const QString& text) { m_nullNotAllowedMsg = text; }
    TDateTimeNullDefault NullDefault() const { return m_nullDefault; }
    void SetNullDefault(TDateTimeNullDefault value) { m_nullDefault = value; }

    bool IsEmptyDate() const { return m_empty; }
    Field* field() const { return m_link.field(); }

    // The database server's date and time when the bound dataset's connection is open and a
    // server clock is wired, otherwise (and on any error) the workstation's.
    virtual QDateTime DefaultDateTime() const;
    // The server clock of this picker; empty: the one wired for all pickers.
    void SetTimeSource(TimeSource source) { m_timeSource = std::move(source); }
    // The server clock of every picker (the program wires its server time here).
    static void SetServerTimeSource(TimeSource source);

    // Shows the field: its date, or the empty state for NULL, the zero date-time and text that
    // reads as no date.
    void DataChange();
    // Writes the picker into the field while the dataset is editing, then shows the field.
    // Throws DataError, the user kept in the box, when typed text is no complete date.
    void UpdateData();

Q_SIGNALS:
    void OnChange();

protected:
    QString takeTyped() override;
    QString textFromDateTime(const QDateTime& dateTime) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void controlChanged();
    void Change();
    bool startEditing();
    bool markEditing();
    void ClearDate();
    void showDate(const QDateTime& value, bool empty);
    bool calendarOpen() const;
    QString effectiveFormat() const;
    void watchCalendar();

    FieldDataLink m_link;
    QString m_format;
    bool m_confirmDelete = true;
    bool m_nullAllowed = true;
    QString m_nullNotAllowedMsg;
    TDateTimeNullDefault m_nullDefault = TDateTimeNullDefault::ndf_Now;
    TimeSource m_timeSource;
    bool m_empty = true;
    bool m_updating = false; // the picker is being set from the field
    QPointer<QCalendarWidget> m_watchedCalendar;
};
