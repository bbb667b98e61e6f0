/*
 * Shows calendars as a two-level tree and keeps track of which are chosen. Rebuild turns rows
 * sorted by owner into owner nodes with calendar nodes below, and each calendar node points at its
 * entry in m_entries, where the Checked flag lives. Clicks and keys arrive through itemClicked and
 * the event filter, change flags in SetChecked or setCheckedWhere and end in CheckedChanged, after
 * which the choice can be read with ChosenCalendarIds and ChosenOwnerIds. To keep a choice over a
 * reload, call RememberCheckedCalendars, Rebuild and RestoreCheckedCalendars in that order.
 */
#include "staff/calendar/calendar_tree.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <utility>

#include "components/calendar/month_calendar_colors.h"
#include "data/core/db_connection.h"
#include "shell/frames/screen_boundary.h"

namespace {

// The entry of a node; owner nodes carry none.
constexpr int kEntryRole = Qt::UserRole + 211;

QColor treeColor(quint32 bgr)
{
    return ColorFromBgr(bgr);
}

// Rows painted with vertical gradients, a colour box before each calendar's picture, owners in
// bold with the number of their calendars.
class CalendarTreeDelegate : public QStyledItemDelegate {
public:
    CalendarTreeDelegate(const CalendarTree* tree, QObject* parent) : QStyledItemDelegate(parent), m_tree(tree) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The 16-pixel picture needs room even where the style's own row is lower, so 20 is the
        // least height.
        size.setHeight(std::max(size.height(), 20));
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QTreeWidget* tree = m_tree->Tree();
        const QTreeWidgetItem* node = tree ? tree->itemFromIndex(index) : nullptr;
        const TMovantaCalData* entry = m_tree->EntryOf(node);
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = tree && tree->hasFocus();
        const QRect r = option.rect;
        painter->save();
        // Without an entry the row is painted as an owner. The gradient tells three states apart:
        // selected with focus, selected without it, and not selected.
        if (!entry) {
            QLinearGradient fill(r.topLeft(), r.bottomLeft());
            const quint32 top = selected ? (focused ? 13271627 : 14261615) : 16509916;
            const quint32 bottom = selected ? (focused ? 10638626 : 12677171) : 15522239;
            fill.setColorAt(0, treeColor(top));
            fill.setColorAt(1, treeColor(bottom));
            painter->fillRect(r, fill);
        } else if (selected) {
            QLinearGradient fill(r.topLeft(), r.bottomLeft());
            fill.setColorAt(0, treeColor(focused ? 9427455 : 12182256));
            fill.setColorAt(1, treeColor(focused ? 7389695 : 9689331));
            painter->fillRect(r, fill);
        } else {
            painter->fillRect(r, Qt::white);
        }
        // x is the running left edge. In a row starting at 0 a calendar has its box at 2, its
        // picture at 18 and its text at 37; an owner has no box, so picture and text stand at 2
        // and 21.
        int x = r.left() + 2;
        if (entry) {
            const QRect box(x, r.top() + (r.height() - 13) / 2, 13, 13);
            painter->fillRect(box, treeColor(entry->Farbe));
            painter->setPen(Qt::gray);
            // drawRect covers one pixel more than its size to the right and below, so the shrunken
            // rectangle keeps the outline on the 13-pixel box.
            painter->drawRect(box.adjusted(0, 0, -1, -1));
            x += 16;
        }
        const QIcon icon =
            CalendarTreeIcon(entry ? (entry->Checked ? kImageCalendarChecked : kImageCalendar) : kImageOwner);
        icon.paint(painter, QRect(x, r.top() + (r.height() - 16) / 2, 16, 16));
        x += 19;
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSize(8);
        font.setBold(!entry);
        painter->setFont(font);
        QString text = node ? node->text(0) : QString();
        if (!entry) {
            text += QStringLiteral(" (%1)").arg(node ? node->childCount() : 0);
            painter->setPen(selected ? QColor(Qt::white) : treeColor(7214336));
        } else {
            painter->setPen(Qt::black);
        }
        painter->drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        painter->restore();
    }

private:
    const CalendarTree* m_tree;
};

// An index other than the owner's and the chosen calendar's gives the sheet without a tick.
QPixmap drawnPicture(int index)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (index == kImageOwner) {
        // A person: head and shoulders.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3A, 0x6E, 0xA5));
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        p.drawRoundedRect(QRectF(2.5, 8.5, 11, 7), 3, 3);
        return pixmap;
    }
    // A sheet of a calendar with a red header; chosen ones carry a tick.
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 12));
    p.fillRect(QRectF(2, 3, 12, 3), QColor(0xC0, 0x30, 0x30));
    if (index == kImageCalendarChecked) {
        p.setPen(QPen(QColor(0x10, 0x80, 0x10), 2));
        p.drawPolyline(QPolygonF({QPointF(4, 10), QPointF(7, 13), QPointF(12, 7)}));
    }
    return pixmap;
}

} // namespace

