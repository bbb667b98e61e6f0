#include "reports/engine/report_definition.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>
#include <utility>

#include "reports/engine/report_definition_check.h"

namespace {

const QLatin1String RootTag("MovantaReport");

struct NamedBand {
    BandType type;
    const char* name;
};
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
constexpr std::array<NamedObject, 7> ObjectTags = {{
    {ObjectType::Text, "text"},
    {ObjectType::Picture, "picture"},
    {ObjectType::Line, "line"},
    {ObjectType::Rectangle, "rectangle"},
    {ObjectType::CheckBox, "checkbox"},
    {ObjectType::Barcode, "barcode"},
    {ObjectType::Chart, "chart"},
}};

QString numberText(double value)
{
    return QString::number(value, 'g', 10);
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Reads the attributes of one element with defaults and notes malformed numbers. Holds its own
// copy: the reader hands the attributes out as a temporary.
class Attributes {
public:
    Attributes(QXmlStreamAttributes attributes, QString& error) : m_a(std::move(attributes)), m_error(error) {}

    QString text(const char* name, const QString& fallback = {}) const
    {
        return m_a.hasAttribute(QLatin1String(name)) ? m_a.value(QLatin1String(name)).toString() : fallback;
    }
    double real(const char* name, double fallback = 0) const
    {
        if (!m_a.hasAttribute(QLatin1String(name)))
            return fallback;
        bool ok = false;
        const double v = m_a.value(QLatin1String(name)).toDouble(&ok);
        if (!ok && m_error.isEmpty())
            m_error = QStringLiteral("Ungültige Zahl im Attribut %1").arg(QLatin1String(name));
        return ok ? v : fallback;
    }
    bool boolean(const char* name, bool fallback = false) const
    {
        if (!m_a.hasAttribute(QLatin1String(name)))
            return fallback;
        const auto v = m_a.value(QLatin1String(name));
        return v == QLatin1String("1") || v == QLatin1String("true");
    }
    QColor color(const char* name, const QColor& fallback = {}) const
    {
        const QString t = text(name);
        return t.isEmpty() ? fallback : QColor(t);
    }
    QStringList list(const char* name) const { return text(name).split(u';', Qt::SkipEmptyParts); }

private:
    const QXmlStreamAttributes m_a;
    QString& m_error;
};

void readObject(QXmlStreamReader& xml, ObjectType type, ReportBand& band, QString& error)
{
    ReportObject o;
    o.type = type;
    const Attributes a(xml.attributes(), error);
    o.name = a.text("name");
    o.left = a.real("left");
    o.top = a.real("top");
    o.width = a.real("width");
    o.height = a.real("height");
    o.visible = a.boolean("visible", true);
    o.font.family = a.text("font", o.font.family);
    o.font.size = a.real("size", o.font.size);
    o.font.bold = a.boolean("bold");
    o.font.italic = a.boolean("italic");
    o.font.underline = a.boolean("underline");
    o.alignment = AlignmentFromNames(a.text("align"), a.text("valign"));
    o.wordWrap = a.boolean("wrap", true);
    o.stretch = a.boolean("stretch");
    o.format = a.text("format");
    o.color = a.color("color", Qt::black);
    o.fill = a.color("fill");
    SetFrameSides(o.frame, a.text("frame"));
    o.frame.width = a.real("frameWidth", 1);
    o.frame.color = a.color("frameColor", Qt::black);
    o.source = a.text("source");
    o.keepAspect = a.boolean("keepAspect", true);
    o.lineWidth = a.real("lineWidth", 1);
    o.expression = a.text("expression");
    o.symbology = a.text("symbology", o.symbology);
    o.chartKind = a.text("kind", o.chartKind);
    o.dataset = a.text("dataset");
    o.categoryExpression = a.text("category");
    o.valueExpression = a.text("value");
    o.title = a.text("title");
    if (type == ObjectType::Text)
        o.text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    else
        xml.skipCurrentElement();
    band.objects.push_back(std::move(o));
}

void readBand(QXmlStreamReader& xml, ReportPage& page, QString& error)
{
    ReportBand band;
    const Attributes a(xml.attributes(), error);
    const auto type = BandTypeFromName(a.text("type"));
    if (!type) {
        error = QStringLiteral("Unbekannter Bandtyp \"%1\"").arg(a.text("type"));
        return;
    }
    band.type = *type;
    band.name = a.text("name");
    band.height = a.real("height");
    band.stretch = a.boolean("stretch");
    band.startNewPage = a.boolean("startNewPage");
    band.printIfEmpty = a.boolean("printIfEmpty");
    band.reprintOnNewPage = a.boolean("reprintOnNewPage");
    band.visible = a.boolean("visible", true);
    band.dataset = a.text("dataset");
    band.master = a.text("master");
    band.masterFields = a.list("masterFields");
    band.detailFields = a.list("detailFields");
    band.condition = a.text("condition");
    band.parent = a.text("parent");
    band.beforePrint = a.text("beforePrint");
    while (error.isEmpty() && xml.readNextStartElement()) {
        bool known = false;
        for (const NamedObject& o : ObjectTags) {
            if (xml.name() == QLatin1String(o.tag)) {
                readObject(xml, o.type, band, error);
                known = true;
                break;
            }
        }
        if (!known) {
            error = QStringLiteral("Unbekanntes Objekt <%1>").arg(xml.name().toString());
            return;
        }
    }
    page.bands.push_back(std::move(band));
}

void readPage(QXmlStreamReader& xml, ReportDefinition& def, QString& error)
{
    ReportPage page;
    const Attributes a(xml.attributes(), error);
    page.name = a.text("name");
    page.paperSize = QSizeF(a.real("width", 210), a.real("height", 297));
    page.landscape = a.text("orientation") == QLatin1String("landscape");
    page.margins = QMarginsF(a.real("marginLeft", 10), a.real("marginTop", 10), a.real("marginRight", 10),
                             a.real("marginBottom", 10));
    while (error.isEmpty() && xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("band")) {
            readBand(xml, page, error);
        } else {
            error = QStringLiteral("Unbekanntes Element <%1>").arg(xml.name().toString());
            return;
        }
    }
    def.pages.push_back(std::move(page));
}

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
    if (!o.visible)
        xml.writeAttribute(QStringLiteral("visible"), flag(false));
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
    if (o.fill.isValid())
        xml.writeAttribute(QStringLiteral("fill"), o.fill.name());
    if (o.frame.any()) {
        xml.writeAttribute(QStringLiteral("frame"), FrameSidesText(o.frame));
        if (o.frame.width != 1)
            xml.writeAttribute(QStringLiteral("frameWidth"), numberText(o.frame.width));
        if (o.frame.color != QColor(Qt::black))
            xml.writeAttribute(QStringLiteral("frameColor"), o.frame.color.name());
    }
    if (o.type == ObjectType::Text)
        xml.writeCharacters(o.text);
    xml.writeEndElement();
}

