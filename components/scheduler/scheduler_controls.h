#pragma once

#include <QImage>
#include <QScrollArea>
#include <QTime>
#include <QWidget>

#include <functional>

#include "components/scheduler/scheduler_data.h"

// The small controls the scheduler is assembled from; none is meant for use on its own.

// Title bar, 20 px high: a gradient (the focus colours while the scroll box has the focus) and
// the caption centred in bold.
class TZorvDevSchedulerTitle : public QWidget {
    Q_OBJECT
public:
    explicit TZorvDevSchedulerTitle(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    bool Focused() const { return m_focused; }
    void SetFocused(bool focused);
    // The title keeps its own copy of the six title colours.
    void SetColors(const QColor& back1, const QColor& back2, const QColor& focus1, const QColor& focus2,
                   const QColor& line, const QColor& font);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption = QStringLiteral("ZorvDevScheduler");
    bool m_focused = false;
    QColor m_back1, m_back2, m_focus1, m_focus2, m_line, m_font;
};

// Shows the rendered days bar.
class TZorvDevSchedulerDaysBar : public QWidget {
    Q_OBJECT
public:
    explicit TZorvDevSchedulerDaysBar(QWidget* parent = nullptr);

    void SetBitmap(const QImage& bitmap);
    const QImage& Bitmap() const { return m_bitmap; }

    std::function<void(Qt::MouseButton button, const QPoint& pos)> OnMouseDown;
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_bitmap;
};

// The scroll box that holds the page and the appointment boxes, with its own wheel and key
// scrolling: the wheel moves the time-axis bar by ScrollStep, the keys by a page, to the ends
// or by ScrollStep.
class TZorvDevSchedulerBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TZorvDevSchedulerBox(QWidget* parent = nullptr);

    int ScrollStep() const { return m_scrollStep; }
    void SetScrollStep(int step) { m_scrollStep = step; }
    bool AutoFocused() const { return m_autoFocused; }
    void SetAutoFocused(bool on) { m_autoFocused = on; }
    bool MouseInside() const { return m_mouseInside; }

    // Which bars the box has: only the one along the time axis, as the page asks for.
    void ShowOnlyBar(Qt::Orientation orientation, bool shown);
    bool HasVerticalBar() const { return verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn; }
    bool HasHorizontalBar() const { return horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn; }
    int BarExtent() const;
    // 0 when the box has no such bar.
    int VerticalBarWidth() const { return HasVerticalBar() ? BarExtent() : 0; }
    int HorizontalBarHeight() const { return HasHorizontalBar() ? BarExtent() : 0; }

    std::function<void()> FocusChange;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;
    std::function<void()> OnResize;
    std::function<void()> OnScroll;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_scrollStep = 15;
    bool m_autoFocused = true;
    bool m_mouseInside = false;
};

// A small panel with a waiting text ("Termine werden geladen..."), 200 px wide.
class TSchedulerInfoPanel : public QWidget {
    Q_OBJECT
public:
    explicit TSchedulerInfoPanel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void measure();

    QString m_caption;
};

// A 20 x 20 button with two chevrons that points to appointments before (stmUp) or after
// (stmDown) the visible part of the time axis; StashTime is where a click scrolls to.
class TSchedulerStashPanel : public QWidget {
    Q_OBJECT
public:
    explicit TSchedulerStashPanel(QWidget* parent = nullptr);

    TZorvDevSchedulerStashMode StashMode() const { return m_mode; }
    void SetStashMode(TZorvDevSchedulerStashMode mode);
    TZorvDevSchedulerType StashType() const { return m_type; }
    void SetStashType(TZorvDevSchedulerType type);
    // Invalid: nothing to scroll to.
    QTime StashTime() const { return m_time; }
    void SetStashTime(const QTime& time) { m_time = time; }

    std::function<void(TSchedulerStashPanel* sender)> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TZorvDevSchedulerStashMode m_mode = stmNone;
    TZorvDevSchedulerType m_type = stCalendar;
    QTime m_time;
};
