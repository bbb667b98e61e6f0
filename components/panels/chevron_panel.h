#pragma once

#include <QWidget>

#include <memory>

#include "components/panels/panel_events.h"
#include "components/panels/panel_painting.h"

class CaptionAccelerator;

enum TZorvDevChevronStyle { cstSimple, cstIcon };
enum TZorvDevFrameCut { bvNone, bvLowered, bvRaised };

// Container with a title bar and a chevron button that collapses it to the title and expands it
// again (detail and option areas below lists). Children lie below the title (and inside the
// client frame); the title is kept out of the contents rectangle, so a layout set on the panel fits.
class TZorvDevCustomChevronPanel : public QWidget {
    Q_OBJECT
public:
    explicit TZorvDevCustomChevronPanel(QWidget* parent = nullptr);
    ~TZorvDevCustomChevronPanel() override;

    bool Expanded() const { return m_expanded; }
    // An expanded panel's height is its ExpandHeight, however it got it.
    int ExpandHeight() const { return m_expanded && height() >= m_titleHeight ? height() : m_expandHeight; }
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
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    void SetColor(const QColor& color);

    int TitleHeight() const { return m_titleHeight; }
    int MinWidth() const { return m_minWidth; }
    QRect TitleRect() const { return QRect(0, 0, width(), m_titleHeight); }

    virtual void Expand();
    virtual void Collapse();
    virtual void Toggle();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    PanelNotifyEvent OnExpand;
    PanelNotifyEvent OnCollapse;
    PanelNotifyEvent OnTitleClick;
    PanelNotifyEvent OnClick;

protected:
    void DoExpand();
    void DoCollapse();
    // Expands to the stored ExpandHeight (DoExpand first keeps the height an expanded panel has).
    void ApplyExpanded();
    void StoreExpandHeight(int height);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MeasureTitle();
    void ApplyConstraints(bool expanded);
    void UpdateClientArea();
    void ShowChildren(bool show);
    bool CanFocus() const;
    void FocusFirstChild();
    void SetHover(bool hover);
    void PaintChevronIcon(QPainter& p, const QRect& square, const QColor& background, const QColor& symbol,
                          const QColor& button) const;

    bool m_expanded = false;
    int m_expandHeight = 180;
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
    QString m_caption;
    int m_titleHeight = 21;
    int m_minWidth = 0;
    bool m_hover = false;
    bool m_pressed = false;
    QPoint m_downPos;
    std::unique_ptr<CaptionAccelerator> m_accelerator;
};

// The chevron panel of the forms: a tab stop, expanded at creation; setting Expanded fires
// OnExpand or OnCollapse (also when the state does not change).
class TZorvDevChevronPanel : public TZorvDevCustomChevronPanel {
    Q_OBJECT
public:
    explicit TZorvDevChevronPanel(QWidget* parent = nullptr);

    void SetExpanded(bool expanded);
    // At least the title height; re-applies the state without events.
    void SetExpandHeight(int height);
};
