/*
 * Asks whether a change or deletion concerns one appointment of a series or the series itself.
 * SerienTerminDialog builds the box, passes it to the shared Dialogs() service and translates the
 * button that comes back into a SerienAnswer value. textsOf supplies the wording to both the box
 * and the service call, so the two must be given the same kind.
 */
#include "components/scheduler/scheduler_dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

#include "data/core/dialogs.h"

namespace {
constexpr int MinWidth = 400;
constexpr int ButtonWidth = 100;
constexpr int ButtonGap = 8;
// The row is 3 * 100 + 2 * 8 = 316 px wide, so in a 400 px box it runs from 50 to 366.
constexpr int ButtonsLeftOfCentre = 150;
constexpr int Margin = 12;
constexpr int IconSize = 32;

struct Texts {
    QString caption;
    QString text;
    DlgButtonLabels labels;
};

Texts textsOf(int kind)
{
    // Any kind other than 1 gets the wording for a change.
    const bool deleting = kind == 1;
    return {deleting ? QStringLiteral("Serientermin löschen") : QStringLiteral("Serientermin ändern"),
            deleting ? QStringLiteral("Dieser Termin gehört zu einer Serie.\nMöchten Sie nur diesen einen Termin "
                                      "löschen oder die Serie beenden?")
                     : QStringLiteral("Dieser Termin gehört zu einer Serie.\nMöchten Sie nur diesen einen Termin oder "
                                      "die Serie ändern?"),
            {{DlgButton::Yes, QStringLiteral("Diesen Termin")},
             {DlgButton::No, deleting ? QStringLiteral("Serie beenden") : QStringLiteral("Serie ändern")},
             {DlgButton::Cancel, QStringLiteral("Abbrechen")}}};
}

// Sets the order from left to right; the first entry also becomes the default button.
constexpr DlgButton Answers[3] = {DlgButton::Yes, DlgButton::No, DlgButton::Cancel};
} // namespace

SerienTerminBox::SerienTerminBox(int kind, QWidget* parent) : QDialog(parent)
{
    const Texts texts = textsOf(kind);
    setWindowTitle(texts.caption);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(IconSize, IconSize));
    icon->setGeometry(Margin, Margin, IconSize, IconSize);
    m_text = new QLabel(texts.text, this);
    m_text->setTextFormat(Qt::PlainText);
    // Taken after the format is set, since the size depends on it; the box grows with the text.
    const QSize textSize = m_text->sizeHint();
    const int textLeft = Margin + IconSize + Margin;
    m_text->setGeometry(textLeft, Margin, textSize.width(), textSize.height());

    const int width = std::max(MinWidth, textLeft + textSize.width() + Margin);
    // Whichever is taller, icon or text, decides: 30 px of text beside the 32 px icon puts the
    // buttons at 32 + 24 = 56.
    const int buttonsTop = std::max(IconSize, textSize.height()) + 2 * Margin;
    int buttonHeight = 0;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        auto* b = new QPushButton(texts.labels.value(Answers[i]), this);
        buttonHeight = std::max(buttonHeight, b->sizeHint().height());
        const DlgButton answer = Answers[i];
        // Cancel ends through reject, as Escape does, so both give the same result; the others end
        // with their own button value.
        if (answer == DlgButton::Cancel)
            connect(b, &QPushButton::clicked, this, &QDialog::reject);
        else
            connect(b, &QPushButton::clicked, this, [this, answer] { done(static_cast<int>(answer)); });
        m_buttons[i] = b;
    }
    // A second pass, because the common height is known only after all buttons have been created.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setGeometry(width / 2 - ButtonsLeftOfCentre + static_cast<int>(i) * (ButtonWidth + ButtonGap),
                                  buttonsTop, ButtonWidth, buttonHeight);
    }
    m_buttons[0]->setDefault(true);
    m_buttons[0]->setFocus();
    setFixedSize(width, buttonsTop + buttonHeight + Margin);
}

QString SerienTerminBox::text() const
{
    return m_text->text();
}

int SerienTerminDialog(int kind)
{
    SerienTerminBox box(kind, QApplication::activeWindow());
    const Texts texts = textsOf(kind);
    switch (Dialogs().question(box, texts.text, DlgButton::Yes | DlgButton::No | DlgButton::Cancel, texts.labels)) {
    case DlgButton::Yes:
        return SerienAnswerThis;
    case DlgButton::No:
        return SerienAnswerSeries;
    // Whatever is neither Yes nor No counts as cancel, so the series stays untouched unless
    // clearly chosen.
    default:
        return SerienAnswerCancel;
    }
}
