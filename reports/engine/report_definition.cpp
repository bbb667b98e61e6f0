/*
 * Writes a report definition as XML and translates between its enums and flags and the names used
 * in the format. WriteReportDefinition() walks down from the pages to the bands and their objects,
 * passing one stream writer along, so output follows the order of the vectors. Many attributes are
 * left out when they hold their default, which makes the defaults in the structs part of the
 * format. The find functions search the same tree by name.
 */
#include "reports/engine/report_definition.h"

#include <QXmlStreamWriter>

#include <array>
#include <utility>

namespace {

const QLatin1String RootTag("MovantaReport");

struct NamedBand {
    BandType type;
    const char* name;
};
// One table serves both directions, BandTypeName() and BandTypeFromName(). The names are stored in
// definitions, so changing one breaks the lookup for those already written. The array size must
// match the entries, as a surplus entry would have a null name.
constexpr std::array<NamedBand, 10> BandNames = {{
    {BandType::ReportTitle, "ReportTitle"},
    {BandType::PageHeader, "PageHeader"},
    {BandType::ColumnHeader, "ColumnHeader"},
    {BandType::MasterData, "MasterData"},
    {BandType::DetailData, "DetailData"},
    {BandType::GroupHeader, "GroupHeader"},
    {BandType::GroupFooter, "GroupFooter"},
    {BandType::Child, "Child"},
    {BandType::ReportSummary, "ReportSummary"},
    {BandType::PageFooter, "PageFooter"},
}};

struct NamedObject {
    ObjectType type;
    const char* tag;
};
// Also used in both directions, by writeObject() and ObjectTypeFromTag(). Tags compare with regard
// to case: "checkbox" matches, "CheckBox" does not.
constexpr std::array<NamedObject, 7> ObjectTags = {{
    {ObjectType::Text, "text"},
    {ObjectType::Picture, "picture"},
    {ObjectType::Line, "line"},
    {ObjectType::Rectangle, "rectangle"},
    {ObjectType::CheckBox, "checkbox"},
    {ObjectType::Barcode, "barcode"},
    {ObjectType::Chart, "chart"},
}};

// Ten significant digits without trailing zeros: 12.5 gives "12.5" and 1.0 / 3 gives
// "0.3333333333". QString::number() uses a decimal point whatever the user's locale, so files can
// move between systems.
QString numberText(double value)
{
    return QString::number(value, 'g', 10);
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Writes the attributes common to all objects, then those of the object's type, then fill and
// frame. Attributes must follow the start tag directly, so the text content comes last.
void writeObject(QXmlStreamWriter& xml, const ReportObject& o)
{
    const char* tag = "text";
    for (const NamedObject& n : ObjectTags)
        if (n.type == o.type)
            tag = n.tag;
    xml.writeStartElement(QLatin1String(tag));
    xml.writeAttribute(QStringLiteral("name"), o.name);
    xml.writeAttribute(QStringLiteral("left"), numberText(o.left));
    xml.writeAttribute(QStringLiteral("top"), numberText(o.top));
    xml.writeAttribute(QStringLiteral("width"), numberText(o.width));
    xml.writeAttribute(QStringLiteral("height"), numberText(o.height));
    // Only the exception is written: an absent attribute stands for visible.
    if (!o.visible)
        xml.writeAttribute(QStringLiteral("visible"), flag(false));
    // Supplies the default colour to compare with. Changing it in ReportObject would also change
    // what an absent colour attribute stands for.
    const ReportObject defaults;
    switch (o.type) {
    case ObjectType::Text:
        xml.writeAttribute(QStringLiteral("font"), o.font.family);
        xml.writeAttribute(QStringLiteral("size"), numberText(o.font.size));
        if (o.font.bold)
            xml.writeAttribute(QStringLiteral("bold"), flag(true));
        if (o.font.italic)
            xml.writeAttribute(QStringLiteral("italic"), flag(true));
        if (o.font.underline)
            xml.writeAttribute(QStringLiteral("underline"), flag(true));
        // One alignment value holds both directions and is split into two attributes.
        // AlignmentFromNames() joins them again.
        xml.writeAttribute(QStringLiteral("align"), HorizontalAlignName(o.alignment));
        xml.writeAttribute(QStringLiteral("valign"), VerticalAlignName(o.alignment));
        if (!o.wordWrap)
            xml.writeAttribute(QStringLiteral("wrap"), flag(false));
        if (o.stretch)
            xml.writeAttribute(QStringLiteral("stretch"), flag(true));
        if (!o.format.isEmpty())
            xml.writeAttribute(QStringLiteral("format"), o.format);
        if (o.color != defaults.color)
            xml.writeAttribute(QStringLiteral("color"), o.color.name());
        break;
    case ObjectType::Picture:
        xml.writeAttribute(QStringLiteral("source"), o.source);
        if (!o.keepAspect)
            xml.writeAttribute(QStringLiteral("keepAspect"), flag(false));
        break;
    case ObjectType::Line:
    case ObjectType::Rectangle:
        xml.writeAttribute(QStringLiteral("lineWidth"), numberText(o.lineWidth));
        if (o.color != defaults.color)
            xml.writeAttribute(QStringLiteral("color"), o.color.name());
        break;
    case ObjectType::CheckBox:
        xml.writeAttribute(QStringLiteral("expression"), o.expression);
        break;
    case ObjectType::Barcode:
        xml.writeAttribute(QStringLiteral("symbology"), o.symbology);
        xml.writeAttribute(QStringLiteral("expression"), o.expression);
        break;
    case ObjectType::Chart:
        xml.writeAttribute(QStringLiteral("kind"), o.chartKind);
        xml.writeAttribute(QStringLiteral("dataset"), o.dataset);
        xml.writeAttribute(QStringLiteral("category"), o.categoryExpression);
        xml.writeAttribute(QStringLiteral("value"), o.valueExpression);
        if (!o.title.isEmpty())
            xml.writeAttribute(QStringLiteral("title"), o.title);
        break;
    }
    // An invalid colour means no fill, so it gets no attribute.
    if (o.fill.isValid())
        xml.writeAttribute(QStringLiteral("fill"), o.fill.name());
    // Width and colour have no effect without a side, so they are written only along with one. A
    // black frame of width 1 needs the sides alone.
    if (o.frame.any()) {
        xml.writeAttribute(QStringLiteral("frame"), FrameSidesText(o.frame));
        if (o.frame.width != 1)
            xml.writeAttribute(QStringLiteral("frameWidth"), numberText(o.frame.width));
        if (o.frame.color != QColor(Qt::black))
            xml.writeAttribute(QStringLiteral("frameColor"), o.frame.color.name());
    }
    // The text is the content of the element, not an attribute. Writing it closes the start tag,
    // so no attribute may follow. The writer escapes characters such as < and &.
    if (o.type == ObjectType::Text)
        xml.writeCharacters(o.text);
    xml.writeEndElement();
}

// Writes a band as one element with its objects nested inside, in vector order. Type, name and
// height are always present, the rest only when it differs from the default.
void writeBand(QXmlStreamWriter& xml, const ReportBand& b)
{
    xml.writeStartElement(QStringLiteral("band"));
    xml.writeAttribute(QStringLiteral("type"), BandTypeName(b.type));
    xml.writeAttribute(QStringLiteral("name"), b.name);
    xml.writeAttribute(QStringLiteral("height"), numberText(b.height));
    // These flags default to false and are written only when set. Visible defaults to true, so it
    // is handled the other way round after the loop.
    const std::pair<const char*, bool> flags[] = {{"stretch", b.stretch},
                                                  {"startNewPage", b.startNewPage},
                                                  {"printIfEmpty", b.printIfEmpty},
                                                  {"reprintOnNewPage", b.reprintOnNewPage}};
    for (const auto& [name, on] : flags)
        if (on)
            xml.writeAttribute(QLatin1String(name), flag(true));
    if (!b.visible)
        xml.writeAttribute(QStringLiteral("visible"), flag(false));
    // Field lists become one attribute each: "Id" and "Year" give "Id;Year". Master and detail
    // fields belong together by position, so their order must be kept.
    const std::pair<const char*, QString> texts[] = {
        {"dataset", b.dataset},
        {"master", b.master},
        {"masterFields", b.masterFields.join(u';')},
        {"detailFields", b.detailFields.join(u';')},
        {"condition", b.condition},
        {"parent", b.parent},
        {"beforePrint", b.beforePrint},
    };
    for (const auto& [name, value] : texts)
        if (!value.isEmpty())
            xml.writeAttribute(QLatin1String(name), value);
    for (const ReportObject& o : b.objects)
        writeObject(xml, o);
    xml.writeEndElement();
}

} // namespace

// Gives an empty string for a type that is not in the table, so a new BandType needs an entry
// there.
QString BandTypeName(BandType type)
{
    for (const NamedBand& b : BandNames)
        if (b.type == type)
            return QLatin1String(b.name);
    return {};
}

std::optional<ObjectType> ObjectTypeFromTag(QStringView tag)
{
    for (const NamedObject& o : ObjectTags)
        if (tag == QLatin1String(o.tag))
            return o.type;
    return std::nullopt;
}

// The comparison is exact. An unknown name gives nullopt, and the caller decides what that means.
std::optional<BandType> BandTypeFromName(const QString& name)
{
    for (const NamedBand& b : BandNames)
        if (name == QLatin1String(b.name))
            return b.type;
    return std::nullopt;
}

// Tests one flag after the other and falls back to "left", so a value with no horizontal flag
// still gets a valid name.
QString HorizontalAlignName(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignJustify)
        return QStringLiteral("justify");
    return QStringLiteral("left");
}

