#include "components/dropinfos/drop_info_item.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <climits>

#include "components/panels/panel_fonts.h"
#include "components/panels/panel_painting.h"

namespace {
constexpr int kLineGap = 5;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
} // namespace

TZorvDevDropInfoItem::TZorvDevDropInfoItem(QWidget* parent) : QWidget(parent)
{
    setFont(FormFont(QStringLiteral("Tahoma"), 8));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, kTitleHeight);
}

TZorvDevDropInfoItem::~TZorvDevDropInfoItem() = default;

void TZorvDevDropInfoItem::SetInfoPanelMsg(std::unique_ptr<TInfoPanelMsg> message)
{
    m_message = std::move(message);
    setToolTip(m_message ? m_message->Caption() : QString());
    update();
}

void TZorvDevDropInfoItem::SetExpand(bool expand)
{
    if (expand == m_expand)
        return;
    m_expand = expand;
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

void TZorvDevDropInfoItem::SetShowTime(bool on)
{
    m_showTime = on;
    update();
}

void TZorvDevDropInfoItem::SetColors(const TDropInfoColors& colors)
{
    m_colors = colors;
    update();
}

int TZorvDevDropInfoItem::ContentHeight(int width) const
{
    if (!m_expand || !m_message)
        return kTitleHeight;
    const QFontMetrics fm(font());
    const QStringList lines = m_message->LineTexts();
    const int wrapWidth = std::max(width - 12, 1);
    int textHeight = 0;
    if (!lines.isEmpty()) {
        // Measured as the lines' text, every line ending in a break: the room of the trailing
        // break keeps the last drawn line clear of the frame.
        textHeight =
            fm.boundingRect(QRect(0, 0, wrapWidth, INT_MAX / 2), kTextFlags, lines.join(QLatin1Char('\n'))).height() +
            fm.height();
    }
    const int height = 4 + textHeight + kLineGap * static_cast<int>(lines.size()) + 10;
    return std::max(height, 20);
}

QString TZorvDevDropInfoItem::ClipboardText() const
{
    if (!m_message)
        return {};
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (m_message->Time().isValid())
        text += m_message->Time().toString(QStringLiteral("dd.MM.yyyy HH:mm")) + QStringLiteral(" Uhr") + crlf;
    text += m_message->Caption() + crlf;
    for (const TInfoPanelMsgLine& line : m_message->Lines())
        text += crlf + line.text + crlf;
    return text;
}

void TZorvDevDropInfoItem::CopyToClipboard() const
{
    if (m_message)
        QGuiApplication::clipboard()->setText(ClipboardText());
}

QFont TZorvDevDropInfoItem::TitleFont() const
{
    QFont f = font();
    f.setBold(true);
    return f;
}

int TZorvDevDropInfoItem::TitleTextEnd(QString* time) const
{
    int end = width() - 40;
    if (m_showTime && m_message && m_message->Time().isValid()) {
        const QString t = m_message->Time().toString(QStringLiteral("HH:mm"));
        end -= QFontMetrics(font()).horizontalAdvance(t) + 12;
        if (time)
            *time = t;
    }
    return end;
}

QString TZorvDevDropInfoItem::DisplayedCaption() const
{
    const QString caption = m_message ? m_message->Caption() : QString();
    const QFontMetrics fm(TitleFont());
    const int end = TitleTextEnd(nullptr);
    if (fm.horizontalAdvance(caption) <= end - 6)
        return caption;
    const int room = end - fm.horizontalAdvance(QStringLiteral("...")) - 6;
    QString cut = caption;
    while (!cut.isEmpty() && fm.horizontalAdvance(cut) >= room)
        cut.chop(1);
    return cut + QStringLiteral("...");
}

void TZorvDevDropInfoItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    p.fillRect(rect(), m_colors.textBackColor);

    const QRect body = m_expand ? rect() : QRect(0, 0, w, kTitleHeight);
    p.setPen(QPen(m_colors.frameColor, 0));
    p.setBrush(m_textHover ? m_colors.textFocusBackColor : m_colors.textBackColor);
    p.drawRect(body.adjusted(0, 0, -1, -1));

    const QColor titleText = m_titleHover ? m_colors.titleFocusText : m_colors.titleTextColor;
    FillGradient(p, QRect(QPoint(2, 2), QPoint(w - 3, 20)), m_colors.titleStartColor, m_colors.titleEndColor,
                 Qt::Vertical);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(titleText);
    p.drawPolygon(m_expand ? QPolygon({QPoint(w - 32, 12), QPoint(w - 28, 8), QPoint(w - 24, 12)})
                           : QPolygon({QPoint(w - 32, 8), QPoint(w - 28, 12), QPoint(w - 24, 8)}));
    p.setPen(QPen(titleText, 2));
    p.drawLine(w - 14, 7, w - 8, 13);
    p.drawLine(w - 8, 7, w - 14, 13);
    p.restore();

    QString time;
    const int end = TitleTextEnd(&time);
    p.setPen(titleText);
    const QFontMetrics fm(font());
    if (!time.isEmpty()) {
        p.setFont(font());
        const int tw = fm.horizontalAdvance(time);
        p.drawText(QRect(w - 40 - tw, 4, tw, fm.height()), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, time);
    }
    p.setFont(TitleFont());
    p.drawText(QRect(6, 4, std::max(end - 6, 0), fm.height() + 2), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               DisplayedCaption());

    if (!m_expand || !m_message)
        return;
    p.setFont(font());
    int top = 24;
    const auto& lines = m_message->Lines();
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const QString& text = lines[static_cast<size_t>(i)].text;
        if (text.trimmed().isEmpty())
            continue;
        const QRect area(6, top, std::max(w - 12, 1), INT_MAX / 4);
        const QRect used = fm.boundingRect(area, kTextFlags, text);
        p.setPen(m_message->LineColor(i));
        p.drawText(area, kTextFlags, text);
        top += used.height() + kLineGap;
    }
}

