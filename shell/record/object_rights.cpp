/*
 * Converts between a full working document of rights and the short one that is stored. Overlay
 * lays stored attributes over a copy of the defaults; Difference goes the other way and keeps what
 * departs from them. Both look only at the root's direct children and their attributes, and match
 * elements by tag name, taking the first match.
 */
#include "shell/record/object_rights.h"

#include <QDomElement>
#include <QDomNamedNodeMap>

#include "data/core/bounded_reader.h"
#include "data/core/db_error.h"

namespace ObjectRights {

namespace {
const QString kHeader = QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"");

QDomDocument newDocument(const QString& rootName)
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"), kHeader));
    document.appendChild(document.createElement(rootName));
    return document;
}
} // namespace

// Surrounding blanks and case do not matter, and a whole number other than 0 counts as true, so
// "-1" is true. Empty text is neither word nor number and throws.
bool BooleanText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool number = false;
    const int value = t.toInt(&number);
    if (number)
        return value != 0;
    throw DataError(QStringLiteral("'%1' ist kein gültiger boolescher Wert").arg(text));
}

QDomDocument Overlay(const QDomDocument& defaults, const QString& storedDefinition)
{
    // QDomDocument copies share their nodes. Only the deep clone keeps the changes below out of
    // the caller's defaults.
    QDomDocument working = defaults.cloneNode(true).toDocument();
    if (storedDefinition.isEmpty())
        return working;
    QDomDocument stored;
    try {
        stored = ReadBoundedDom(storedDefinition, QStringLiteral("Die gespeicherten Objektrechte"));
    } catch (const InputRefused&) {
        // A stored text the reader refuses counts as no definition at all: the group gets the
        // plain defaults.
        return working;
    }
    const QDomElement workingRoot = working.documentElement();
    for (QDomElement element = stored.documentElement().firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        QDomElement target = workingRoot.firstChildElement(element.tagName());
        if (target.isNull())
            continue;
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            // Names the defaults lack are dropped. Values are taken over unchecked, so one that is
            // no Boolean text shows up only in Difference, as a DataError.
            if (target.hasAttribute(attribute.name()))
                target.setAttribute(attribute.name(), attribute.value());
        }
    }
    return working;
}

QDomDocument Difference(const QDomDocument& defaults, const QDomDocument& working, const QString& rootName, int* count)
{
    QDomDocument result = newDocument(rootName);
    QDomElement root = result.documentElement();
    const QDomElement defaultRoot = defaults.documentElement();
    int copied = 0;
    for (QDomElement element = working.documentElement().firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        const QDomElement design = defaultRoot.firstChildElement(element.tagName());
        if (design.isNull())
            continue;
        QDomElement changed;
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            // Values are compared by meaning, not spelling: "1" against "True" is no difference.
            // An attribute missing from the default element reads as empty text and throws.
            if (BooleanText(attribute.value()) == BooleanText(design.attribute(attribute.name())))
                continue;
            // The element is made at its first differing attribute, so unchanged elements leave no
            // trace. With no difference at all the result is a bare root and the count is 0.
            if (changed.isNull())
                changed = root.appendChild(result.createElement(element.tagName())).toElement();
            changed.setAttribute(attribute.name(), attribute.value());
            ++copied;
        }
    }
    if (count)
        *count = copied;
    return result;
}

} // namespace ObjectRights
