/*
 * Writes the check-out time "Ende" into the day list's rows, for the current row or for a
 * customer's open rows. The three public methods share one path: leave on a closed or empty list,
 * put the row into edit, set "Ende" to the second, and hand the write to m_post. Toggle and
 * CheckOutCustomer emit starting() before they touch the rows; SetTime does not.
 */
#include "attendance/daylist/daylist_checkout.h"

#include <QTime>

#include "attendance/daylist/daylist_rules.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "shell/session/session_context.h"

namespace {

// The check-out time is kept to the second.
QTime checkOutTime(const QDateTime& time)
{
    return QTime(time.time().hour(), time.time().minute(), time.time().second());
}

} // namespace

DayListCheckOut::DayListCheckOut(Dataset& rows, int& quietRows, std::function<bool()> post, QObject* parent)
    : QObject(parent), m_rows(rows), m_quietRows(quietRows), m_post(std::move(post))
{
}

void DayListCheckOut::Toggle()
{
    if (!m_rows.active() || m_rows.isEmpty())
        return;
    Q_EMIT starting();
    const QDateTime now = Session().serverNow();
    // A row already in edit is left as it is, so its pending changes go out with the same post.
    if (m_rows.state() == DatasetState::Browse)
        m_rows.edit();
    Field& ende = m_rows.fieldByName(QStringLiteral("Ende"));
    if (DayListCheckedOut(ende.value()))
        ende.clear();
    else
        ende.setValue(checkOutTime(now));
    m_post();
}

// Unlike Toggle this overwrites a time already set and cannot clear one.
void DayListCheckOut::SetTime(const QDateTime& time)
{
    if (!m_rows.active() || m_rows.isEmpty())
        return;
    if (m_rows.state() == DatasetState::Browse)
        m_rows.edit();
    m_rows.fieldByName(QStringLiteral("Ende")).setValue(checkOutTime(time));
    m_post();
}

int DayListCheckOut::CheckOutCustomer(const QString& kundenId, const QDateTime& time)
{
    if (!m_rows.active() || m_rows.isEmpty())
        return 0;
    Q_EMIT starting();
    if (m_rows.state() != DatasetState::Browse)
        m_rows.cancel();
    // A customer who came back has a row already checked out: only the open rows end.
    const Bookmark current = m_rows.bookmark();
    const Field& kunde = m_rows.fieldByName(QStringLiteral("Kunden_ID"));
    const Field& ende = m_rows.fieldByName(QStringLiteral("Ende"));
    int ended = 0;
    {
        ScopedCount quiet(m_quietRows);
        // rowValue reads a row without moving to it, so just the rows to be ended become current.
        // Record numbers start at 1: index 0 is record 1.
        for (int row = 0; row < m_rows.recordCount(); ++row) {
            if (m_rows.rowValue(row, kunde).toString() != kundenId || DayListCheckedOut(m_rows.rowValue(row, ende)))
                continue;
            m_rows.setRecNo(row + 1);
            m_rows.edit();
            m_rows.fieldByName(QStringLiteral("Ende")).setValue(checkOutTime(time));
            // A failed write reads the list again: its rows are no longer these.
            if (!m_post())
                return ended;
            ++ended;
        }
        // Not reached after a failed write, as the bookmark belongs to the rows before the new
        // read.
        if (m_rows.bookmarkValid(current))
            m_rows.gotoBookmark(current);
    }
    return ended;
}
