#pragma once

#include <QDateEdit>
#include <QDateTimeEdit>

#include "data/core/typed_dates.h"

class QLineEdit;

// A date box with a drop-down calendar that takes a typed date whole. Qt's own box edits the
// parts of a date one by one and takes each key at once, so "31.07.2027" typed over 30.06.2027
// or "01.12.26" became other dates. Here the keys are text (TT.MM.JJJJ, T.M.JJJJ or TTMMJJJJ)
// until the user leaves the box, presses Return or saves; then the text is read as one date.
// Text that is no complete date keeps the user in the box with a German message, and the box
// keeps its date. The first key typed over a shown date starts a new one; a selection the user
// made is replaced like in any text box. Tab leaves the box. The box is wide enough for a whole
// date in its font. Box is QDateEdit for a plain box (TDateBox), QDateTimeEdit for the picker
// on a field, which shows times too.
template <class Box> class WholeDateBox : public Box {
public:
    explicit WholeDateBox(QWidget* parent);

    // Two-digit years only where a screen's rule takes them (below 70: 20YY).
    void SetTwoDigitYears(TwoDigitYears years) { m_years = years; }
    TwoDigitYears TwoDigitYearsTaken() const { return m_years; }

    // The box holds text the user typed and it has not taken yet.
    bool HasTypedText() const { return m_typed; }
    // Takes the typed text as the box's date. False, after the message and with the user kept in
    // the box, when the text is no complete date. A screen that reads date() on saving calls it
    // first; leaving the box and Return call it too.
    bool TakeTypedDate();
    // Why the typed text cannot be taken; "" when it reads as a complete date (or none is typed).
    QString TypedTextError() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Takes the typed text: the box shows the date it reads as. Answers why it cannot ("" when
    // taken); the picker on a field writes the date there.
    virtual QString takeTyped();
    // The typed text was deleted.
    bool TypedTextEmpty() const;
    // The date and time the typed text reads as, the parts the box does not show kept; invalid
    // when the text is no complete date.
    QDateTime TypedValue() const;
    // Forgets typed text (the box shows a value the program set).
    void dropTypedText() { m_typed = false; }
    // Shows the message (now or once the focus has moved on), then puts the user back into the
    // box with the typed text selected; without a message only the latter.
    void keepUserInBox(const QString& message, bool later);
    // Keys that begin typed text.
    bool typingKey(const QKeyEvent* event) const;

    QValidator::State validate(QString& input, int& pos) const override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startTyping(const QKeyEvent* event);
    void typeIntoText(QEvent* event);
    // Takes the typed text before a key or a step that works on the box's date.
    bool takeBefore(QEvent* event, bool later);
    bool showsDate() const;
    bool showsTime() const;

    TwoDigitYears m_years = TwoDigitYears::Refused;
    bool m_typed = false;
    int m_reports = 0; // a message waiting for the focus to move on shows only while still the last
};

extern template class WholeDateBox<QDateEdit>;
extern template class WholeDateBox<QDateTimeEdit>;

// The plain date box of the screens (filters, a dialog's date): TT.MM.JJJJ with a calendar.
class TDateBox : public WholeDateBox<QDateEdit> {
    Q_OBJECT
public:
    explicit TDateBox(QWidget* parent = nullptr);
};