QIcon CalendarTreeIcon(int index)
{
    return QIcon(drawnPicture(index));
}

CalendarTree::CalendarTree(QTreeWidget* tree, QObject* parent) : QObject(parent), m_tree(tree)
{
    if (!m_tree)
        return;
    m_tree->clear();
    m_tree->setRootIsDecorated(false);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click already opens or closes an owner in NodeActivated; the built-in toggle on a double
    // click would come on top of it.
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setHeaderHidden(true);
    // A view does not own its delegate: the former one is kept to be put back, and the new one is
    // a child of this object.
    m_oldDelegate = m_tree->itemDelegate();
    m_delegate = new CalendarTreeDelegate(this, this);
    m_tree->setItemDelegate(m_delegate);
    m_tree->installEventFilter(this);
    // Key events go to the tree itself and mouse events to its viewport, so the filter sits on
    // both.
    m_tree->viewport()->installEventFilter(this);
    m_connections.push_back(connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        // Reads and resets the flag in one step, so one Ctrl+click costs exactly one itemClicked.
        if (std::exchange(m_swallowClick, false))
            return;
        RunAtScreenBoundary([&] { NodeActivated(node); });
    }));
}

CalendarTree::~CalendarTree()
{
    // The tree may have been destroyed first; the QPointer is then null and there is nothing to
    // undo.
    if (!m_tree)
        return;
    for (const QMetaObject::Connection& c : m_connections)
        disconnect(c);
    m_tree->removeEventFilter(this);
    m_tree->viewport()->removeEventFilter(this);
    // Puts the former delegate back only if ours is still in use, so one set by someone else
    // meanwhile stays.
    if (m_tree->itemDelegate() == m_delegate)
        m_tree->setItemDelegate(m_oldDelegate);
    // The nodes point at the entries, which go with this object.
    m_tree->clear();
}

TMovantaCalData* CalendarTree::EntryOf(const QTreeWidgetItem* node) const
{
    if (!node)
        return nullptr;
    // Owner nodes have no data under this role, which reads as null. The downcast holds because
    // Rebuild stores nothing but TMovantaCalData there.
    return static_cast<TMovantaCalData*>(node->data(0, kEntryRole).value<QObject*>());
}

TMovantaCalData* CalendarTree::Entry(const QString& kalenderId) const
{
    for (const auto& entry : m_entries) {
        if (entry->KalenderID == kalenderId)
            return entry.get();
    }
    return nullptr;
}

// Nodes go before entries because they hold raw pointers to them. m_checkedIds is left alone,
// which lets a remembered choice outlive a Rebuild.
void CalendarTree::clearNodes()
{
    if (m_tree)
        m_tree->clear();
    m_entries.clear();
}

void CalendarTree::Rebuild(const SqlRows& calendars)
{
    clearNodes();
    if (!m_tree)
        return;
    QTreeWidgetItem* owner = nullptr;
    QString ownerId;
    for (size_t i = 0; i < calendars.rows.size(); ++i) {
        const QString mitarbeiterId = calendars.value(i, QStringLiteral("Mitarbeiter_ID")).toString();
        // A new owner node starts whenever the id differs from the row before: ids 7, 7, 9 give
        // two nodes with two and one calendars. Unsorted rows 7, 9, 7 would list owner 7 twice.
        if (!owner || mitarbeiterId != ownerId) {
            owner = new QTreeWidgetItem(m_tree, {calendars.value(i, QStringLiteral("Mitarbeiter")).toString()});
            owner->setIcon(0, CalendarTreeIcon(kImageOwner));
            ownerId = mitarbeiterId;
        }
        auto entry = std::make_unique<TMovantaCalData>(this);
        entry->setObjectName(QStringLiteral("Action_Lade_Kalender"));
        entry->KalenderID = calendars.value(i, QStringLiteral("Kalender_ID")).toString();
        entry->MitarbeiterID = mitarbeiterId;
        entry->Farbe = calendars.value(i, QStringLiteral("Farbe")).toUInt();
        auto* node = new QTreeWidgetItem(owner, {calendars.value(i, QStringLiteral("Titel")).toString()});
        node->setData(0, kEntryRole, QVariant::fromValue<QObject*>(entry.get()));
        entry->Node = node;
        showChecked(entry.get());
        // Triggering the action, by SetChecked or from outside, is passed on as CheckedChanged; it
        // does not alter Checked itself.
        connect(entry.get(), &QAction::triggered, this, &CalendarTree::CheckedChanged);
        m_entries.push_back(std::move(entry));
    }
    m_tree->expandAll();
}

