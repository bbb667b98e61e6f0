/*
 * Operates combo boxes and a date picker by synthetic mouse and key events and reads back what the
 * popup list draws. The functions begin with a click on the arrow and a wait of up to two seconds
 * for the popup, because it opens through the event loop. Rows are then found by the view's own
 * geometry, so a row the view does not lay out cannot be read or picked. Failures come back as
 * return values, except in ExpectDropDownsOpen, which adds them to the running test.
 */
#include "support/drop_downs.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QListView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <gtest/gtest.h>

#include "support/waiting.h"

namespace {
// The column the list draws: the box reads another one when its view ignored the box's column.
int drawnColumn(const QComboBox* box)
{
    // A view that is not a QListView has no model column of its own, so the box's column is used
    // for it.
    const auto* list = qobject_cast<const QListView*>(box->view());
    return list ? list->modelColumn() : box->modelColumn();
}

QModelIndex drawnIndex(const QComboBox* box, int row)
{
    return box->model()->index(row, drawnColumn(box), box->rootModelIndex());
}

// A combo box and a date picker with a calendar draw their arrow alike.
void clickArrow(QWidget* widget, bool editable)
{
    QStyleOptionComboBox option;
    option.initFrom(widget);
    // The style works out the arrow's rectangle from these options, so the click follows the
    // style's layout instead of fixed coordinates.
    option.editable = editable;
    option.subControls = QStyle::SC_All;
    const QRect arrow = widget->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, widget);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, arrow.center());
}

bool openByArrow(QComboBox* box)
{
    clickArrow(box, box->isEditable());
    return WaitUntil([box] { return box->view()->isVisible(); }, 2000);
}
} // namespace

DropDownRows OpenDropDown(QComboBox* box)
{
    DropDownRows result;
    result.opened = openByArrow(box);
    if (!result.opened)
        return result;
    QAbstractItemView* view = box->view();
    // Row rectangles and this one are both in viewport coordinates. In a viewport 100 pixels high,
    // which runs from 0 to 99, a row from 90 to 109 is listed in rows but not counted in
    // shownRows.
    const QRect room = view->viewport()->rect();
    for (int row = 0; row < box->model()->rowCount(box->rootModelIndex()); ++row) {
        const QModelIndex index = drawnIndex(box, row);
        const QRect rect = view->visualRect(index);
        // An empty rectangle means that the view gives the row no place, as with a hidden row; it
        // is left out of both results.
        if (rect.isEmpty())
            continue;
        result.rows << index.data(Qt::DisplayRole).toString();
        // Whole rows count; a long text may run past the list's right edge.
        if (rect.top() >= room.top() && rect.bottom() <= room.bottom())
            ++result.shownRows;
    }
    // The wait lets the popup go before the caller clicks anything else, such as the next box's
    // arrow.
    QTest::keyClick(view, Qt::Key_Escape);
    WaitUntil([view] { return !view->isVisible(); }, 2000);
    return result;
}

bool PickFromDropDown(QComboBox* box, const QString& text)
{
    if (!openByArrow(box))
        return false;
    QAbstractItemView* view = box->view();
    for (int row = 0; row < box->model()->rowCount(box->rootModelIndex()); ++row) {
        const QModelIndex index = drawnIndex(box, row);
        // Needs the whole text to match; of several rows with the same text the first one is
        // taken.
        if (index.data(Qt::DisplayRole).toString() != text)
            continue;
        // Scrolling comes first because it changes the rectangle that visualRect gives.
        view->scrollTo(index);
        const QRect rect = view->visualRect(index).intersected(view->viewport()->rect());
        // A row with less than two pixels left inside the viewport counts as not pickable: the
        // list is closed with Esc and the result is false.
        if (rect.height() < 2)
            break;
        // The list takes a click only from a mouse that moved on from the click that opened it.
        QTest::mouseMove(view->viewport(), QPoint(rect.left() + 2, rect.center().y()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        return WaitUntil([view] { return !view->isVisible(); }, 2000);
    }
    QTest::keyClick(view, Qt::Key_Escape);
    return false;
}

bool OpenDropDownAndClickElsewhere(QComboBox* box, QWidget* elsewhere)
{
    if (!openByArrow(box))
        return false;
    // The events go to the popup's window, so the target's centre is converted to its coordinates.
    // With the popup at global (100, 200) and the target at (50, 60), the point is (-50, -140),
    // which lies outside the list.
    QWidget* list = box->view()->window();
    const QPoint point = list->mapFromGlobal(elsewhere->mapToGlobal(elsewhere->rect().center()));
    // A point the list covers would pick a row there.
    if (list->rect().contains(point))
        return false;
    QTest::mouseMove(list, point);
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, point);
    return WaitUntil([box] { return !box->view()->isVisible(); }, 2000);
}

void ExpectDropDownsOpen(QWidget* screen, std::initializer_list<const char*> boxNames)
{
    for (const char* name : boxNames) {
        auto* box = screen->findChild<QComboBox*>(QLatin1String(name));
        if (!box) {
            ADD_FAILURE() << "no drop-down " << name;
            continue;
        }
        // Read from the box itself before the list opens, so that the comparison sets the model's
        // entries against the rows drawn.
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        const DropDownRows opened = OpenDropDown(box);
        EXPECT_TRUE(opened.opened) << name;
        EXPECT_FALSE(entries.isEmpty()) << name;
        EXPECT_EQ(opened.rows, entries) << name << ": " << opened.rows.join(u'|').toStdString();
        // With 12 entries and a limit of 10 at least 10 whole rows must fit; with 3 entries, 3 are
        // enough.
        EXPECT_GE(opened.shownRows, std::min(static_cast<int>(entries.size()), box->maxVisibleItems())) << name;
    }
}

bool PickShownDay(QDateTimeEdit* picker)
{
    // The picker is measured as an editable combo box, since its date can be typed.
    clickArrow(picker, true);
    QCalendarWidget* calendar = picker->calendarWidget();
    if (!calendar || !WaitUntil([calendar] { return calendar->isVisible(); }, 2000))
        return false;
    // The calendar's day grid is an inner table that is reached only by its object name; without
    // it there is nothing to click.
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    if (!days)
        return false;
    QTest::mouseClick(days->viewport(), Qt::LeftButton, Qt::NoModifier,
                      days->visualRect(days->currentIndex()).center());
    return WaitUntil([calendar] { return !calendar->isVisible(); }, 2000);
}
