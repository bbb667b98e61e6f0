#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QObject>
#include <QVariant>

class TDM;

// Reads the configuration XML of a location from systab_ini: root "configuration", one
// element per section, one element per key with its value in the attribute "VALUE".
class TKonfiguration : public QObject {
    Q_OBJECT
public:
    explicit TKonfiguration(TDM* dm, QObject* parent = nullptr);

    // The location's own row wins over the global row of location 0.
    [[nodiscard]] bool Load(const QString& standortId);
    [[nodiscard]] bool SelectSection(const QString& section);
    [[nodiscard]] bool ReadValue(const QString& key, QVariant& value) const;
    void Unload();
    bool loaded() const { return !m_root.isNull(); }

private:
    TDM* m_dm;
    QDomDocument m_document;
    QDomElement m_root;
    QDomElement m_section;
};