void CalendarTree::RememberCheckedCalendars()
{
    m_checkedIds.clear();
    for (const auto& entry : m_entries) {
        if (entry->Checked)
            m_checkedIds << entry->KalenderID;
    }
}

// Calendars that are new since the ids were remembered end up not chosen, and ids no longer listed
// are passed over. No CheckedChanged is emitted, so the caller has to load the appointments
// itself.
void CalendarTree::RestoreCheckedCalendars()
{
    for (const auto& entry : m_entries) {
        entry->Checked = m_checkedIds.contains(entry->KalenderID);
        showChecked(entry.get());
    }
}

QStringList CalendarTree::ChosenCalendarIds() const
{
    QStringList ids;
    for (const auto& entry : m_entries) {
        if (entry->Checked)
            ids << entry->KalenderID;
    }
    return ids;
}

// An owner with several chosen calendars is listed once, at the place of the first chosen one.
QStringList CalendarTree::ChosenOwnerIds() const
{
    QStringList ids;
    for (const auto& entry : m_entries) {
        if (entry->Checked && !ids.contains(entry->MitarbeiterID))
            ids << entry->MitarbeiterID;
    }
    return ids;
}

quint32 CalendarTree::OwnerColor(const QString& mitarbeiterId) const
{
    for (const auto& entry : m_entries) {
        if (entry->MitarbeiterID == mitarbeiterId)
            return entry->Farbe;
    }
    return 0xFFFFFF;
}

void CalendarTree::showChecked(TMovantaCalData* entry)
{
    if (entry->Node)
        entry->Node->setIcon(0, CalendarTreeIcon(entry->Checked ? kImageCalendarChecked : kImageCalendar));
}

bool CalendarTree::SetChecked(TMovantaCalData* entry, bool on)
{
    if (!entry || entry->Checked == on)
        return false;
    // The flag and the picture change before the trigger, because receivers of CheckedChanged read
    // the new choice during that call.
    entry->Checked = on;
    showChecked(entry);
    entry->trigger();
    return true;
}

bool CalendarTree::SetAllCalendarsChecked(bool on)
{
    return setCheckedWhere(on, [](const TMovantaCalData&) { return true; });
}

bool CalendarTree::SetOwnerCalendarsChecked(const QString& mitarbeiterId, bool on)
{
    return setCheckedWhere(on, [&](const TMovantaCalData& entry) { return entry.MitarbeiterID == mitarbeiterId; });
}

// Changes the flags first and signals once at the end, without triggering the single entries. With
// three calendars of which one is chosen, on = true changes two and emits one CheckedChanged, so
// the appointments need loading only once.
bool CalendarTree::setCheckedWhere(bool on, const std::function<bool(const TMovantaCalData&)>& which)
{
    bool changed = false;
    for (const auto& entry : m_entries) {
        if (which(*entry) && entry->Checked != on) {
            entry->Checked = on;
            showChecked(entry.get());
            changed = true;
        }
    }
    if (changed)
        Q_EMIT CheckedChanged();
    return changed;
}

void CalendarTree::NodeActivated(QTreeWidgetItem* node)
{
    if (!node)
        return;
    if (TMovantaCalData* entry = EntryOf(node))
        (void)SetChecked(entry, !entry->Checked);
    else
        node->setExpanded(!node->isExpanded());
}

void CalendarTree::NodeCtrlClicked(QTreeWidgetItem* node)
{
    const TMovantaCalData* entry = EntryOf(node);
    if (!entry)
        return;
    // This runs on the mouse press. The itemClicked that follows on release would otherwise toggle
    // the clicked calendar straight back.
    m_swallowClick = true;
    (void)SetOwnerCalendarsChecked(entry->MitarbeiterID, !entry->Checked);
}

bool CalendarTree::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_tree)
        return false;
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)) {
            QTreeWidgetItem* node = m_tree->itemAt(mouse->position().toPoint());
            // Ctrl+click on an owner or on empty space is left alone, so the swallow flag is not
            // set and an owner still opens or closes by the ordinary click.
            if (EntryOf(node))
                RunAtScreenBoundary([&] { NodeCtrlClicked(node); });
        }
    } else if (watched == m_tree && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool activates =
            key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        if (activates) {
            // Holding the key down does not toggle the calendar over and over.
            if (!key->isAutoRepeat())
                RunAtScreenBoundary([&] { NodeActivated(m_tree->currentItem()); });
            // The key is consumed even when it is a repeat, so the tree's own handling of Enter
            // and Space does not run as well.
            return true;
        }
    }
    // The Ctrl press also gets here and goes on to the tree, which still selects the node and
    // sends its click.
    return QObject::eventFilter(watched, event);
}
