/*
 * Builds rows of labelled editors and carries values between QVariants and widgets. addRow makes
 * one editor per key and stores it with its kind, which later tells editorValue and setValue what
 * widget type to cast to. User changes run through one lambda that reads the editor back and emits
 * edited, while setValue and setChoices raise m_showing so that filling a widget emits nothing. A
 * row must be added before its value, choices or visibility can be set; for an unknown key those
 * calls do nothing.
 */
#include "reports/designer/property_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <array>

#include "data/core/scope_guard.h"

namespace {

// The letter stands in the property's value and in the check box's object name; the label is only
// shown.
struct Side {
    QChar letter;
    const char* label;
};
// The order fixes two things: the order of letters editorValue returns and the place in the
// two-column grid. Index 2, "rechts", lands in row 1, column 0.
constexpr std::array<Side, 4> Sides = {{{u'l', "links"}, {u't', "oben"}, {u'r', "rechts"}, {u'b', "unten"}}};

} // namespace

PropertyForm::PropertyForm(QWidget* parent) : QWidget(parent), m_layout(new QFormLayout(this))
{
    m_layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_layout->setLabelAlignment(Qt::AlignLeft);
}

PropertyForm::~PropertyForm() = default;

// Keys must be unique within a form, since a second insert under the same key replaces the first
// editor in both hashes.
void PropertyForm::addRow(const PropertyRow& row)
{
    QWidget* editor = createEditor(row);
    editor->setObjectName(QStringLiteral("Prop_") + row.key);
    m_editors.insert(row.key, editor);
    m_kinds.insert(row.key, row.kind);
    m_layout->addRow(row.label + u':', editor);
    // The layout creates the label itself from the text, so it has to be fetched back to become
    // the editor's buddy.
    if (auto* label = qobject_cast<QLabel*>(m_layout->labelForField(editor)))
        label->setBuddy(editor);
}

QWidget* PropertyForm::createEditor(const PropertyRow& row)
{
    // Long entries (font families) must not make the form wider than its panel.
    const auto narrow = [](QComboBox* combo) {
        // Sizes the box by the eight characters set below instead of by its longest entry.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(8);
    };
    // Copied because the lambda outlives the row it was built from.
    const QString key = row.key;
    auto report = [this, key] {
        if (!m_showing)
            Q_EMIT edited(key, editorValue(key));
    };
    switch (row.kind) {
    case PropertyKind::Text: {
        auto* edit = new QLineEdit(this);
        // Fires on Return or when the focus leaves, so a half-typed entry is not reported.
        connect(edit, &QLineEdit::editingFinished, this, report);
        return edit;
    }
    case PropertyKind::MultiLine: {
        auto* edit = new QPlainTextEdit(this);
        // Tab moves on to the next editor instead of entering a tab character.
        edit->setTabChangesFocus(true);
        edit->setMaximumHeight(72);
        connect(edit, &QPlainTextEdit::textChanged, this, report);
        return edit;
    }
    case PropertyKind::Number: {
        auto* spin = new QDoubleSpinBox(this);
        // One decimal also limits what is read back: a value of 12.34 is held as 12.3.
        spin->setDecimals(1);
        spin->setRange(row.minimum, row.maximum);
        // Without this, typing 120 would report 1, 12 and 120 as three edits.
        spin->setKeyboardTracking(false);
        connect(spin, &QDoubleSpinBox::valueChanged, this, report);
        return spin;
    }
    case PropertyKind::Flag: {
        auto* box = new QCheckBox(this);
        connect(box, &QCheckBox::toggled, this, report);
        return box;
    }
    case PropertyKind::Choice:
    case PropertyKind::OpenChoice: {
        auto* combo = new QComboBox(this);
        narrow(combo);
        combo->setEditable(row.kind == PropertyKind::OpenChoice);
        // Registered here already, ahead of addRow, because setChoices finds the combo through
        // m_editors; otherwise the list would stay empty.
        m_editors.insert(key, combo);
        m_kinds.insert(key, row.kind);
        setChoices(key, row.choices);
        // Emitted for the user's choice only, not when code changes the index. Freely typed text
        // arrives through the line edit below, which a fixed list doesn't have.
        connect(combo, &QComboBox::activated, this, report);
        if (combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this, report);
        return combo;
    }
    case PropertyKind::Color: {
        auto* box = new QWidget(this);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        // Must stay the only line edit in the box: editorValue and setValue find it by type.
        auto* edit = new QLineEdit(box);
        edit->setPlaceholderText(QStringLiteral("keine"));
        auto* pick = new QToolButton(box);
        pick->setText(QStringLiteral("…"));
        pick->setToolTip(QStringLiteral("Farbe wählen"));
        layout->addWidget(edit, 1);
        layout->addWidget(pick);
        connect(edit, &QLineEdit::editingFinished, this, report);
        connect(pick, &QToolButton::clicked, this, [this, edit, report] {
            const QColor chosen = QColorDialog::getColor(QColor(edit->text()), this, QStringLiteral("Farbe wählen"));
            // Cancelling the dialog gives an invalid colour, and the text stays as it was.
            if (!chosen.isValid())
                return;
            // Setting the text in code doesn't emit editingFinished, hence the explicit report.
            edit->setText(chosen.name());
            report();
        });
        return box;
    }
    case PropertyKind::FontFamily: {
        // The definition's family as written, also when this workstation lacks the font.
        auto* fonts = new QComboBox(this);
        narrow(fonts);
        fonts->setEditable(true);
        fonts->addItems(QFontDatabase::families());
        connect(fonts, &QComboBox::activated, this, report);
        connect(fonts->lineEdit(), &QLineEdit::editingFinished, this, report);
        return fonts;
    }
    case PropertyKind::Sides: {
        auto* box = new QWidget(this);
        auto* layout = new QGridLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        for (size_t i = 0; i < Sides.size(); ++i) {
            auto* check = new QCheckBox(QLatin1String(Sides[i].label), box);
            // editorValue and setValue find each box by this name, so the pattern must be the same
            // in all three places.
            check->setObjectName(QStringLiteral("Prop_%1_%2").arg(key).arg(Sides[i].letter));
            connect(check, &QCheckBox::toggled, this, report);
            layout->addWidget(check, static_cast<int>(i / 2), static_cast<int>(i % 2));
        }
        return box;
    }
    case PropertyKind::Label:
        return new QLabel(this);
    }
    return new QLabel(this);
}

