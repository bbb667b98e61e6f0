#pragma once

#include <QWidget>

#include <memory>

#include "components/panels/panel_events.h"

class CaptionAccelerator;
class QLayout;

// What the chevron and the drop-down panel share: a title bar on top of the children; collapsed
// the panel is only as high as its title and hides its children, expanded it takes ExpandHeight
// and shows them. A click on the title toggles, one on the title's user symbol (where the panel
// has one) runs DoUserSymbolClick. Children lie below the title: the title is kept out of the
// contents rectangle, so a layout set on the panel fits.
class CollapsiblePanel : public QWidget {
    Q_OBJECT
public:
    ~CollapsiblePanel() override;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    bool Expanded() const { return m_expanded; }
    // An expanded panel's height is its ExpandHeight, however it got it.
    int ExpandHeight() const { return m_expanded && height() >= m_titleHeight ? height() : m_expandHeight; }
    int TitleHeight() const { return m_titleHeight; }
    int MinWidth() const { return m_minWidth; }

    virtual QRect GetTitleRect() const;
    virtual void Expand();
    virtual void Collapse();
    virtual void Toggle();

    // While an update runs the panel does not repaint.
    void BeginUpdate();
    void EndUpdate();
    bool InUpdate() const { return m_updateCount > 0; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    PanelNotifyEvent OnExpand;
    PanelNotifyEvent OnCollapse;
    PanelNotifyEvent OnTitleClick;
    PanelNotifyEvent OnClick;

protected:
    // defaultSize is the width a layout-less panel asks for and the first ExpandHeight; the
    // derived constructor measures the title.
    CollapsiblePanel(QWidget* parent, int defaultSize);

    // True runs Expand, false Collapse, also when the state does not change.
    void SetExpanded(bool expanded);
    // At least TitleHeight; re-applies the state without events.
    void SetExpandHeight(int height);
    // The state changes without events.
    void DoExpand();
    void DoCollapse();

    // Measures the title from the font and hands the result to SetTitleMetrics.
    virtual void MeasureTitle() = 0;
    void SetTitleMetrics(int titleHeight, int minWidth);
    // Contents margins that follow the state; runs whenever the state or the title changes.
    virtual void UpdateClientArea() {}
    // Empty without a user symbol.
    virtual QRect UserSymbolRect() const { return {}; }
    virtual void DoUserSymbolClick() {}

    void Invalidate();
    void InvalidateTitle();
    bool CanFocus() const;
    // Gives the focus to the first control inside the panel that takes it by Tab.
    void FocusFirstChild();
    void UpdateHover(const QPoint& pos);
    bool TitleHovered() const { return m_titleHover; }
    bool TitlePressed() const { return m_titlePressed; }
    bool SymbolHovered() const { return m_symbolHover; }
    bool SymbolPressed() const { return m_symbolPressed; }

    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Click();
    void ApplyExpanded();
    void ApplyConstraints(bool expanded);
    void ShowChildren(bool show);
    // A height of the own layout (0 without one): its minimum or its hint.
    int LayoutHeight(QSize (QLayout::*measure)() const) const;

    const int m_defaultWidth;
    QString m_caption;
    bool m_expanded = false;
    int m_expandHeight;
    int m_titleHeight = 0;
    int m_minWidth = 0;
    int m_updateCount = 0;
    bool m_titleHover = false;
    bool m_titlePressed = false;
    bool m_symbolHover = false;
    bool m_symbolPressed = false;
    std::unique_ptr<CaptionAccelerator> m_accelerator;
};
