#pragma once

#include "components/panels/collapsible_panel.h"
#include "components/panels/panel_painting.h"

enum TZorvDevChevronStyle { cstSimple, cstIcon };
enum TZorvDevFrameCut { bvNone, bvLowered, bvRaised };

// Collapsible container whose title bar holds a chevron button (detail and option areas below
// lists); the client area can have a frame.
class TZorvDevCustomChevronPanel : public CollapsiblePanel {
    Q_OBJECT
public:
    explicit TZorvDevCustomChevronPanel(QWidget* parent = nullptr);

    TZorvDevFrameCut ClientFrame() const { return m_clientFrame; }
    void SetClientFrame(TZorvDevFrameCut frame);
    TZorvDevChevronStyle ChevronStyle() const { return m_chevronStyle; }
    void SetChevronStyle(TZorvDevChevronStyle style);
    QColor ChevronButtonColor() const { return m_buttonColor; }
    void SetChevronButtonColor(const QColor& color);
    QColor ChevronSymbolColor() const { return m_symbolColor; }
    void SetChevronSymbolColor(const QColor& color);
    QColor ChevronHoverColor() const { return m_hoverColor; }
    void SetChevronHoverColor(const QColor& color);
    QColor FontHoverColor() const { return m_fontHoverColor; }
    void SetFontHoverColor(const QColor& color);
    PanelFontStyles FontHoverStyle() const { return m_fontHoverStyle; }
    void SetFontHoverStyle(PanelFontStyles styles);
    bool TitleEllipsis() const { return m_titleEllipsis; }
    void SetTitleEllipsis(bool on);
    bool TitleFocusRect() const { return m_titleFocusRect; }
    void SetTitleFocusRect(bool on);
    // AlignRight (the default): button at the left edge, caption left-aligned after it;
    // AlignLeft: button at the right edge, caption right-aligned before it.
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment);
    void SetColor(const QColor& color);

protected:
    void MeasureTitle() override;
    void UpdateClientArea() override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PaintChevronIcon(QPainter& p, const QRect& square, const QColor& background, const QColor& symbol,
                          const QColor& button) const;

    TZorvDevFrameCut m_clientFrame = bvNone;
    TZorvDevChevronStyle m_chevronStyle = cstSimple;
    QColor m_buttonColor;
    QColor m_symbolColor;
    QColor m_hoverColor;
    QColor m_fontHoverColor;
    PanelFontStyles m_fontHoverStyle;
    bool m_titleEllipsis = true;
    bool m_titleFocusRect = false;
    Qt::Alignment m_alignment = Qt::AlignRight;
};

// The chevron panel of the forms: a tab stop, expanded at creation; setting Expanded fires
// OnExpand or OnCollapse (also when the state does not change).
class TZorvDevChevronPanel : public TZorvDevCustomChevronPanel {
    Q_OBJECT
public:
    explicit TZorvDevChevronPanel(QWidget* parent = nullptr);

    using CollapsiblePanel::SetExpanded;
    using CollapsiblePanel::SetExpandHeight;
};
