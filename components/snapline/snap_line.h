#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

#include "components/panels/panel_events.h"

// The eight colours of a snap line; every setter fires OnChangeColors.
class TZorvDevSnapLineColors {
public:
    TZorvDevSnapLineColors() { SetDefaults(); }

    void LoadDefaults();

    QColor StartColor() const { return m_startColor; }
    void SetStartColor(const QColor& c) { Set(m_startColor, c); }
    QColor EndColor() const { return m_endColor; }
    void SetEndColor(const QColor& c) { Set(m_endColor, c); }
    QColor HoverStartColor() const { return m_hoverStartColor; }
    void SetHoverStartColor(const QColor& c) { Set(m_hoverStartColor, c); }
    QColor HoverEndColor() const { return m_hoverEndColor; }
    void SetHoverEndColor(const QColor& c) { Set(m_hoverEndColor, c); }
    QColor ArrowColor() const { return m_arrowColor; }
    void SetArrowColor(const QColor& c) { Set(m_arrowColor, c); }
    QColor ArrowHoverColor() const { return m_arrowHoverColor; }
    void SetArrowHoverColor(const QColor& c) { Set(m_arrowHoverColor, c); }
    QColor PointColor() const { return m_pointColor; }
    void SetPointColor(const QColor& c) { Set(m_pointColor, c); }
    QColor PointShadowColor() const { return m_pointShadowColor; }
    void SetPointShadowColor(const QColor& c) { Set(m_pointShadowColor, c); }

    std::function<void()> OnChangeColors;

private:
    void SetDefaults();
    void Set(QColor& field, const QColor& color);

    QColor m_startColor;
    QColor m_endColor;
    QColor m_hoverStartColor;
    QColor m_hoverEndColor;
    QColor m_arrowColor;
    QColor m_arrowHoverColor;
    QColor m_pointColor;
    QColor m_pointShadowColor;
};

enum class TSnapAlign { Top, Bottom, Left, Right, Client, None };
enum class TSnapArrow { Left, Right, Up, Down };

// A thin bar at one edge inside a side panel: a click folds the panel to the bar's thickness
// (plus EdgeSize), the next click gives it back its former size. Outside a layout the bar
// keeps itself at its edge of the panel.
class TZorvDevSnapLine : public QWidget {
    Q_OBJECT
public:
    explicit TZorvDevSnapLine(QWidget* parent = nullptr);
    ~TZorvDevSnapLine() override;

    TSnapAlign AlignSnap() const { return m_alignSnap; }
    // Anything but top, bottom, left or right becomes left.
    void SetAlignSnap(TSnapAlign align);
    int SnapSize() const { return m_snapSize; }
    // At least 6.
    void SetSnapSize(int size);
    int EdgeSize() const { return m_edgeSize; }
    void SetEdgeSize(int size) { m_edgeSize = size; }
    bool HoverEffect() const { return m_hoverEffect; }
    void SetHoverEffect(bool on);
    int PointSize() const { return m_pointSize; }
    // Sizes below 1 become 3.
    void SetPointSize(int size);
    bool ShowArrows() const { return m_showArrows; }
    void SetShowArrows(bool on);
    QString SnappedHint() const { return m_snappedHint; }
    void SetSnappedHint(const QString& hint);
    QString UnSnappedHint() const { return m_unSnappedHint; }
    void SetUnSnappedHint(const QString& hint);
    TZorvDevSnapLineColors& SnapColors() { return m_colors; }

    // The parent's size across the line when it was last folded.
    int ExpandedSize() const { return m_expandedSize; }
    // The parent is wider (or higher) than the folded size.
    bool IsExpanded() const;
    // The direction the arrows point: where the next click moves the panel's edge.
    TSnapArrow ArrowDirection() const;
    bool Hovered() const { return m_hover; }

    // What a click does after the ordinary click event.
    void Snap();

    PanelNotifyEvent OnChange;
    PanelNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool Vertical() const { return m_alignSnap == TSnapAlign::Left || m_alignSnap == TSnapAlign::Right; }
    int ParentExtent() const;
    void SetParentExtent(int size, bool folding);
    void ApplyThickness();
    void PlaceAtEdge();
    void UpdateHint();
    void WatchParent();
    void DrawArrow(class QPainter& p, int x, int y, TSnapArrow arrow, const QColor& color);
    void DrawPoints(class QPainter& p);

    TSnapAlign m_alignSnap = TSnapAlign::Left;
    int m_snapSize = 7;
    int m_edgeSize = 0;
    bool m_hoverEffect = true;
    int m_pointSize = 3;
    bool m_showArrows = true;
    QString m_snappedHint = QStringLiteral("Ausklappen");
    QString m_unSnappedHint = QStringLiteral("Einklappen");
    TZorvDevSnapLineColors m_colors;
    int m_expandedSize = 100;
    bool m_hover = false;
    bool m_pressed = false;
    // The parent's own size limits, put back when it unfolds.
    std::optional<std::pair<int, int>> m_parentLimits;
    QWidget* m_watched = nullptr;
};
