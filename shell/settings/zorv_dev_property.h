#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class TFrame_Einstellungen_Default;

// The attribute of a configuration document's key that holds the value.
inline const QString kValueAttribute = QStringLiteral("VALUE");

// Where a property keeps its value.
enum TZorvDevPropertyStorage { psRegistry = 0, psConfigDocument = 2 };
// How a combo box holds the value: its item index, its item text, or not set.
enum TZorvDevComboValueType { cvtIndex = 0, cvtText = 1, cvtNotSet = 2 };

// One setting of a settings page, bound to one control (check box, edit or combo box) and kept
// either in the workstation settings (below the program's branch) or in the location's
// configuration document.
class TZorvDevProperty : public QObject {
    Q_OBJECT
public:
    // Registry storage, combo value type not set; the page sets control, path and name.
    explicit TZorvDevProperty(TFrame_Einstellungen_Default* page);
    TZorvDevProperty(TFrame_Einstellungen_Default* page, TZorvDevPropertyStorage storage, const QString& valueName,
                     const QString& path, const QString& defaultValue, QWidget* control);

    TFrame_Einstellungen_Default* Page() const;

    int ComboValueType = cvtNotSet;
    QPointer<QWidget> Control;
    // Registry value name, or the key element's name.
    QString ValueName;
    // Registry sub-key below the program branch, or the document path "configuration\<section>".
    QString Path;
    // The value as last loaded; the default until then.
    QString StoredValue;
    int Storage = psRegistry;
    // The value shown or entered.
    QString CurrentValue;

    // Reads the stored value into current and stored value and shows it in the control.
    void LoadValue();
    // Takes the current value from the control.
    void ReadFromControl();
    // The value changed since it was loaded.
    bool Changed() const { return CurrentValue != StoredValue; }

private:
    void showValue(const QString& value);
    void invalidComboValueType();
};
