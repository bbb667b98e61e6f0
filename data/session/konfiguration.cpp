/*
 * Fetches one XML text from the database, keeps it parsed in memory and answers value lookups from
 * it. The calls build on each other: Load sets the root, SelectSection picks a child of it, and
 * ReadValue looks inside that child. The root element doubles as the loaded flag, so Unload must
 * come before another Load can succeed.
 */
#include "data/session/konfiguration.h"

#include "data/core/bounded_reader.h"
#include "data/session/main_data_module.h"

TKonfiguration::TKonfiguration(TDM* dm, QObject* parent) : QObject(parent), m_dm(dm) {}

bool TKonfiguration::Load(const QString& standortId)
{
    // With a document already loaded this returns false and keeps the old one, even for a
    // different location.
    if (!m_dm || !m_dm->TableExists(QStringLiteral("systab_ini")) || loaded())
        return false;
    bool ok = false;
    const int location = standortId.toInt(&ok);
    if (!ok)
        return false;
    // For location 3 the rows of 3 and 0 qualify; the descending order puts 3 first, and among its
    // rows the lowest Terminal_ID wins.
    try {
        // Several rows may qualify: the location's own first, then the global one.
        const QVariant data = m_dm->connection().scalar(
            QStringLiteral("SELECT Data FROM systab_ini WHERE Standort_ID IN(0,") + QString::number(location) +
            QStringLiteral(") ORDER BY Standort_ID DESC, Terminal_ID LIMIT 1"));
        const QDomDocument document =
            ReadBoundedDom(data.toString(), QStringLiteral("Die Konfiguration des Standorts %1").arg(location));
        // The root need not be the first node: an XML declaration or a comment may precede it.
        for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
            if (node.isElement() && node.nodeName() == QLatin1String("configuration")) {
                m_document = document;
                m_root = node.toElement();
                return true;
            }
        }
    } catch (const DbError&) {
        // The readers keep their defaults.
    } catch (const InputRefused&) {
        // As for a document that could not be read.
    }
    return false;
}

bool TKonfiguration::SelectSection(const QString& section)
{
    // Cleared first, so that after a failed selection ReadValue returns false instead of answering
    // from the previous section.
    m_section = QDomElement();
    if (!loaded() || !m_root.hasChildNodes())
        return false;
    m_section = m_root.firstChildElement(section);
    return !m_section.isNull();
}

bool TKonfiguration::ReadValue(const QString& key, QVariant& value) const
{
    if (m_section.isNull())
        return false;
    const QDomElement element = m_section.firstChildElement(key);
    if (element.isNull())
        return false;
    // A key without the attribute still returns true, with an invalid QVariant; a missing key
    // returns false and leaves the caller's value untouched.
    value = element.hasAttribute(QStringLiteral("VALUE")) ? QVariant(element.attribute(QStringLiteral("VALUE")))
                                                          : QVariant();
    return true;
}

void TKonfiguration::Unload()
{
    m_document = QDomDocument();
    m_root = QDomElement();
    m_section = QDomElement();
}
