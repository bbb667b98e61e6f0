#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class Dataset;

// The check-out of the day list's rows: "AUS" on the current row, the time the check-in engine
// sets, and every open row of a customer who leaves. Each row is written at once through `post`,
// which answers false when it was not written (the list is then read anew).
class DayListCheckOut : public QObject {
    Q_OBJECT
public:
    // `quietRows` is raised while the check-out walks the rows, so that no row shows its details.
    DayListCheckOut(Dataset& rows, int& quietRows, std::function<bool()> post, QObject* parent);

    // Checks the current row out at the server's time, or undoes its check-out.
    void Toggle();
    // Sets the check-out time of the current row.
    void SetTime(const QDateTime& time);
    // Checks the customer out of every row not checked out yet (pending edits are dropped first)
    // and returns to the row that was current; answers how many rows it ended.
    int CheckOutCustomer(const QString& kundenId, const QDateTime& time);

Q_SIGNALS:
    // A check-out of the user's or of a leaving customer begins.
    void starting();

private:
    Dataset& m_rows;
    int& m_quietRows;
    std::function<bool()> m_post;
};
