#pragma once

#include <QPixmap>
#include <QPointer>

#include <functional>
#include <set>

#include "components/panels/collapsible_panel.h"
#include "components/panels/panel_image_list.h"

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

// Collapsible container whose title bar can be framed, shaded and filled with a gradient, and
// can hold an image, an expand symbol and a user symbol (close or help).
class TZorvDevCustomDropDownPanel : public CollapsiblePanel {
    Q_OBJECT
public:
    explicit TZorvDevCustomDropDownPanel(QWidget* parent = nullptr);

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
    // Body colour (the title blends towards it).
    QColor Color() const;
    void SetColor(const QColor& color);
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool on);

    using CollapsiblePanel::SetExpanded;
    using CollapsiblePanel::SetExpandHeight;

    const TDrawTitleImageEvent& OnDrawTitleImage() const { return m_onDrawTitleImage; }
    // Its presence makes room for the image box.
    void SetOnDrawTitleImage(TDrawTitleImageEvent handler);

    void DoUserSymbolClick() override;
    // The state changes without events (used by ExpandHeight and the outlook bar).
    using CollapsiblePanel::DoCollapse;
    using CollapsiblePanel::DoExpand;

    // Measures TitleHeight and MinWidth from the font and re-applies the bounds.
    void MeasureTitle() override;

    // The caption as the title shows it at the current width.
    QString DisplayedCaption() const;
    QRect UserSymbolRect() const override;

    PanelNotifyEvent OnUserSymbolClick;

protected:
    struct TitleLayout {
        QRect userSymbol;
        QRect expandSymbol;
        QRect imageBox;
        QRect caption;
    };
    TitleLayout LayoutTitle() const;
    QFont TitleFont() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PaintTitle(QPainter& p);

    Qt::Alignment m_alignment = Qt::AlignLeft;
    QColor m_titleColor;
    ZorvDevDDPTitleStyles m_titleStyle;
    ZorvDevDDPTitleGradient m_titleGradient = tgNone;
    ZorvDevDDPExpandSymbol m_expandSymbol = esNone;
    ZorvDevDDPUserSymbol m_userSymbol = usNone;
    int m_imageIndex = -1;
    bool m_tabStop = true;
    TDrawTitleImageEvent m_onDrawTitleImage;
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

    bool m_movable = false;
    bool m_expandLock = false;
    QPointer<PanelImageList> m_images;
    bool m_dragging = false;
    QPoint m_lastDragPoint;
};
