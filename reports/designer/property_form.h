#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <utility>
#include <vector>

class QFormLayout;

// One row of a property form: what kind of editor it gets.
enum class PropertyKind {
    Text,       // one line, taken over when editing ends
    MultiLine,  // text with line breaks, taken over while typing
    Number,     // report units or millimetres
    Flag,       // a check box
    Choice,     // a fixed list
    OpenChoice, // a list with free input (formats, datasets, band names)
    Color,      // "#rrggbb" or empty for none, with a colour dialog
    FontFamily, // the installed fonts
    Sides,      // frame sides "ltrb"
    Label,      // shown only
};

struct PropertyChoice {
    PropertyChoice(QString v, QString l = {}) : value(std::move(v)), label(std::move(l)) {}
    QString value;
    QString label; // empty: the value is shown
};

struct PropertyRow {
    PropertyRow(QString k, QString l, PropertyKind kd = PropertyKind::Text, std::vector<PropertyChoice> c = {},
                double min = 0, double max = 100000)
        : key(std::move(k)), label(std::move(l)), kind(kd), choices(std::move(c)), minimum(min), maximum(max)
    {
    }
    QString key;
    QString label;
    PropertyKind kind;
    std::vector<PropertyChoice> choices;
    double minimum;
    double maximum;
};

// A form of labelled editors, one per property. It only shows values and reports edits: the
// property editor decides what they mean. Editors are named "Prop_" + key.
class PropertyForm : public QWidget {
    Q_OBJECT
public:
    explicit PropertyForm(QWidget* parent = nullptr);
    ~PropertyForm() override;

    void addRow(const PropertyRow& row);
    // Shows a value without reporting it as an edit; the editor being typed in keeps its text
    // while it already says the same.
    void setValue(const QString& key, const QVariant& value);
    void setRowVisible(const QString& key, bool visible);
    void setChoices(const QString& key, const std::vector<PropertyChoice>& choices);
    QWidget* editor(const QString& key) const { return m_editors.value(key); }

Q_SIGNALS:
    void edited(const QString& key, const QVariant& value);

private:
    QWidget* createEditor(const PropertyRow& row);
    QVariant editorValue(const QString& key) const;

    QFormLayout* m_layout;
    QHash<QString, QWidget*> m_editors;
    QHash<QString, PropertyKind> m_kinds;
    bool m_showing = false;
};