QString VerticalAlignName(Qt::Alignment a)
{
    if (a & Qt::AlignVCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignBottom)
        return QStringLiteral("bottom");
    return QStringLiteral("top");
}

// The reverse of the two functions above. Unknown or empty names become left and top, the same
// fallbacks as in writing. "right" and "bottom" give AlignRight | AlignBottom.
Qt::Alignment AlignmentFromNames(const QString& h, const QString& v)
{
    // The horizontal part is assigned and replaces this default. The vertical part is then added
    // with |=, so it has to come second.
    Qt::Alignment a = Qt::AlignLeft;
    if (h == QLatin1String("center"))
        a = Qt::AlignHCenter;
    else if (h == QLatin1String("right"))
        a = Qt::AlignRight;
    else if (h == QLatin1String("justify"))
        a = Qt::AlignJustify;
    if (v == QLatin1String("center"))
        a |= Qt::AlignVCenter;
    else if (v == QLatin1String("bottom"))
        a |= Qt::AlignBottom;
    else
        a |= Qt::AlignTop;
    return a;
}

// The letters come in the fixed order l, t, r, b: a frame with left and bottom gives "lb", one
// without sides an empty string.
QString FrameSidesText(const ReportFrame& f)
{
    QString s;
    if (f.left)
        s += u'l';
    if (f.top)
        s += u't';
    if (f.right)
        s += u'r';
    if (f.bottom)
        s += u'b';
    return s;
}

