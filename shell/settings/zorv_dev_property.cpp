/*
 * Carries one setting between its store, its control and the pair CurrentValue and StoredValue.
 * LoadValue fills both values from the registry or the page's configuration document and shows the
 * result; ReadFromControl later moves only CurrentValue, and the difference between the two marks
 * the setting for saving. Document storage works only while the page has its configuration row
 * open.
 */
#include "shell/settings/zorv_dev_property.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QDomElement>
#include <QLineEdit>

#include "data/core/questions.h"
#include "data/core/registry.h"
#include "shell/settings/config_values.h"
#include "shell/settings/settings_page.h"

TZorvDevProperty::TZorvDevProperty(TFrame_Einstellungen_Default* page) : QObject(page) {}

// Both values start with the default, so a property that was never loaded does not count as
// changed.
TZorvDevProperty::TZorvDevProperty(TFrame_Einstellungen_Default* page, TZorvDevPropertyStorage storage,
                                   const QString& valueName, const QString& path, const QString& defaultValue,
                                   QWidget* control)
    : QObject(page), Control(control), ValueName(valueName), Path(path), StoredValue(defaultValue), Storage(storage),
      CurrentValue(defaultValue)
{
}

TFrame_Einstellungen_Default* TZorvDevProperty::Page() const
{
    // The page is simply the QObject parent; giving the property another parent would cut it off
    // from its configuration row.
    return qobject_cast<TFrame_Einstellungen_Default*>(parent());
}

void TZorvDevProperty::invalidComboValueType()
{
    // Reached only after the cast to QComboBox succeeded, so Control is not null here.
    DebugMessage(Control->objectName() + QStringLiteral(" - CbxValType ungültig!"));
}

void TZorvDevProperty::LoadValue()
{
    QString value;
    if (Storage == psRegistry) {
        value = ReadRegKey(Path, ValueName);
    } else if (Storage == psConfigDocument) {
        QDomDocument document;
        // A missing key is created with CurrentValue and read straight back, so a default of "5"
        // loads as "5". The document is local, so the new key is not stored by loading.
        const QDomElement element = FindOrCreateConfigNode(document, *this, CurrentValue);
        if (!element.isNull() && element.tagName() == ValueName)
            value = element.attribute(kValueAttribute);
    }
    CurrentValue = value;
    StoredValue = value;
    // An empty value leaves the control as it is, although both values are now empty.
    if (Control && !value.isEmpty())
        showValue(value);
}

void TZorvDevProperty::showValue(const QString& value)
{
    if (auto* checkBox = qobject_cast<QCheckBox*>(Control)) {
        if (const std::optional<bool> checked = ReadBooleanText(value))
            checkBox->setChecked(*checked);
    } else if (auto* edit = qobject_cast<QLineEdit*>(Control)) {
        edit->setText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(Control)) {
        if (ComboValueType == cvtIndex) {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (ok)
                combo->setCurrentIndex(index);
        } else if (ComboValueType == cvtText) {
            // Text that is not in the list gives -1, which clears the selection.
            combo->setCurrentIndex(combo->findText(value, Qt::MatchExactly));
        } else {
            invalidComboValueType();
        }
    }
}

void TZorvDevProperty::ReadFromControl()
{
    if (auto* checkBox = qobject_cast<QCheckBox*>(Control)) {
        // Changed compares text: a box loaded as "True", cleared and ticked again holds "-1" and
        // counts as changed. SaveProperties turns it back into True for the document.
        CurrentValue = checkBox->isChecked() ? QStringLiteral("-1") : QStringLiteral("0");
    } else if (auto* edit = qobject_cast<QLineEdit*>(Control)) {
        CurrentValue = edit->text();
    } else if (auto* combo = qobject_cast<QComboBox*>(Control)) {
        if (ComboValueType == cvtIndex)
            CurrentValue = QString::number(combo->currentIndex());
        else if (ComboValueType == cvtText)
            CurrentValue = combo->currentText();
        else
            invalidComboValueType();
    }
}
