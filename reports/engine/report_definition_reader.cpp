// ParseReportDefinition: the definition is built token by token as the bounded reader hands the
// tokens over, and what it holds is counted as it grows, so that a definition past a bound is
// refused before it costs more than the bound.
#include <QLocale>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <new>
#include <utility>
#include <vector>

#include "data/core/bounded_reader.h"
#include "reports/engine/report_definition.h"
#include "reports/engine/report_definition_check.h"

namespace {

const QLatin1String DefinitionRoot("MovantaReport");
// Opens the message of faults in the content, including those ReportDefinitionFault finds. A wrong
// root or version has a sentence of its own without it.
const QString DefinitionBroken = QStringLiteral("Die Reportdefinition ist fehlerhaft: ");

// A definition that is no complete one of the format: the whole message.
struct DefinitionFault {
    QString message;
};

// Reads the attributes of one element with defaults and notes malformed numbers.
class DefinitionAttributes {
public:
    // Keeps a reference only, so the attributes must outlive this object. The callers pass
    // xml.attributes() straight into a function, which keeps a temporary alive until that function
    // returns.
    explicit DefinitionAttributes(const QXmlStreamAttributes& attributes) : m_a(attributes) {}

    QString text(const char* name, const QString& fallback = {}) const
    {
        // The fallback stands in for a missing attribute, not for an empty one: font="" gives an
        // empty family, not the default.
        return m_a.hasAttribute(QLatin1String(name)) ? m_a.value(QLatin1String(name)).toString() : fallback;
    }
    double real(const char* name, double fallback = 0) const
    {
        if (!m_a.hasAttribute(QLatin1String(name)))
            return fallback;
        bool ok = false;
        // Reads the number with a decimal point whatever the user's language: "12.5" is taken,
        // while "12,5" and an empty value throw. "nan" and "inf" come through as numbers and are
        // refused later by the range checks of ReportDefinitionFault.
        const double v = m_a.value(QLatin1String(name)).toDouble(&ok);
        if (!ok)
            throw DefinitionFault{DefinitionBroken +
                                  QStringLiteral("Ungültige Zahl im Attribut %1").arg(QLatin1String(name))};
        return v;
    }
    bool boolean(const char* name, bool fallback = false) const
    {
        if (!m_a.hasAttribute(QLatin1String(name)))
            return fallback;
        const auto v = m_a.value(QLatin1String(name));
        // Any other value present counts as false, even where the fallback is true: visible="yes"
        // hides the object, and visible="TRUE" does too.
        return v == QLatin1String("1") || v == QLatin1String("true");
    }
    QColor color(const char* name, const QColor& fallback = {}) const
    {
        const QString t = text(name);
        // An empty value counts as missing here, unlike in text(). A name QColor does not know
        // gives an invalid colour rather than a fault.
        return t.isEmpty() ? fallback : QColor(t);
    }
    // Empty entries are dropped, so "A;;B" gives two names, A and B.
    QStringList list(const char* name) const { return text(name).split(u';', Qt::SkipEmptyParts); }

private:
    const QXmlStreamAttributes& m_a;
};

ReportObject definitionObject(const QXmlStreamAttributes& attributes, ObjectType type)
{
    // The fresh object supplies the defaults for font, symbology and chart kind, which are passed
    // below as fallbacks. The attributes are read alike for each object type, and unknown ones are
    // passed over without a fault.
    ReportObject o;
    o.type = type;
    const DefinitionAttributes a(attributes);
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
    return o;
}

ReportBand definitionBand(const QXmlStreamAttributes& attributes)
{
    ReportBand band;
    const DefinitionAttributes a(attributes);
    const auto type = BandTypeFromName(a.text("type"));
    // The type is the one attribute a band cannot do without. A missing name is noticed only by
    // bandsFault, and a parent that does not exist only by ChildBandFault, when all bands are
    // there to look among.
    if (!type)
        throw DefinitionFault{DefinitionBroken + QStringLiteral("Unbekannter Bandtyp \"%1\"").arg(a.text("type"))};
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
    return band;
}

ReportPage definitionPage(const QXmlStreamAttributes& attributes)
{
    ReportPage page;
    const DefinitionAttributes a(attributes);
    page.name = a.text("name");
    // A page without measures is A4 upright, 210 × 297 mm, with margins of 10 mm. The paper size
    // is kept as written, and landscape goes into its own flag; any orientation but "landscape"
    // leaves that flag unset.
    page.paperSize = QSizeF(a.real("width", 210), a.real("height", 297));
    page.landscape = a.text("orientation") == QLatin1String("landscape");
    page.margins = QMarginsF(a.real("marginLeft", 10), a.real("marginTop", 10), a.real("marginRight", 10),
                             a.real("marginBottom", 10));
    return page;
}

// The definition as far as it was read, and where the reading stands in it.
class DefinitionBuilder {
public:
    explicit DefinitionBuilder(QString what) : m_what(std::move(what)) {}

