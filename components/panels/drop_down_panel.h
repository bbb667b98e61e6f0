#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <set>

#include "components/panels/panel_events.h"
#include "components/panels/panel_image_list.h"

class CaptionAccelerator;

enum ZorvDevDDPTitleStyle {
    tsFramed,
    tsShaded,
    tsRounded,
    tsBtnHover,
    tsBtnRounded,
    tsEllipsis,
    tsHotTrack,
    tsFocusRect,
    tsExpandBold
};
using ZorvDevDDPTitleStyles = std::set<ZorvDevDDPTitleStyle>;
enum ZorvDevDDPTitleGradient {
    tgNone,
    tgLeftToRight,
    tgRightToLeft,
    tgFromCenterHorz,
    tgInToCenterHorz,
    tgTopDown,
    tgBottomUp,
    tgFromCenterVert,
    tgIntoCenterVert
};
enum ZorvDevDDPUserSymbol { usNone, usClose, usHelp };
enum ZorvDevDDPExpandSymbol { esNone, esArrows, esMinMax };

// Draws image `imageIndex` into the title's image box; the bitmap has the box's size.
using TDrawTitleImageEvent = std::function<void(QObject* sender, QPixmap& bitmap, int imageIndex)>;

// Container with a title bar: collapsed it is only as high as its title and hides its
// children, expanded it takes ExpandHeight and shows them. Children lie below the title
// (the title is kept out of the contents rectangle, so a layout set on the panel fits).
class TZorvDevCustomDropDownPanel : public QWidget {
    Q_OBJECT
public:
    explicit TZorvDevCustomDropDownPanel(QWidget* parent = nullptr);
    ~TZorvDevCustomDropDownPanel() override;

    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment);
    QColor TitleColor() const { return m_titleColor; }
    void SetTitleColor(const QColor& color);
    const ZorvDevDDPTitleStyles& TitleStyle() const { return m_titleStyle; }
    void SetTitleStyle(const ZorvDevDDPTitleStyles& style);
    bool HasStyle(ZorvDevDDPTitleStyle style) const { return m_titleStyle.count(style) > 0; }
    ZorvDevDDPTitleGradient TitleGradient() const { return m_titleGradient; }
    void SetTitleGradient(ZorvDevDDPTitleGradient gradient);
    ZorvDevDDPExpandSymbol ExpandSymbol() const { return m_expandSymbol; }
    void SetExpandSymbol(ZorvDevDDPExpandSymbol symbol);
    ZorvDevDDPUserSymbol UserSymbol() const { return m_userSymbol; }
    void SetUserSymbol(ZorvDevDDPUserSymbol symbol);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // Body colour (the title blends towards it).
    QColor Color() const;
    void SetColor(const QColor& color);
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool on);

    bool Expanded() const { return m_expanded; }
    // True runs Expand, false Collapse, also when the state does not change.
    void SetExpanded(bool expanded);
    // An expanded panel's height is its ExpandHeight, however it got it.
    int ExpandHeight() const { return m_expanded && height() >= m_titleHeight ? height() : m_expandHeight; }
    // At least TitleHeight; re-applies the state without events.
    void SetExpandHeight(int height);
    int TitleHeight() const { return m_titleHeight; }
    int MinWidth() const { return m_minWidth; }

    const TDrawTitleImageEvent& OnDrawTitleImage() const { return m_onDrawTitleImage; }
    // Its presence makes room for the image box.
    void SetOnDrawTitleImage(TDrawTitleImageEvent handler);

    virtual QRect GetTitleRect() const;
    virtual void Expand();
    virtual void Collapse();
    virtual void DoUserSymbolClick();
    virtual void Toggle();
    // The state changes without events (used by ExpandHeight and the outlook bar).
    void DoExpand();
    void DoCollapse();

    // While an update runs the panel does not repaint.
    void BeginUpdate();
    void EndUpdate();
    bool InUpdate() const { return m_updateCount > 0; }
    // Measures TitleHeight and MinWidth from the font and re-applies the bounds.
    void MeasureTitle();

    // The caption as the title shows it at the current width.
    QString DisplayedCaption() const;
    QRect UserSymbolRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    PanelNotifyEvent OnExpand;
    PanelNotifyEvent OnCollapse;
    PanelNotifyEvent OnTitleClick;
    PanelNotifyEvent OnUserSymbolClick;
    PanelNotifyEvent OnClick;

protected:
    struct TitleLayout {
        QRect userSymbol;
        QRect expandSymbol;
        QRect imageBox;
        QRect caption;
    };
    TitleLayout LayoutTitle() const;
    QFont TitleFont() const;
    void InvalidateTitle();
    void Invalidate();
    bool CanFocus() const;
    void FocusFirstChild();
    void UpdateHover(const QPoint& pos);
    bool TitlePressed() const { return m_titlePressed; }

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
    void Click();
    // Keeps the height an expanded panel was given (also while it is hidden and gets no resize events).
    void SyncExpandHeight();
    void ApplyExpanded();
    void ApplyConstraints(bool expanded);
    void ShowChildren(bool show);
    void PaintTitle(QPainter& p);

    Qt::Alignment m_alignment = Qt::AlignLeft;
    QColor m_titleColor;
    ZorvDevDDPTitleStyles m_titleStyle;
    ZorvDevDDPTitleGradient m_titleGradient = tgNone;
    ZorvDevDDPExpandSymbol m_expandSymbol = esNone;
    ZorvDevDDPUserSymbol m_userSymbol = usNone;
    int m_imageIndex = -1;
    QString m_caption;
    bool m_tabStop = true;
    bool m_expanded = false;
    int m_expandHeight = 192;
    int m_titleHeight = 24;
    int m_minWidth = 0;
    TDrawTitleImageEvent m_onDrawTitleImage;
    int m_updateCount = 0;
    bool m_titleHover = false;
    bool m_titlePressed = false;
    bool m_symbolHover = false;
    bool m_symbolPressed = false;
    std::unique_ptr<CaptionAccelerator> m_accelerator;
};

// The drop-down panel of the forms: expanded at creation, with an image list for its title,
// a lock on the expanded state and dragging by its title.
class TZorvDevDropDownPanel : public TZorvDevCustomDropDownPanel {
    Q_OBJECT
public:
    explicit TZorvDevDropDownPanel(QWidget* parent = nullptr);

    bool Movable() const { return m_movable; }
    void SetMovable(bool on) { m_movable = on; }
    bool ExpandLock() const { return m_expandLock; }
    void SetExpandLock(bool on) { m_expandLock = on; }
    PanelImageList* Images() const { return m_images; }
    void SetImages(PanelImageList* images);

    void Expand() override;
    void Collapse() override;
    void Toggle() override;

    // Takes the panel out of its parent's layout onto the window at the same screen place.
    void Undock();
    bool IsDocked() const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ImagesChanged();
    void DrawListImage(QObject* sender, QPixmap& bitmap, int imageIndex);

    bool m_movable = false;
    bool m_expandLock = false;
    QPointer<PanelImageList> m_images;
    bool m_dragging = false;
    QPoint m_lastDragPoint;
};
