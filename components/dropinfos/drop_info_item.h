#pragma once

#include <QFont>
#include <QString>

#include <memory>

#include "components/common/stack_item.h"
#include "components/dropinfos/drop_infos_colors.h"
#include "components/dropinfos/info_panel_msg.h"
#include "components/panels/panel_events.h"

using TDropInfoMouseEvent = StackItemMouseEvent;

// One expandable notice of the drop-infos control: a title bar with time, expand triangle and
// close cross, and below it the message lines in the colours of their priorities. The item owns
// its message.
class TZorvDevDropInfoItem : public StackItem {
    Q_OBJECT
public:
    explicit TZorvDevDropInfoItem(QWidget* parent = nullptr);
    ~TZorvDevDropInfoItem() override;

    TInfoPanelMsg* InfoPanelMsg() const { return m_message.get(); }
    // Takes the message; its caption becomes the item's hint.
    void SetInfoPanelMsg(std::unique_ptr<TInfoPanelMsg> message);

    bool ShowTime() const { return m_showTime; }
    void SetShowTime(bool on);
    const TDropInfoColors& Colors() const { return m_colors; }
    void SetColors(const TDropInfoColors& colors);

    // Height the item needs at the given width: 22 collapsed or without message. Kept for the
    // width, font and lines it was measured for: a stack places its items far more often than
    // their text changes.
    int ContentHeight(int width) const;
    int ContentHeight() const { return ContentHeight(width()); }

    // Time, caption and lines as text for the clipboard (lines end in CR LF).
    QString ClipboardText() const;
    void CopyToClipboard() const;

    // The caption as the title bar shows it now (cut with "..." when too long).
    QString DisplayedCaption() const;
    bool TitleHovered() const { return m_titleHover; }
    bool TextHovered() const { return m_textHover; }

    PanelNotifyEvent OnTextClick;
    PanelNotifyEvent OnEnterChange;
    PanelNotifyEvent OnLeaveChange;
    TDropInfoMouseEvent OnTextMouseDown; // below the title bar
    TDropInfoMouseEvent OnTextMouseUp;
    // Runs before the popup menu opens on this item.
    PanelNotifyEvent OnBeforePopup;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void BodyClick() override;
    void BeforePopup(QMenu* menu) override;

private:
    TitleTime LayoutTitle() const;
    void SetHover(bool title, bool text);

    std::unique_ptr<TInfoPanelMsg> m_message;
    bool m_showTime = true;
    TDropInfoColors m_colors;
    bool m_titleHover = false;
    bool m_textHover = false;
    struct MeasuredHeight {
        int width = -1;
        QFont font;
        QString text;
        int height = 0;
    };
    mutable MeasuredHeight m_measured;
};