    void take(const QXmlStreamReader& xml)
    {
        // Called for each token in document order. Comments, processing instructions and the
        // document's start and end fall to the default and change nothing.
        switch (xml.tokenType()) {
        case QXmlStreamReader::StartElement:
            start(xml);
            break;
        case QXmlStreamReader::EndElement:
            // Relies on start() having pushed exactly one entry for each element it accepted. A
            // start() that throws ends the reading, so no end tag follows it.
            m_open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            characters(xml);
            break;
        default:
            break;
        }
    }

    ReportDefinition definition;

private:
    // What the element being read is part of; its children are read by it.
    enum class Part { Report, Variables, Ignored, Script, Page, Band, Text };

    void start(const QXmlStreamReader& xml)
    {
        const QStringView name = xml.name();
        // An empty stack means that this is the document element. Its name and version are checked
        // before anything inside it is looked at.
        if (m_open.empty()) {
            root(xml);
            m_open.push_back(Part::Report);
            return;
        }
        switch (m_open.back()) {
        case Part::Report:
            if (name == QLatin1String("variables")) {
                m_open.push_back(Part::Variables);
            } else if (name == QLatin1String("script")) {
                m_open.push_back(Part::Script);
            } else if (name == QLatin1String("page")) {
                // Counted before the page is built, so that the one too many costs nothing.
                count(definition.pages.size(), ReportDefinitionPageLimit, QStringLiteral("Seiten"), xml);
                definition.pages.push_back(definitionPage(xml.attributes()));
                m_open.push_back(Part::Page);
            } else {
                unknown(QStringLiteral("Element"), name);
            }
            break;
        case Part::Variables:
            if (name != QLatin1String("variable"))
                unknown(QStringLiteral("Element"), name);
            count(definition.variables.size(), ReportVariableLimit, QStringLiteral("Variablen"), xml);
            // A missing attribute becomes an empty string here; neither name nor expression is
            // required.
            definition.variables.push_back({xml.attributes().value(QLatin1String("name")).toString(),
                                            xml.attributes().value(QLatin1String("expression")).toString()});
            m_open.push_back(Part::Ignored);
            break;
        case Part::Page:
            if (name != QLatin1String("band"))
                unknown(QStringLiteral("Element"), name);
            // The count spans all pages, so the size of one page's list would not do. The old
            // value is passed on: with 499 held the 500th band is taken, with 500 held the next is
            // refused.
            count(m_bands++, ReportBandLimit, QStringLiteral("Bänder"), xml);
            definition.pages.back().bands.push_back(definitionBand(xml.attributes()));
            m_open.push_back(Part::Band);
            break;
        case Part::Band: {
            const std::optional<ObjectType> type = ObjectTypeFromTag(name);
            // unknown() throws, so the type is known to be set when it is used below.
            if (!type)
                unknown(QStringLiteral("Objekt"), name);
            count(m_objects++, ReportObjectLimit, QStringLiteral("Objekte"), xml);
            // Both back() calls have an element to return, because Part::Band is pushed only after
            // a page and a band were added.
            definition.pages.back().bands.back().objects.push_back(definitionObject(xml.attributes(), *type));
            // Only a text object collects the characters inside its element. What stands inside
            // other objects is skipped, child elements included.
            m_open.push_back(*type == ObjectType::Text ? Part::Text : Part::Ignored);
            break;
        }
        case Part::Script:
        case Part::Text:
            // An element within a text or script would split its words, so it is refused and not
            // skipped. Markup in a script has to be escaped.
            throw DefinitionFault{
                DefinitionBroken +
                QStringLiteral("Element <%1> in einem Text (Zeile %2)").arg(name.toString()).arg(xml.lineNumber())};
        case Part::Ignored:
            // Pushed even though nothing is read, so that the end tag of the nested element
            // removes its own entry and not that of the object around it.
            m_open.push_back(Part::Ignored);
            break;
        }
    }