void writeBand(QXmlStreamWriter& xml, const ReportBand& b)
{
    xml.writeStartElement(QStringLiteral("band"));
    xml.writeAttribute(QStringLiteral("type"), BandTypeName(b.type));
    xml.writeAttribute(QStringLiteral("name"), b.name);
    xml.writeAttribute(QStringLiteral("height"), numberText(b.height));
    const std::pair<const char*, bool> flags[] = {{"stretch", b.stretch},
                                                  {"startNewPage", b.startNewPage},
                                                  {"printIfEmpty", b.printIfEmpty},
                                                  {"reprintOnNewPage", b.reprintOnNewPage}};
    for (const auto& [name, on] : flags)
        if (on)
            xml.writeAttribute(QLatin1String(name), flag(true));
    if (!b.visible)
        xml.writeAttribute(QStringLiteral("visible"), flag(false));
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

QString BandTypeName(BandType type)
{
    for (const NamedBand& b : BandNames)
        if (b.type == type)
            return QLatin1String(b.name);
    return {};
}

std::optional<BandType> BandTypeFromName(const QString& name)
{
    for (const NamedBand& b : BandNames)
        if (name == QLatin1String(b.name))
            return b.type;
    return std::nullopt;
}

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

Qt::Alignment AlignmentFromNames(const QString& h, const QString& v)
{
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

void SetFrameSides(ReportFrame& frame, const QString& sides)
{
    frame.left = sides.contains(u'l');
    frame.top = sides.contains(u't');
    frame.right = sides.contains(u'r');
    frame.bottom = sides.contains(u'b');
}

ReportObject* ReportBand::findObject(const QString& objectName)
{
    for (ReportObject& o : objects)
        if (o.name == objectName)
            return &o;
    return nullptr;
}

const ReportObject* ReportBand::findObject(const QString& objectName) const
{
    return const_cast<ReportBand*>(this)->findObject(objectName);
}

ReportBand* ReportPage::findBand(const QString& bandName)
{
    for (ReportBand& b : bands)
        if (b.name == bandName)
            return &b;
    return nullptr;
}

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

std::optional<ReportDefinition> ParseReportDefinition(const QString& text, QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<ReportDefinition> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (text.trimmed().isEmpty())
        return fail(QStringLiteral("Die Reportdefinition ist leer."));
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement())
        return fail(QStringLiteral("Die Reportdefinition ist kein XML-Dokument."));
    if (xml.name() != RootTag)
        return fail(QStringLiteral("Die Reportdefinition liegt in einem fremden Format vor (<%1>).")
                        .arg(xml.name().toString()));
    bool ok = false;
    const int version = xml.attributes().value(QLatin1String("version")).toInt(&ok);
    if (!ok || version < 1)
        return fail(QStringLiteral("Die Reportdefinition nennt keine gültige Version."));
    if (version > ReportDefinition::FormatVersion)
        return fail(QStringLiteral("Die Reportdefinition hat die Version %1; dieses Programm liest Version %2.")
                        .arg(version)
                        .arg(ReportDefinition::FormatVersion));

    ReportDefinition def;
    QString why;
    def.name = xml.attributes().value(QLatin1String("name")).toString();
    def.description = xml.attributes().value(QLatin1String("description")).toString();
    while (why.isEmpty() && xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("variables")) {
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("variable")) {
                    why = QStringLiteral("Unbekanntes Element <%1>").arg(xml.name().toString());
                    break;
                }
                def.variables.push_back({xml.attributes().value(QLatin1String("name")).toString(),
                                         xml.attributes().value(QLatin1String("expression")).toString()});
                xml.skipCurrentElement();
            }
        } else if (xml.name() == QLatin1String("script")) {
            def.script = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        } else if (xml.name() == QLatin1String("page")) {
            readPage(xml, def, why);
        } else {
            why = QStringLiteral("Unbekanntes Element <%1>").arg(xml.name().toString());
        }
    }
    if (why.isEmpty() && xml.hasError())
        why = QStringLiteral("Fehler im XML (Zeile %1): %2").arg(xml.lineNumber()).arg(xml.errorString());
    if (!why.isEmpty())
        return fail(QStringLiteral("Die Reportdefinition ist fehlerhaft: ") + why);
    if (def.pages.empty())
        return fail(QStringLiteral("Die Reportdefinition enthält keine Seite."));
    if (const QString fault = ReportDefinitionFault(def); !fault.isEmpty())
        return fail(QStringLiteral("Die Reportdefinition ist fehlerhaft: ") + fault);
    return def;
}

QString WriteReportDefinition(const ReportDefinition& def)
{
    QString out;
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
            xml.writeEmptyElement(QStringLiteral("variable"));
            xml.writeAttribute(QStringLiteral("name"), v.name);
            xml.writeAttribute(QStringLiteral("expression"), v.expression);
        }
        xml.writeEndElement();
    }
    if (!def.script.isEmpty()) {
        xml.writeStartElement(QStringLiteral("script"));
        xml.writeCDATA(def.script);
        xml.writeEndElement();
    }
    for (const ReportPage& p : def.pages) {
        xml.writeStartElement(QStringLiteral("page"));
        xml.writeAttribute(QStringLiteral("name"), p.name);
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