// Sets all four sides, so a letter that is missing switches its side off. Order does not matter
// and other characters are ignored: "bl" sets left and bottom. Width and colour stay as they are.
void SetFrameSides(ReportFrame& frame, const QString& sides)
{
    frame.left = sides.contains(u'l');
    frame.top = sides.contains(u't');
    frame.right = sides.contains(u'r');
    frame.bottom = sides.contains(u'b');
}

// Returns the first match, compared with regard to case, or null. The pointer goes into the
// objects vector, so adding or removing objects can invalidate it.
ReportObject* ReportBand::findObject(const QString& objectName)
{
    for (ReportObject& o : objects)
        if (o.name == objectName)
            return &o;
    return nullptr;
}

const ReportObject* ReportBand::findObject(const QString& objectName) const
{
    // Casting const away is sound because the other overload only reads, and the result is const
    // again.
    return const_cast<ReportBand*>(this)->findObject(objectName);
}

// As with objects, the first match wins, and the pointer is valid only until the bands vector
// changes.
ReportBand* ReportPage::findBand(const QString& bandName)
{
    for (ReportBand& b : bands)
        if (b.name == bandName)
            return &b;
    return nullptr;
}

// Searches pages and bands in their order. If two bands hold objects of the same name, the one in
// the earlier band is found.
ReportObject* ReportDefinition::findObject(const QString& objectName)
{
    for (ReportPage& p : pages)
        for (ReportBand& b : p.bands)
            if (ReportObject* o = b.findObject(objectName))
                return o;
    return nullptr;
}

ReportBand* ReportDefinition::findBand(const QString& bandName)
{
    for (ReportPage& p : pages)
        if (ReportBand* b = p.findBand(bandName))
            return b;
    return nullptr;
}

// Writes variables, script and pages in this order. Empty descriptions, variable lists and scripts
// leave no trace in the output.
QString WriteReportDefinition(const ReportDefinition& def)
{
    QString out;
    // The writer appends directly to the string, which is complete only after writeEndDocument().
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(RootTag);
    xml.writeAttribute(QStringLiteral("version"), QString::number(ReportDefinition::FormatVersion));
    xml.writeAttribute(QStringLiteral("name"), def.name);
    if (!def.description.isEmpty())
        xml.writeAttribute(QStringLiteral("description"), def.description);
    if (!def.variables.empty()) {
        xml.writeStartElement(QStringLiteral("variables"));
        for (const ReportVariable& v : def.variables) {
            // An empty element still takes attributes until the next element is written, and it
            // needs no writeEndElement().
            xml.writeEmptyElement(QStringLiteral("variable"));
            xml.writeAttribute(QStringLiteral("name"), v.name);
            xml.writeAttribute(QStringLiteral("expression"), v.expression);
        }
        xml.writeEndElement();
    }
    if (!def.script.isEmpty()) {
        xml.writeStartElement(QStringLiteral("script"));
        // CDATA keeps operators such as < and && readable in the file. The writer splits a "]]>"
        // inside the script over two sections.
        xml.writeCDATA(def.script);
        xml.writeEndElement();
    }
    for (const ReportPage& p : def.pages) {
        xml.writeStartElement(QStringLiteral("page"));
        xml.writeAttribute(QStringLiteral("name"), p.name);
        // Writes the portrait measure, not pageSizeMm(), since the orientation is stored
        // separately. A landscape page on 210 x 297 paper keeps width 210 and height 297, and
        // pageSizeMm() swaps them on use. Writing the swapped size would turn the page twice.
        xml.writeAttribute(QStringLiteral("width"), numberText(p.paperSize.width()));
        xml.writeAttribute(QStringLiteral("height"), numberText(p.paperSize.height()));
        xml.writeAttribute(QStringLiteral("orientation"),
                           p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        xml.writeAttribute(QStringLiteral("marginLeft"), numberText(p.margins.left()));
        xml.writeAttribute(QStringLiteral("marginTop"), numberText(p.margins.top()));
        xml.writeAttribute(QStringLiteral("marginRight"), numberText(p.margins.right()));
        xml.writeAttribute(QStringLiteral("marginBottom"), numberText(p.margins.bottom()));
        for (const ReportBand& b : p.bands)
            writeBand(xml, b);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}
