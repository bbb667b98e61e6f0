#pragma once

#include <QPointer>
#include <QRect>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

#include "components/panels/panel_control_options.h"
#include "components/panels/panel_events.h"
#include "components/panels/panel_image_list.h"

class CaptionAccelerator;
class TZorvDevPCPanel;

using TPanelChangingEvent = std::function<void(QObject* sender, int desiredIndex, bool& allowChange)>;
using THeaderButtonClickEvent = std::function<void(QObject* sender, TZorvDevPCHButton button)>;

// The page container that forms the skeleton of every frame and of the navigation column: a
// stack of pages of which one is shown, a painted header with the active page's caption, image
// and window-style buttons, and a painted footer with one button per page and two arrows.
class TZorvDevPanelControl : public QWidget {
    Q_OBJECT
public:
    explicit TZorvDevPanelControl(QWidget* parent = nullptr);
    ~TZorvDevPanelControl() override;

    TZorvDevHeaderOptions& HeaderOptions() { return m_headerOptions; }
    void SetHeaderOptions(const TZorvDevHeaderOptions& options) { m_headerOptions.Assign(options); }
    TZorvDevFooterOptions& FooterOptions() { return m_footerOptions; }
    void SetFooterOptions(const TZorvDevFooterOptions& options) { m_footerOptions.Assign(options); }

    int ActiveIndex() const { return m_activeIndex; }
    void SetActiveIndex(int index);
    TZorvDevPCPanel* GetPanel(int index) const;
    TZorvDevPCPanel* ActivePanel() const { return GetPanel(m_activeIndex); }
    int PanelCount() const { return static_cast<int>(m_panels.size()); }
    // 0 no page, 1 first, 2 previous, 3 next, 4 last (previous and next wrap around).
    void SelectPanel(int direction);

    PanelImageList* Images() const { return m_images; }
    void SetImages(PanelImageList* images);
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool on);
    // Shown in the header while no page is active.
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // The default hint; the footer buttons show their page's Hint2 instead.
    QString Hint() const { return m_hint; }
    void SetHint(const QString& hint);

    // Switches to the index (normalised) unless the host vetoes, then lays out and repaints.
    void UpdatePanels(int index);

    // Layout values and rectangles (widget coordinates).
    int HeaderHeight() const { return m_headerHeight; }
    int FooterHeight() const { return m_footerHeight; }
    int MinWidth() const { return m_minWidth; }
    int MinHeight() const { return m_minHeight; }
    QRect ClientRect() const;
    QRect HeaderRect() const { return m_headerRect; }
    QRect CaptionRect() const { return m_captionRect; }
    QRect HeaderButtonRect(TZorvDevPCHButton button) const { return m_buttonRects[button]; }
    QRect FooterRect() const { return m_footerRect; }
    QRect LeftArrowRect() const { return m_leftArrowRect; }
    QRect RightArrowRect() const { return m_rightArrowRect; }
    QRect PanelButtonRect(int index) const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    TPanelChangingEvent OnPanelChanging;
    PanelNotifyEvent OnPanelChange;
    THeaderButtonClickEvent OnHeaderButtonClick;
    PanelNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    friend class TZorvDevPCPanel;

    void AddPanel(TZorvDevPCPanel* panel);
    void RemovePanel(TZorvDevPCPanel* panel);
    void MovePanel(TZorvDevPCPanel* panel, int newIndex);
    void Relayout();
    bool CanChangePanel(int index);
    void CalcMetrics();
    void LayoutRects();
    void FooterClick();
    void HeaderClick();
    bool Pressed(const QRect& r) const;
    int PanelButtonAt(const QPoint& pos) const;
    void UpdateFooterHint();

    void PaintHeader(QPainter& p);
    void PaintFooter(QPainter& p);
    QColor TextColor() const;
    QColor HeaderColor() const;
    QColor FooterColor() const;
    void PaintBackground(QPainter& p, const QRect& r, const TZorvDevBarOptions& o, const QColor& area) const;
    void PaintAreaFrame(QPainter& p, const QRect& r, const TZorvDevBarOptions& o, const QColor& area) const;
    void PaintButtonState(QPainter& p, const QRect& r, bool hover, bool pressed, const TZorvDevBarOptions& o,
                          const QColor& area, const QColor& pressedFill) const;

    TZorvDevHeaderOptions m_headerOptions;
    TZorvDevFooterOptions m_footerOptions;
    QVector<TZorvDevPCPanel*> m_panels;
    int m_activeIndex = -1;
    QPointer<PanelImageList> m_images;
    bool m_tabStop = true;
    QString m_caption;
    QString m_hint;
    QString m_shownHint;

    int m_headerHeight = 0;
    int m_footerHeight = 0;
    int m_minWidth = 0;
    int m_minHeight = 0;
    QRect m_headerRect;
    QRect m_captionRect;
    QRect m_buttonRects[5];
    QRect m_footerRect;
    QRect m_leftArrowRect;
    QRect m_rightArrowRect;

    bool m_overHeader = false;
    bool m_overFooter = false;
    bool m_mouseDown = false;
    QPoint m_mousePos{-1, -1};
    QPoint m_downPos{-1, -1};
    int m_hotButton = -1;
    bool m_switching = false;
};

// One page of the container; shown exactly while it is the active page.
class TZorvDevPCPanel : public QWidget {
    Q_OBJECT
public:
    // A page created with the container as parent joins it at once.
    explicit TZorvDevPCPanel(QWidget* parent = nullptr);
    ~TZorvDevPCPanel() override;

    TZorvDevPanelControl* PanelControl() const { return m_panelControl; }
    // Leaves the old container and joins the new one; nullptr is ignored.
    void SetPanelControl(TZorvDevPanelControl* control);
    int PanelIndex() const;
    void SetPanelIndex(int index);

    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);
    QColor HeaderColor() const { return m_headerColor; }
    void SetHeaderColor(const QColor& color);
    QString Hint2() const { return m_hint2; }
    void SetHint2(const QString& hint) { m_hint2 = hint; }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // Background of the page.
    void SetColor(const QColor& color);

    void setVisible(bool visible) override;

    PanelNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TZorvDevPanelControl;
    void SetShown(bool shown) { QWidget::setVisible(shown); }
    void Click();
    void Changed();

    TZorvDevPanelControl* m_panelControl = nullptr;
    int m_imageIndex = -1;
    QColor m_headerColor;
    QString m_hint2;
    QString m_caption;
    QRect m_buttonRect; // its button in the container's footer
    std::unique_ptr<CaptionAccelerator> m_accelerator;
};
