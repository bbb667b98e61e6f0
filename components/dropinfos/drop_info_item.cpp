/*
 * Measures and paints one notice and turns mouse input into the handlers its owner has set. The
 * owner hands over message and colours, asks ContentHeight for the room needed at a width and
 * places the item; paintEvent then draws title bar and lines into that room. Measuring and
 * painting have to agree on font, wrap width, text flags and line gap, or text runs out of the
 * frame. The click logic sits in StackItem, which calls back through BodyClick and BeforePopup.
 */
#include "components/dropinfos/drop_info_item.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace {
constexpr int kLineGap = 5;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
} // namespace

TZorvDevDropInfoItem::TZorvDevDropInfoItem(QWidget* parent) : StackItem(parent)
{
    resize(100, kTitleHeight);
}

TZorvDevDropInfoItem::~TZorvDevDropInfoItem() = default;

// Frees the message held before, so pointers got earlier from InfoPanelMsg() end here. The hint
// carries the whole caption because the title bar may cut it.
void TZorvDevDropInfoItem::SetInfoPanelMsg(std::unique_ptr<TInfoPanelMsg> message)
{
    m_message = std::move(message);
    setToolTip(m_message ? m_message->Caption() : QString());
    update();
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
    if (!Expand() || !m_message)
        return kTitleHeight;
    const QStringList lines = m_message->LineTexts();
    const QString text = lines.join(QLatin1Char('\n'));
    // No setter has to clear the stored height: a new message text, font or width fails this
    // comparison and is measured again.
    if (m_measured.width == width && m_measured.font == font() && m_measured.text == text)
        return m_measured.height;
    const QFontMetrics fm(font());
    const int wrapWidth = std::max(width - 12, 1);
    int textHeight = 0;
    if (!lines.isEmpty()) {
        // Measured as the lines' text, every line ending in a break: the room of the trailing
        // break keeps the last drawn line clear of the frame.
        textHeight = fm.boundingRect(QRect(0, 0, wrapWidth, INT_MAX / 2), kTextFlags, text).height() + fm.height();
    }
    // Two lines measuring 30 together in a font 15 high give 4 + (30 + 15) + 5 * 2 + 10 = 69.
    const int height = std::max(4 + textHeight + kLineGap * static_cast<int>(lines.size()) + 10, 20);
    m_measured = {width, font(), text, height};
    return height;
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
    // The break before each line leaves a blank line between the caption and the entries and
    // between the entries themselves.
    for (const TInfoPanelMsgLine& line : m_message->Lines())
        text += crlf + line.text + crlf;
    return text;
}

void TZorvDevDropInfoItem::CopyToClipboard() const
{
    if (m_message)
        QGuiApplication::clipboard()->setText(ClipboardText());
}

StackItem::TitleTime TZorvDevDropInfoItem::LayoutTitle() const
{
    // An invalid time stands for "show none", which leaves its room to the caption.
    return LayoutTitleTime(m_showTime && m_message ? m_message->Time() : QDateTime());
}

QString TZorvDevDropInfoItem::DisplayedCaption() const
{
    return FitCaption(m_message ? m_message->Caption() : QString(), LayoutTitle().textEnd);
}

void TZorvDevDropInfoItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    p.fillRect(rect(), m_colors.textBackColor);

    // Collapsed, the frame goes round the title bar alone, even if the widget is still higher.
    const QRect body = Expand() ? rect() : QRect(0, 0, w, kTitleHeight);
    p.setPen(QPen(m_colors.frameColor, 0));
    p.setBrush(m_textHover ? m_colors.textFocusBackColor : m_colors.textBackColor);
    // A one pixel pen draws the right and bottom edges just outside the rectangle, hence one less
    // each way.
    p.drawRect(body.adjusted(0, 0, -1, -1));

    const QFontMetrics fm(font());
    DrawTitleBar(p, m_colors.titleStartColor, m_colors.titleEndColor,
                 m_titleHover ? m_colors.titleFocusText : m_colors.titleTextColor, LayoutTitle(), DisplayedCaption(),
                 fm.height() + 2);

    if (!Expand() || !m_message)
        return;
    p.setFont(font());
    // Two pixels below the title bar, which is 22 high.
    int top = 24;
    const auto& lines = m_message->Lines();
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const QString& text = lines[static_cast<size_t>(i)].text;
        // Blank lines are not drawn, but i still counts them, so LineColor(i) stays with its own
        // line.
        if (text.trimmed().isEmpty())
            continue;
        const QRect area(6, top, std::max(w - 12, 1), INT_MAX / 4);
        const QRect used = fm.boundingRect(area, kTextFlags, text);
        p.setPen(m_message->LineColor(i));
        p.drawText(area, kTextFlags, text);
        // Moves on by the wrapped height: a line taking 30 from 24 puts the next at 24 + 30 + 5 =
        // 59.
        top += used.height() + kLineGap;
    }
}

void TZorvDevDropInfoItem::SetHover(bool title, bool text)
{
    // Mouse moves come in quick succession; a repaint is due only when the hovered part changes.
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
    // Rows 0 to 19 count as title and 20 onwards as text, the split that press and release use
    // too. Above the item, as in a drag, neither is hovered.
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
    PressForClick(event);
    if (event->position().toPoint().y() >= 20)
        Notify(OnTextMouseDown, event);
    Notify(OnMouseDown, event);
    event->accept();
}

void TZorvDevDropInfoItem::mouseReleaseEvent(QMouseEvent* event)
{
    // The click comes first and may close this item. The lines below still find it alive, since
    // the control frees it with deleteLater.
    ReleaseForClick(event);
    if (event->position().toPoint().y() >= 20)
        Notify(OnTextMouseUp, event);
    Notify(OnMouseUp, event);
}

void TZorvDevDropInfoItem::BodyClick()
{
    if (OnTextClick)
        OnTextClick(this);
}

void TZorvDevDropInfoItem::BeforePopup(QMenu*)
{
    if (OnBeforePopup)
        OnBeforePopup(this);
}
