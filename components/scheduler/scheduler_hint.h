#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "components/scheduler/scheduler_data.h"

// The box with the details of the appointment under the mouse. It hides itself after
// HintPeriod + 1 ticks of its one-second timer.
class TZorvDevSchedulerHint : public QWidget {
    Q_OBJECT
public:
    explicit TZorvDevSchedulerHint(QWidget* parent = nullptr);

    QString HintTitle() const { return m_title; }
    void SetHintTitle(const QString& title);
    QStringList HintText() const { return m_lines; }
    void SetHintText(const QStringList& lines);
    int HintPeriod() const { return m_period; }
    void SetHintPeriod(int period) { m_period = period; }
    TZorvDevSchedulerHintDesign HintDesign() const { return m_design; }
    void SetHintDesign(TZorvDevSchedulerHintDesign design);

    // Shows the box (in front, timer started) only when show is true and the owner allows
    // hints; otherwise stops the timer and hides it.
    void ShowHintBox(bool show);
    // One tick of the timer.
    void HintTimer();
    int Ticks() const { return m_ticks; }
    QTimer& Timer() { return m_timer; }

    // The owning scheduler's HintVisible.
    std::function<bool()> HintAllowed;
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Width by the widest line, height by the word-wrapped lines; the window is clipped to a
    // rounded rectangle.
    void measure();
    QRect textRect() const;

    QString m_title;
    QStringList m_lines{QStringLiteral("ZorvDevSchedulerHint")};
    int m_period = 8;
    TZorvDevSchedulerHintDesign m_design = hdBlue;
    int m_ticks = 0;
    QTimer m_timer;
};