// The casts are unchecked and rely on m_kinds matching the widget createEditor made for that kind.
QVariant PropertyForm::editorValue(const QString& key) const
{
    QWidget* w = m_editors.value(key);
    switch (m_kinds.value(key)) {
    case PropertyKind::Text:
        return static_cast<QLineEdit*>(w)->text();
    case PropertyKind::MultiLine:
        return static_cast<QPlainTextEdit*>(w)->toPlainText();
    case PropertyKind::Number:
        return static_cast<QDoubleSpinBox*>(w)->value();
    case PropertyKind::Flag:
        return static_cast<QCheckBox*>(w)->isChecked();
    case PropertyKind::Choice:
        // The stored value, not the label the user sees.
        return static_cast<QComboBox*>(w)->currentData();
    case PropertyKind::OpenChoice:
        return static_cast<QComboBox*>(w)->currentText().trimmed();
    case PropertyKind::Color:
        return w->findChild<QLineEdit*>()->text().trimmed();
    case PropertyKind::FontFamily:
        return static_cast<QComboBox*>(w)->currentText().trimmed();
    case PropertyKind::Sides: {
        // Built in the order of Sides: ticking "oben" and then "links" still gives "lt".
        QString sides;
        for (const Side& side : Sides)
            if (w->findChild<QCheckBox*>(QStringLiteral("Prop_%1_%2").arg(key).arg(side.letter))->isChecked())
                sides += side.letter;
        return sides;
    }
    case PropertyKind::Label:
        return static_cast<QLabel*>(w)->text();
    }
    return {};
}

void PropertyForm::setValue(const QString& key, const QVariant& value)
{
    QWidget* w = m_editors.value(key);
    if (!w)
        return;
    // Widget signals fired by the changes below reach the report lambda, which stays silent while
    // this is set.
    ScopedValue showing(m_showing, true);
    const QString text = value.toString();
    switch (m_kinds.value(key)) {
    case PropertyKind::Text:
        if (static_cast<QLineEdit*>(w)->text() != text)
            static_cast<QLineEdit*>(w)->setText(text);
        break;
    case PropertyKind::MultiLine:
        // Typing reports at once and can lead straight back here. Setting the same text again
        // would reset the cursor and the undo history in the middle of a word.
        if (static_cast<QPlainTextEdit*>(w)->toPlainText() != text)
            static_cast<QPlainTextEdit*>(w)->setPlainText(text);
        break;
    case PropertyKind::Number:
        static_cast<QDoubleSpinBox*>(w)->setValue(value.toDouble());
        break;
    case PropertyKind::Flag:
        static_cast<QCheckBox*>(w)->setChecked(value.toBool());
        break;
    case PropertyKind::Choice: {
        auto* combo = static_cast<QComboBox*>(w);
        // A value missing from the list gives index -1, which shows no choice at all.
        combo->setCurrentIndex(combo->findData(text));
        break;
    }
    case PropertyKind::OpenChoice: {
        auto* combo = static_cast<QComboBox*>(w);
        if (combo->currentText() != text)
            combo->setCurrentText(text);
        break;
    }
    case PropertyKind::Color: {
        auto* edit = w->findChild<QLineEdit*>();
        if (edit->text() != text)
            edit->setText(text);
        break;
    }
    case PropertyKind::FontFamily: {
        auto* combo = static_cast<QComboBox*>(w);
        if (combo->currentText() != text)
            combo->setCurrentText(text);
        break;
    }
    case PropertyKind::Sides:
        // Each box is set both ways: "lr" ticks "links" and "rechts" and clears the other two.
        for (const Side& side : Sides)
            w->findChild<QCheckBox*>(QStringLiteral("Prop_%1_%2").arg(key).arg(side.letter))
                ->setChecked(text.contains(side.letter));
        break;
    case PropertyKind::Label:
        static_cast<QLabel*>(w)->setText(text);
        break;
    }
}

void PropertyForm::setRowVisible(const QString& key, bool visible)
{
    if (QWidget* w = m_editors.value(key))
        m_layout->setRowVisible(w, visible);
}

// Replaces the list but keeps what was chosen. Keys without a combo box are ignored.
void PropertyForm::setChoices(const QString& key, const std::vector<PropertyChoice>& choices)
{
    auto* combo = qobject_cast<QComboBox*>(m_editors.value(key));
    if (!combo)
        return;
    ScopedValue showing(m_showing, true);
    // Read before clear, which drops it: the text of an editable box, the stored value of a fixed
    // one.
    const QString current = combo->isEditable() ? combo->currentText() : combo->currentData().toString();
    combo->clear();
    for (const PropertyChoice& choice : choices)
        combo->addItem(choice.label.isEmpty() ? choice.value : choice.label, choice.value);
    // Free text survives even when the new list lacks it; a fixed choice that is gone leaves
    // nothing selected.
    if (combo->isEditable())
        combo->setCurrentText(current);
    else
        combo->setCurrentIndex(combo->findData(current));
}
