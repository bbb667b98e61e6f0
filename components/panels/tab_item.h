#pragma once

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>

#include "components/panels/panel_events.h"

enum TTabsOrientation { foTop, foBottom };
enum TScrollButtonStyle { sbsLeft, sbsRight };

// The 18 colours of the tab strip: two-part gradient, outline and text for the normal, hovered
// and active state.
class TZorvDevTabColors {
public:
    enum Role {
        Color1,
        Color2,
        Color3,
        Color4,
        HoverColor1,
        HoverColor2,
        HoverColor3,
        HoverColor4,
        ActiveColor1,
        ActiveColor2,
        ActiveColor3,
        ActiveColor4,
        FrameColor,
        FrameHoverColor,
        FrameActiveColor,
        FontColor,
        FontHoverColor,
        FontActiveColor,
        RoleCount
    };

    TZorvDevTabColors();
    QColor Get(Role role) const { return m_colors[role]; }
    // Stores the colour and fires OnChangeColors.
    void Set(Role role, const QColor& color);
    // Copies the colours only (no handler), without firing.
    void CopyColors(const TZorvDevTabColors& other) { m_colors = other.m_colors; }

    std::function<void()> OnChangeColors;

private:
    std::array<QColor, RoleCount> m_colors;
};

// One tab of the strip, drawn with slanted sides and a two-part gradient.
class TZorvDevTabItem : public QWidget {
    Q_OBJECT
public:
    explicit TZorvDevTabItem(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    bool Active() const { return m_active; }
    // Brings the tab to the front (or sends it to the back).
    void SetActive(bool active);
    const QPixmap& Symbol() const { return m_symbol; }
    void SetSymbol(const QPixmap& symbol);
    int TabWidth() const { return m_tabWidth; }
    void SetTabWidth(int width);
    int TabHeight() const { return m_tabHeight; }
    void SetTabHeight(int height);
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index) { m_itemIndex = index; }
    TTabsOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TTabsOrientation orientation);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);
    QColor LineColor() const { return m_lineColor; }
    void SetLineColor(const QColor& color);
    const TZorvDevTabColors& TabColors() const { return m_tabColors; }
    void SetTabColors(const TZorvDevTabColors& colors);
    bool Hover() const { return m_hover; }

    // Width the strip reserves for the tab (the tab itself is 4 pixels wider when automatic).
    int LayoutWidth() const;

    PanelNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int CaptionWidth() const;
    void UpdateSize();

    QString m_caption;
    bool m_active = false;
    QPixmap m_symbol;
    int m_tabWidth = 0;
    int m_tabHeight = 24;
    int m_itemIndex = -1;
    TTabsOrientation m_orientation = foTop;
    QColor m_color;
    QColor m_lineColor;
    TZorvDevTabColors m_tabColors;
    bool m_hover = false;
    bool m_pressed = false;
};

// The arrow buttons that scroll the tabs while held.
class TZorvDevScrollButton : public QWidget {
    Q_OBJECT
public:
    explicit TZorvDevScrollButton(TScrollButtonStyle style, QWidget* parent = nullptr);

    TScrollButtonStyle ButtonStyle() const { return m_style; }
    bool IsPressed() const { return m_pressed; }

    std::function<void()> OnPress;
    std::function<void()> OnRelease;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TScrollButtonStyle m_style;
    bool m_pressed = false;
    bool m_hover = false;
};
