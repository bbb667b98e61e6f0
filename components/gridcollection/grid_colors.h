/*
 * Carries the colours and check-box pictures that a collection shares with its grids. TGridColors
 * is a plain set with ready defaults; TZorvDevGridsColors wraps one and calls OnChangeColors after
 * a write, be it a single setter or a whole Assign. TCheckboxImages stands apart from that path
 * and signals nothing, so whoever changes a picture must pass it on to existing grids.
 */
#pragma once

#include <QColor>
#include <QImage>

#include <functional>

// Every colour of a grid control: the title bar, its button and the grid.
struct TGridColors {
    // These initialisers are the default look: LoadDefaults assigns a fresh TGridColors, so
    // editing a value here changes what it restores.
    QColor titleStartColor{225, 235, 243};
    QColor titleEndColor{153, 189, 214};
    QColor titleTextColor{37, 75, 101};
    QColor titleFocusText{0, 0, 0};
    // The five titleButton colours belong to the title button: TGridControl::SetColors hands them
    // on to it and Colors reads them back from there.
    QColor titleButtonStartColor{235, 244, 251};
    QColor titleButtonEndColor{160, 203, 235};
    QColor titleButtonStartSelColor{250, 252, 254};
    QColor titleButtonEndSelColor{186, 218, 241};
    QColor titleButtonFrameColor{109, 136, 154};
    QColor gridHeaderColor{202, 221, 234};
    QColor gridHeaderTextColor{10, 59, 97};
    QColor gridBackColor{255, 255, 255};
    QColor gridGroupStateColor{234, 246, 245};
    QColor gridTextColor{0, 0, 0};
    QColor gridLineColor{153, 190, 215};
    QColor gridHoverColor{255, 249, 192};
    QColor frameColor{68, 117, 149};

    // Compares field by field, so a colour added above is included without further work.
    bool operator==(const TGridColors&) const = default;
};

// The collection's colours; every setter fires OnChangeColors, which hands them to the grids.
class TZorvDevGridsColors {
public:
    const TGridColors& Colors() const { return m_colors; }
    // Replaces the whole set with one OnChangeColors call; 17 single setters would make 17 calls.
    void Assign(const TGridColors& colors);
    void LoadDefaults() { Assign(TGridColors{}); }

    QColor TitleStartColor() const { return m_colors.titleStartColor; }
    // Set does not compare with the old value, so writing the same colour again still fires
    // OnChangeColors.
    void SetTitleStartColor(const QColor& c) { Set(&TGridColors::titleStartColor, c); }
    QColor TitleEndColor() const { return m_colors.titleEndColor; }
    void SetTitleEndColor(const QColor& c) { Set(&TGridColors::titleEndColor, c); }
    QColor TitleTextColor() const { return m_colors.titleTextColor; }
    void SetTitleTextColor(const QColor& c) { Set(&TGridColors::titleTextColor, c); }
    QColor TitleFocusText() const { return m_colors.titleFocusText; }
    void SetTitleFocusText(const QColor& c) { Set(&TGridColors::titleFocusText, c); }
    QColor TitleButtonStartColor() const { return m_colors.titleButtonStartColor; }
    void SetTitleButtonStartColor(const QColor& c) { Set(&TGridColors::titleButtonStartColor, c); }
    QColor TitleButtonEndColor() const { return m_colors.titleButtonEndColor; }
    void SetTitleButtonEndColor(const QColor& c) { Set(&TGridColors::titleButtonEndColor, c); }
    QColor TitleButtonStartSelColor() const { return m_colors.titleButtonStartSelColor; }
    void SetTitleButtonStartSelColor(const QColor& c) { Set(&TGridColors::titleButtonStartSelColor, c); }
    QColor TitleButtonEndSelColor() const { return m_colors.titleButtonEndSelColor; }
    void SetTitleButtonEndSelColor(const QColor& c) { Set(&TGridColors::titleButtonEndSelColor, c); }
    QColor TitleButtonFrameColor() const { return m_colors.titleButtonFrameColor; }
    void SetTitleButtonFrameColor(const QColor& c) { Set(&TGridColors::titleButtonFrameColor, c); }
    QColor GridHeaderColor() const { return m_colors.gridHeaderColor; }
    void SetGridHeaderColor(const QColor& c) { Set(&TGridColors::gridHeaderColor, c); }
    QColor GridHeaderTextColor() const { return m_colors.gridHeaderTextColor; }
    void SetGridHeaderTextColor(const QColor& c) { Set(&TGridColors::gridHeaderTextColor, c); }
    QColor GridBackColor() const { return m_colors.gridBackColor; }
    void SetGridBackColor(const QColor& c) { Set(&TGridColors::gridBackColor, c); }
    QColor GridGroupStateColor() const { return m_colors.gridGroupStateColor; }
    void SetGridGroupStateColor(const QColor& c) { Set(&TGridColors::gridGroupStateColor, c); }
    QColor GridTextColor() const { return m_colors.gridTextColor; }
    void SetGridTextColor(const QColor& c) { Set(&TGridColors::gridTextColor, c); }
    QColor GridLineColor() const { return m_colors.gridLineColor; }
    void SetGridLineColor(const QColor& c) { Set(&TGridColors::gridLineColor, c); }
    QColor GridHoverColor() const { return m_colors.gridHoverColor; }
    void SetGridHoverColor(const QColor& c) { Set(&TGridColors::gridHoverColor, c); }
    QColor FrameColor() const { return m_colors.frameColor; }
    void SetFrameColor(const QColor& c) { Set(&TGridColors::frameColor, c); }

    // Runs after the new value is stored, so the handler can read Colors(). While it is empty,
    // changes are kept silently. A handler that sets a colour here would call itself again.
    std::function<void()> OnChangeColors;

private:
    // The member pointer picks the field, which gives all the single-colour setters one path to
    // Changed.
    void Set(QColor TGridColors::*field, const QColor& color);
    void Changed();

    TGridColors m_colors;
};

// The three check-box pictures of cbsDEFAULT; only 16 x 16 pictures are taken.
class TCheckboxImages {
public:
    // Null until a picture has been set, and again after it was cleared.
    const QImage& CheckedBitmap() const { return m_checked; }
    const QImage& UncheckedBitmap() const { return m_unchecked; }
    const QImage& LockedBitmap() const { return m_locked; }
    // A null image clears the picture; any size but 16 x 16 says so and keeps the old one.
    bool SetCheckedBitmap(const QImage& image) { return Assign(m_checked, image); }
    // True also for a cleared picture; false only after the size message.
    bool SetUncheckedBitmap(const QImage& image) { return Assign(m_unchecked, image); }
    bool SetLockedBitmap(const QImage& image) { return Assign(m_locked, image); }

private:
    // Checks the size before it writes, and touches nothing but the passed target.
    static bool Assign(QImage& target, const QImage& image);

    QImage m_checked;
    QImage m_unchecked;
    QImage m_locked;
};
