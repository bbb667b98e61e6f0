/*
 * Holds the colours of the drop-info items as one plain value, with the defaults in the member
 * initialisers. Each setter goes through Set and each full replacement through Assign; both store
 * first and then call OnChangeColors, even if the value is the same as before. The control uses
 * that call to copy the whole set into its items, which keep their own copies.
 */
#pragma once

#include <QColor>

#include <functional>

// The eight colours of a drop-info item.
struct TDropInfoColors {
    QColor titleStartColor{225, 235, 243};
    QColor titleEndColor{153, 189, 214};
    QColor titleTextColor{37, 75, 101};
    QColor titleFocusText{0, 0, 0};
    QColor textBackColor{254, 254, 233};
    QColor textFocusBackColor{254, 241, 211};
    QColor textFontColor{0, 0, 0};
    QColor frameColor{68, 117, 149};

    bool operator==(const TDropInfoColors&) const = default;
};

// The control's colours; every setter fires OnChangeColors, which hands them to the items.
class TZorvDevDropInfosColors {
public:
    const TDropInfoColors& Colors() const { return m_colors; }
    void Assign(const TDropInfoColors& colors);
    // Goes through Assign, so the handler runs once for the whole set and not once per colour.
    void LoadDefaults() { Assign(TDropInfoColors{}); }

    QColor TitleStartColor() const { return m_colors.titleStartColor; }
    void SetTitleStartColor(const QColor& c) { Set(&TDropInfoColors::titleStartColor, c); }
    QColor TitleEndColor() const { return m_colors.titleEndColor; }
    void SetTitleEndColor(const QColor& c) { Set(&TDropInfoColors::titleEndColor, c); }
    QColor TitleTextColor() const { return m_colors.titleTextColor; }
    void SetTitleTextColor(const QColor& c) { Set(&TDropInfoColors::titleTextColor, c); }
    QColor TitleFocusText() const { return m_colors.titleFocusText; }
    void SetTitleFocusText(const QColor& c) { Set(&TDropInfoColors::titleFocusText, c); }
    QColor TextBackColor() const { return m_colors.textBackColor; }
    void SetTextBackColor(const QColor& c) { Set(&TDropInfoColors::textBackColor, c); }
    QColor TextFocusBackColor() const { return m_colors.textFocusBackColor; }
    void SetTextFocusBackColor(const QColor& c) { Set(&TDropInfoColors::textFocusBackColor, c); }
    QColor TextFontColor() const { return m_colors.textFontColor; }
    void SetTextFontColor(const QColor& c) { Set(&TDropInfoColors::textFontColor, c); }
    QColor FrameColor() const { return m_colors.frameColor; }
    void SetFrameColor(const QColor& c) { Set(&TDropInfoColors::frameColor, c); }

    // May be empty. The control's handler captures the control, which therefore clears it in its
    // destructor.
    std::function<void()> OnChangeColors;

private:
    // The member pointer names the colour to change, so the setters share one store-and-notify
    // path.
    void Set(QColor TDropInfoColors::*field, const QColor& color);

    TDropInfoColors m_colors;
};
