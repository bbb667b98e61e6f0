/*
 * Holds the look of the page container's two painted bars as values behind getters and setters.
 * Each setter hands its member and the new value to Set, so the writing and the notification stay
 * together in one place. The base can only be built through a derived class, which passes in its
 * own alignment. The painting code takes a reference to the base where both bars are drawn alike,
 * and to the derived class for the rest.
 */
#pragma once

#include <QColor>

#include <set>

#include "components/panels/change_notifier.h"

// The name gives the direction in which the bar's own colour fades into the window colour. A new
// value needs a case in PaintBackground, otherwise the bar gets no background.
enum TZorvDevGradient { grdNone, grdTopDown, grdRightToLeft, grdBottomUp, grdLeftToRight };
// A new button needs a case in GlyphOf and a place in the list that PaintHeader loops over.
enum TZorvDevPCHButton { hbsHelp, hbsClose, hbsMinimize, hbsMaximize, hbsRestore };
using TZorvDevPCHButtons = std::set<TZorvDevPCHButton>;

// Settings that the page container's painted header and footer both have.
class TZorvDevBarOptions : public ChangeNotifier {
public:
    TZorvDevGradient Gradient() const { return m_gradient; }
    void SetGradient(TZorvDevGradient value) { Set(m_gradient, value); }
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment value) { Set(m_alignment, value); }
    bool Framed() const { return m_framed; }
    // Framed and Shaded together pick one of four outline colours in PaintAreaFrame; with both off
    // the outline takes the bar's own colour.
    void SetFramed(bool value) { Set(m_framed, value); }
    bool Shaded() const { return m_shaded; }
    void SetShaded(bool value) { Set(m_shaded, value); }
    bool Rounded() const { return m_rounded; }
    void SetRounded(bool value) { Set(m_rounded, value); }
    bool BtnRounded() const { return m_btnRounded; }
    void SetBtnRounded(bool value) { Set(m_btnRounded, value); }
    bool HotTrack() const { return m_hotTrack; }
    void SetHotTrack(bool value) { Set(m_hotTrack, value); }
    bool BtnHover() const { return m_btnHover; }
    void SetBtnHover(bool value) { Set(m_btnHover, value); }
    bool Visible() const { return m_visible; }
    void SetVisible(bool value) { Set(m_visible, value); }

protected:
    explicit TZorvDevBarOptions(Qt::Alignment alignment) : m_alignment(alignment) {}

private:
    TZorvDevGradient m_gradient = grdBottomUp;
    Qt::Alignment m_alignment;
    bool m_framed = true;
    bool m_shaded = true;
    bool m_rounded = false;
    bool m_btnRounded = false;
    // Tints the whole bar under the mouse, while m_btnHover outlines the single button under it.
    bool m_hotTrack = false;
    bool m_btnHover = false;
    bool m_visible = true;
};

// Settings of the page container's painted header; every change re-lays out the container.
class TZorvDevHeaderOptions : public TZorvDevBarOptions {
public:
    TZorvDevHeaderOptions() : TZorvDevBarOptions(Qt::AlignLeft) {}

    const TZorvDevPCHButtons& Buttons() const { return m_buttons; }
    void SetButtons(const TZorvDevPCHButtons& value) { Set(m_buttons, value); }
    bool Ellipsis() const { return m_ellipsis; }
    void SetEllipsis(bool value) { Set(m_ellipsis, value); }
    bool FocusRect() const { return m_focusRect; }
    void SetFocusRect(bool value) { Set(m_focusRect, value); }
    bool ShowTextClick() const { return m_showTextClick; }
    void SetShowTextClick(bool value) { Set(m_showTextClick, value); }

    // Copies every value and notifies once.
    void Assign(const TZorvDevHeaderOptions& other) { AssignAll(other); }

private:
    TZorvDevPCHButtons m_buttons;
    bool m_ellipsis = true;
    bool m_focusRect = false;
    bool m_showTextClick = false;
};

// Settings of the page container's painted footer with the page buttons.
class TZorvDevFooterOptions : public TZorvDevBarOptions {
public:
    TZorvDevFooterOptions();

    bool ShowHints() const { return m_showHints; }
    void SetShowHints(bool value) { Set(m_showHints, value); }
    bool AlwaysArrows() const { return m_alwaysArrows; }
    void SetAlwaysArrows(bool value) { Set(m_alwaysArrows, value); }
    QColor Color() const { return m_color; }
    void SetColor(const QColor& value) { Set(m_color, value); }

    void Assign(const TZorvDevFooterOptions& other) { AssignAll(other); }

private:
    bool m_showHints = false;
    bool m_alwaysArrows = true;
    // Also colours the header while no page is active.
    QColor m_color;
};
