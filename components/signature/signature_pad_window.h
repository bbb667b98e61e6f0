#pragma once

#include <QElapsedTimer>
#include <QWidget>

class BasicSignaturePad;

// The on-screen pad: shows a pad screen in a window of its own and takes the signature with
// the mouse or a pen tablet. The window scales the pad's screen to its size.
class SignaturePadWindow : public QWidget {
    Q_OBJECT
public:
    explicit SignaturePadWindow(BasicSignaturePad* pad, QWidget* parent = nullptr);

    // Window point to pad screen point and back.
    QPointF toScreen(const QPointF& widgetPoint) const;
    QPointF toWidget(const QPointF& screenPoint) const;

    QSize sizeHint() const override;
    // Places the window over the middle of the owner's window, or of the screen without one.
    void centreOn(const QWidget* owner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    double scale() const;
    QPointF origin() const;
    int elapsedMs();
    void pointerDown(const QPointF& widgetPoint, double pressure);
    void pointerMove(const QPointF& widgetPoint, double pressure);
    void pointerUp(const QPointF& widgetPoint);

    BasicSignaturePad* m_pad;
    QString m_pressedButton;
    QElapsedTimer m_clock;
};
