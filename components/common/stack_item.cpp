/*
 * Draws the title bar of a collapsible list item and turns mouse events into actions. A left press
 * followed by a release inside the item becomes a click, which toggles the item, closes it or goes
 * to its body, depending on the position. The drawing and the hit test share fixed distances from
 * the right edge, so they must be changed together.
 */
#include "components/common/stack_item.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "components/panels/panel_fonts.h"
#include "components/panels/panel_painting.h"

StackItem::StackItem(QWidget* parent) : QWidget(parent)
{
    setFont(FormFont(QStringLiteral("Tahoma"), 8));
    setMouseTracking(true);
    // Qt no longer erases the background, so painting has to cover the whole item.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StackItem::Unhook()
{
    for (PanelNotifyEvent* handler : {&OnExpandChange, &OnExpanded, &OnCollapsed, &OnCloseClick})
        *handler = nullptr;
    OnMouseDown = nullptr;
    OnMouseUp = nullptr;
}

// Handlers run last and thus see the new state; setting the current state again calls none.
void StackItem::SetExpand(bool expand)
{
    if (expand == m_expand)
        return;
    m_expand = expand;
    ExpandChanged();
    update();
    if (OnExpandChange)
        OnExpandChange(this);
    if (m_expand) {
        if (OnExpanded)
            OnExpanded(this);
    } else if (OnCollapsed) {
        OnCollapsed(this);
    }
}

StackItem::TitleTime StackItem::LayoutTitleTime(const QDateTime& time) const
{
    TitleTime title;
    // The last 40 pixels belong to the arrow and the cross. At width 300 the text ends at 260; a
    // time 28 wide starts at 232 and leaves the caption 220.
    title.textEnd = width() - 40;
    if (time.isValid()) {
        const QFontMetrics fm(font());
        title.text = time.toString(QStringLiteral("HH:mm"));
        const int tw = fm.horizontalAdvance(title.text);
        title.rect = QRect(title.textEnd - tw, 4, tw, fm.height());
        title.textEnd -= tw + 12;
    }
    return title;
}

QFont StackItem::TitleFont() const
{
    QFont f = font();
    f.setBold(true);
    return f;
}

QString StackItem::FitCaption(const QString& caption, int textEnd) const
{
    // Measured in bold, as the caption is drawn; the 6 is its left margin.
    const QFontMetrics fm(TitleFont());
    if (fm.horizontalAdvance(caption) <= textEnd - 6)
        return caption;
    // The longest beginning that stays narrower than the room left for it beside the dots.
    const int room = textEnd - fm.horizontalAdvance(QStringLiteral("...")) - 6;
    QString cut = caption;
    while (!cut.isEmpty() && fm.horizontalAdvance(cut) >= room)
        cut.chop(1);
    return cut + QStringLiteral("...");
}

void StackItem::DrawTitleBar(QPainter& p, const QColor& startColor, const QColor& endColor, const QColor& textColor,
                             const TitleTime& title, const QString& caption, int captionHeight)
{
    const int w = width();
    FillGradient(p, QRect(QPoint(2, 2), QPoint(w - 3, 20)), startColor, endColor, Qt::Vertical);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(textColor);
    // The arrow points up while expanded and down while collapsed.
    p.drawPolygon(m_expand ? QPolygon({QPoint(w - 32, 12), QPoint(w - 28, 8), QPoint(w - 24, 12)})
                           : QPolygon({QPoint(w - 32, 8), QPoint(w - 28, 12), QPoint(w - 24, 8)}));
    p.setPen(QPen(textColor, 2));
    p.drawLine(w - 14, 7, w - 8, 13);
    p.drawLine(w - 8, 7, w - 14, 13);
    p.restore();

    p.setPen(textColor);
    if (!title.text.isEmpty()) {
        p.setFont(font());
        p.drawText(title.rect, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, title.text);
    }
    p.setFont(TitleFont());
    p.drawText(QRect(6, 4, std::max(title.textEnd - 6, 0), captionHeight),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
}

void StackItem::PressForClick(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void StackItem::ReleaseForClick(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    event->accept();
    if (event->button() == Qt::LeftButton && m_pressed) {
        // Cleared before Click, so that handlers run with the press already used up.
        m_pressed = false;
        if (rect().contains(pos))
            Click(pos);
    }
}

void StackItem::Notify(const StackItemMouseEvent& handler, QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (handler)
        handler(this, event->button(), event->modifiers(), pos.x(), pos.y());
}

// At width 300, a title click left of x = 286 toggles and one from there on closes. The close
// handler must not delete the item at once, since OnClick is still read afterwards; deleteLater()
// is fine.
void StackItem::Click(const QPoint& pos)
{
    if (pos.y() > 0 && pos.y() < 20) {
        if (pos.x() < width() - 14)
            SetExpand(!m_expand);
        else if (OnCloseClick)
            OnCloseClick(this);
    } else if (pos.y() > 20 && pos.y() < height()) {
        BodyClick();
    }
    if (OnClick)
        OnClick(this);
}

void StackItem::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_popupMenu) {
        QWidget::contextMenuEvent(event);
        return;
    }
    // Runs first so that the menu can be adapted; popup() returns without waiting for a choice.
    BeforePopup(m_popupMenu);
    m_popupMenu->popup(event->globalPos());
    event->accept();
}
