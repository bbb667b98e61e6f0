#pragma once

#include <QPointer>

#include "components/calendar/month_calendar_base.h"
#include "data/dataset/dataset.h"
#include "data/dataset/field_data_link.h"

// The month calendar bound to a date field: it shows the field's date (today for NULL) and
// writes a clicked day, or today from the link, back into the field, keeping the field's
// time of day. Standard mode only; month paging leaves the field alone.
class TZorvDevDBMonthCalendar : public MonthCalendarBase {
    Q_OBJECT
public:
    explicit TZorvDevDBMonthCalendar(QWidget* parent = nullptr);
    ~TZorvDevDBMonthCalendar() override;

    // Negative: stored only. 0 or more: that day of the shown month becomes CalDate and is
    // written into the field (throws std::invalid_argument for a day the month has not).
    void SetItemIndex(int index);
    TZorvDevDBMonthCalendarColors* CalendarColors() const;

    // The date mask ("dd.mm.yyyy") for fields that are no date fields.
    QString Format() const { return m_format; }
    void SetFormat(const QString& format) { m_format = format; }
    QString DataField() const { return m_link.fieldName(); }
    void SetDataField(const QString& name) { m_link.setFieldName(name); }
    Dataset* DataSource() const { return m_link.dataSource(); }
    void SetDataSource(Dataset* dataset) { m_link.setDataSource(dataset); }
    Field* field() const { return m_link.field(); }

    // Shows the field's date (today for NULL or without a field).
    void DataChange();
    // Moves CalDate into the field while the dataset is editing.
    void UpdateData();

Q_SIGNALS:
    void OnItemClick();

protected:
    bool isCalDateCell(const QDate& date) const override;
    void ItemClick(TCalendarItem* item) override;
    void TodayLinkClick() override;
    void afterMonthStep() override;
    QColor quickNowColor() const override;

private:
    void WriteToField();

    QString m_format = QStringLiteral("dd.mm.yyyy");
    FieldDataLink m_link;
};
