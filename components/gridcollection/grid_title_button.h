/*
 * Declares the title bar button as a plain QWidget whose look is held in value members with
 * ready-made defaults. Colour setters share SetColor, which repaints on a real change, while
 * setters that influence the width go on to OnSizeChange. The mouse handlers keep the hover and
 * pressed flags that paintEvent reads.
 */
#pragma once

#include <QColor>
#include <QWidget>

#include "components/panels/panel_events.h"
#include "components/panels/panel_painting.h"

// Small button in a grid's title bar (the check-in opens the customer's remarks with it); it can
// blink to draw attention. Hidden until the host shows it.
class TGridTitleButton : public QWidget {
    Q_OBJECT
public:
    // The parent owns the button in the usual Qt way.
    explicit TGridTitleButton(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    // With AutoSize the caption's width + 8.
    int PreferredWidth() const;

    bool BlinkMode() const { return m_blinkMode; }
    void SetBlinkMode(bool on);
    // The "on" phase draws the caption greyed.
    bool BlinkPhase() const { return m_blinkPhase; }
    // Meant to be called alternately with true and false while blink mode is on; the phase is
    // remembered even when the mode is off.
    void SetBlinkPhase(bool on);

    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor& color) { SetColor(m_fontColor, color); }
    PanelFontStyles FontStyle() const { return m_fontStyle; }
    void SetFontStyle(PanelFontStyles style);
    QColor StartColor() const { return m_startColor; }
    void SetStartColor(const QColor& color) { SetColor(m_startColor, color); }
    QColor EndColor() const { return m_endColor; }
    void SetEndColor(const QColor& color) { SetColor(m_endColor, color); }
    QColor StartSelColor() const { return m_startSelColor; }
    void SetStartSelColor(const QColor& color) { SetColor(m_startSelColor, color); }
    QColor EndSelColor() const { return m_endSelColor; }
    void SetEndSelColor(const QColor& color) { SetColor(m_endSelColor, color); }
    QColor FrameColor() const { return m_frameColor; }
    void SetFrameColor(const QColor& color) { SetColor(m_frameColor, color); }

    // The colour the caption is drawn in at the moment.
    QColor CaptionColor() const;
    bool Hovered() const { return m_hover; }

    // Called with this button after a change of caption, font style or AutoSize, and on resize,
    // show and hide. May be left empty.
    PanelNotifyEvent OnSizeChange;
    // Called with this button when the left button is released inside it after a press there. May
    // be left empty.
    PanelNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Takes the member to change by reference, so one comparison and repaint serves all colour
    // properties.
    void SetColor(QColor& field, const QColor& color);
    void SizeChanged();

    QString m_caption;
    bool m_autoSize = true;
    bool m_blinkMode = false;
    bool m_blinkPhase = false;
    QColor m_fontColor{45, 62, 73};
    PanelFontStyles m_fontStyle;
    // The gradient runs from start to end colour, top to bottom; the Sel pair replaces this one
    // while the mouse is over the unpressed button.
    QColor m_startColor{235, 244, 251};
    QColor m_endColor{160, 203, 235};
    QColor m_startSelColor{250, 252, 254};
    QColor m_endSelColor{186, 218, 241};
    QColor m_frameColor{109, 136, 154};
    bool m_hover = false;
    // Set by a left press and cleared by the left release, wherever the mouse is by then.
    bool m_pressed = false;
};