void TZorvDevDropInfoItem::SetHover(bool title, bool text)
{
    if (title == m_titleHover && text == m_textHover)
        return;
    m_titleHover = title;
    m_textHover = text;
    if (text)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void TZorvDevDropInfoItem::mouseMoveEvent(QMouseEvent* event)
{
    const int y = event->position().toPoint().y();
    SetHover(y >= 0 && y <= 19, y >= 20);
    QWidget::mouseMoveEvent(event);
}

void TZorvDevDropInfoItem::enterEvent(QEnterEvent* event)
{
    if (OnEnterChange)
        OnEnterChange(this);
    QWidget::enterEvent(event);
}

void TZorvDevDropInfoItem::leaveEvent(QEvent* event)
{
    SetHover(false, false);
    if (OnLeaveChange)
        OnLeaveChange(this);
    QWidget::leaveEvent(event);
}

void TZorvDevDropInfoItem::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    if (pos.y() >= 20 && OnTextMouseDown)
        OnTextMouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
    event->accept();
}

void TZorvDevDropInfoItem::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    event->accept();
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        if (rect().contains(pos))
            Click(pos);
    }
    if (pos.y() >= 20 && OnTextMouseUp)
        OnTextMouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
}

void TZorvDevDropInfoItem::Click(const QPoint& pos)
{
    if (pos.y() > 0 && pos.y() < 20) {
        if (pos.x() < width() - 14)
            SetExpand(!m_expand);
        else if (OnCloseClick)
            OnCloseClick(this);
    } else if (pos.y() > 20 && pos.y() < height()) {
        if (OnTextClick)
            OnTextClick(this);
    }
    if (OnClick)
        OnClick(this);
}

void TZorvDevDropInfoItem::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_popupMenu) {
        QWidget::contextMenuEvent(event);
        return;
    }
    if (OnBeforePopup)
        OnBeforePopup(this);
    m_popupMenu->popup(event->globalPos());
    event->accept();
}
