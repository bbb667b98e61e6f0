#pragma once

#include <QFrame>
#include <QList>

#include <memory>

class QDomDocument;
class QDomElement;
class TZorvDevADODataSet;
class TZorvDevProperty;

namespace Ui {
class TFrame_Einstellungen_Default;
}

// Base of the pages of the settings dialog: the page's controls sit in Panel_Bereich, its
// location's configuration row in ADOQuery_xmlData; properties bind the controls to their stores.
class TFrame_Einstellungen_Default : public QFrame {
    Q_OBJECT
public:
    explicit TFrame_Einstellungen_Default(QWidget* parent = nullptr);
    ~TFrame_Einstellungen_Default() override;

    static QString StaticClassName() { return QStringLiteral("TFrame_Einstellungen_Default"); }
    virtual QString ClassName() const { return StaticClassName(); }

    // ---- the virtual operations, in their order
    // Asked before the page's configuration row is written.
    virtual bool CanWriteConfig() { return true; }
    virtual bool LoadSettings() { return true; }
    virtual bool SaveSettings() { return true; }

    // True while the page loads; change handlers are ignored meanwhile.
    bool Loading() const { return m_loading; }
    void SetLoading(bool on) { m_loading = on; }
    bool ReadOnly() const { return m_readOnly; }
    // Disables (or enables) every control of the page.
    void SetReadOnly(bool flag);

    QWidget* Panel_Bereich() const;
    TZorvDevADODataSet& ADOQuery_xmlData() const { return *m_xmlData; }
    // Opens the location's own configuration row (its first one) in ADOQuery_xmlData.
    void OpenConfigRow(int standortId);

    // Every change handler of a page control calls it; outside loading the property follows.
    void PropertyChanged(TZorvDevProperty* property);
    // Writes every property whose value changed since loading: registry values at once, document
    // values into one document that replaces the row's Data in one UPDATE. Always true.
    bool SaveProperties(const QList<TZorvDevProperty*>& properties);

private:
    std::unique_ptr<Ui::TFrame_Einstellungen_Default> m_ui;
    TZorvDevADODataSet* m_xmlData;
    bool m_loading = false;
    bool m_readOnly = false;
};

// The key element of the property in the document, created at the end of its section with the
// attribute VALUE = value when missing. Nothing (a null element) unless the property's page has
// its configuration row open, and when the root or a section named by the path is missing
// (sections are never created). An empty document is loaded from the row first.
QDomElement FindOrCreateConfigNode(QDomDocument& document, const TZorvDevProperty& property, const QString& value);