    void root(const QXmlStreamReader& xml)
    {
        if (xml.name() != DefinitionRoot)
            throw DefinitionFault{QStringLiteral("Die Reportdefinition liegt in einem fremden Format vor (<%1>).")
                                      .arg(xml.name().toString())};
        bool ok = false;
        // A missing version and one such as "1.5" both fail the conversion and are refused.
        // Versions from 1 up to FormatVersion are read by the same code.
        const int version = xml.attributes().value(QLatin1String("version")).toInt(&ok);
        if (!ok || version < 1)
            throw DefinitionFault{QStringLiteral("Die Reportdefinition nennt keine gültige Version.")};
        if (version > ReportDefinition::FormatVersion)
            throw DefinitionFault{
                QStringLiteral("Die Reportdefinition hat die Version %1; dieses Programm liest Version %2.")
                    .arg(version)
                    .arg(ReportDefinition::FormatVersion)};
        definition.name = xml.attributes().value(QLatin1String("name")).toString();
        definition.description = xml.attributes().value(QLatin1String("description")).toString();
    }

    void characters(const QXmlStreamReader& xml)
    {
        // Characters can arrive outside the document element, and back() must not be called on an
        // empty stack.
        if (m_open.empty())
            return;
        if (m_open.back() == Part::Text) {
            // Appended, not assigned, because one text can come in several tokens. Characters in
            // other parts, such as the line breaks between bands, are dropped.
            definition.pages.back().bands.back().objects.back().text += xml.text();
        } else if (m_open.back() == Part::Script) {
            // Tested before appending, so the script never grows past the limit; exactly 1,000,000
            // characters still pass. Several script elements are joined and share this limit.
            if (definition.script.size() + xml.text().size() > ReportScriptLengthLimit)
                throw InputRefused(m_what,
                                   QStringLiteral("ein Skript von mehr als %1 Zeichen")
                                       .arg(QLocale(QLocale::German).toString(ReportScriptLengthLimit)),
                                   xml.lineNumber(), xml.columnNumber());
            definition.script += xml.text();
        }
    }

    // Refuses one more when `held` are there already.
    void count(qint64 held, int limit, const QString& what, const QXmlStreamReader& xml) const
    {
        // Throws InputRefused with line and column, not DefinitionFault, as the input is too large
        // rather than malformed.
        if (held >= limit)
            throw InputRefused(m_what,
                               QStringLiteral("mehr als %1 %2").arg(QLocale(QLocale::German).toString(limit), what),
                               xml.lineNumber(), xml.columnNumber());
    }

    [[noreturn]] static void unknown(const QString& kind, QStringView name)
    {
        throw DefinitionFault{DefinitionBroken + QStringLiteral("Unbekanntes %1 <%2>").arg(kind, name.toString())};
    }

    QString m_what;
    // One entry for each open element, the innermost last. Within the text of an object it holds
    // Report, Page, Band, Text.
    std::vector<Part> m_open;
    qint64 m_bands = 0;
    qint64 m_objects = 0;
};

} // namespace

std::optional<ReportDefinition> ParseReportDefinition(const QString& text, QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<ReportDefinition> {
        // The caller may pass null when the reason does not matter. On success the string is left
        // as it was.
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (text.trimmed().isEmpty())
        return fail(QStringLiteral("Die Reportdefinition ist leer."));
    try {
        DefinitionBuilder builder(QStringLiteral("Die Reportdefinition"));
        ReadBoundedXml(text, QStringLiteral("Die Reportdefinition"), ReportDefinitionReadBounds(),
                       [&builder](const QXmlStreamReader& xml) { builder.take(xml); });
        ReportDefinition& def = builder.definition;
        // Asked here because ReportDefinitionFault finds nothing wrong with a definition that has
        // no pages.
        if (def.pages.empty())
            return fail(QStringLiteral("Die Reportdefinition enthält keine Seite."));
        if (const QString fault = ReportDefinitionFault(def); !fault.isEmpty())
            return fail(DefinitionBroken + fault);
        // def is a reference, so without the move the whole definition would be copied into the
        // result.
        return std::move(def);
    } catch (const DefinitionFault& fault) {
        return fail(fault.message);
    } catch (const InputRefused& refused) {
        return fail(refused.message());
    } catch (const std::bad_alloc&) {
        // The builder has been destroyed by now and its memory returned. Other exceptions than the
        // three caught here pass on to the caller.
        return fail(QStringLiteral("Für die Reportdefinition war nicht genug Speicher frei."));
    }
}
