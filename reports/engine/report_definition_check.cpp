/*
 * Judges a report definition against the limits of its header and returns the first fault as a
 * German sentence, or an empty string when there is none. ReportDefinitionFault compares the
 * totals first, then lets bandsFault walk pages, bands and objects, and asks ChildBandFault last,
 * because its lookup by name needs names already known to be unique. ReportDefinitionReadBounds
 * derives the limits for reading the XML from the same constants. Nothing here keeps state or
 * changes the definition.
 */
#include "reports/engine/report_definition_check.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool within(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

QString germanNumber(double value)
{
    // Whole values get no decimals and others one: 210 becomes "210" and 210.5 becomes "210,5".
    return QLocale(QLocale::German).toString(value, 'f', value == std::floor(value) ? 0 : 1);
}

QString pageCaption(const ReportPage& page, size_t index)
{
    return page.name.isEmpty() ? QString::number(index + 1) : page.name;
}

QString pageFault(const ReportPage& page, const QString& caption)
{
    const QSizeF paper = page.paperSize;
    if (!within(paper.width(), ReportPageMinMm, ReportPageMaxMm) ||
        !within(paper.height(), ReportPageMinMm, ReportPageMaxMm))
        return QStringLiteral("Die Seite \"%1\" ist %2 × %3 mm groß; eine Seite misst je Seite %4 bis %5 mm.")
            .arg(caption, germanNumber(paper.width()), germanNumber(paper.height()), germanNumber(ReportPageMinMm),
                 germanNumber(ReportPageMaxMm));
    // Margins are measured against pageSizeMm(), once the paper itself is known to be in range.
    // Each must be zero or more on its own, since -50 and 200 on a width of 210 would pass by
    // their sum alone. The sums must stay below the side: 105 and 105 on 210 leave nothing and are
    // refused.
    const QMarginsF m = page.margins;
    const QSizeF size = page.pageSizeMm();
    const bool marginsFit = within(m.left(), 0, size.width()) && within(m.right(), 0, size.width()) &&
                            within(m.top(), 0, size.height()) && within(m.bottom(), 0, size.height()) &&
                            m.left() + m.right() < size.width() && m.top() + m.bottom() < size.height();
    if (!marginsFit)
        return QStringLiteral("Die Ränder der Seite \"%1\" lassen keinen Platz für ihren Inhalt.").arg(caption);
    return {};
}

QString objectFault(const ReportObject& o, const ReportBand& band, QSizeF page)
{
    // A line runs from its corner by its width and height, either way.
    const bool line = o.type == ObjectType::Line;
    // The page size arrives in units here, not in millimetres. Each value is bounded alone: on a
    // page 800 units wide, left may run from -800 to 800 and the width from 0 to 800, so a box may
    // still overhang the edge.
    const bool onPage = within(o.left, -page.width(), page.width()) && within(o.top, -page.height(), page.height()) &&
                        within(o.width, line ? -page.width() : 0, page.width()) &&
                        within(o.height, line ? -page.height() : 0, page.height());
    if (!onPage)
        return QStringLiteral("Das Objekt \"%1\" im Band \"%2\" ist größer als die Seite oder liegt außerhalb von ihr.")
            .arg(o.name, band.name);
    // The range test lets 0 through, so zero is refused separately: a font needs a point size
    // above zero. The size is checked for objects of each type, with text or without.
    if (!within(o.font.size, 0, ReportFontMaxPoints) || o.font.size <= 0)
        return QStringLiteral("Das Objekt \"%1\" im Band \"%2\" hat die Schriftgröße %3; erlaubt sind bis %4 Punkt.")
            .arg(o.name, band.name, germanNumber(o.font.size), germanNumber(ReportFontMaxPoints));
    if (!within(o.lineWidth, 0, ReportLineMaxWidth) || !within(o.frame.width, 0, ReportLineMaxWidth))
        return QStringLiteral("Das Objekt \"%1\" im Band \"%2\" hat Linien breiter als %3 Einheiten.")
            .arg(o.name, band.name, germanNumber(ReportLineMaxWidth));
    return {};
}

// The names, counts and sizes; the child bands are asked once every name is known to be unique.
QString bandsFault(const ReportDefinition& def)
{
    // One set serves the whole definition, so a name may not return on another page either.
    QSet<QString> names;
    for (size_t p = 0; p < def.pages.size(); ++p) {
        const ReportPage& page = def.pages[p];
        const QString caption = pageCaption(page, p);
        if (QString fault = pageFault(page, caption); !fault.isEmpty())
            return fault;
        const QSizeF units = page.pageSizeMm() * UnitsPerMm;
        for (size_t b = 0; b < page.bands.size(); ++b) {
            const ReportBand& band = page.bands[b];
            if (band.name.trimmed().isEmpty())
                return QStringLiteral("Das %1. Band der Seite \"%2\" hat keinen Namen.").arg(b + 1).arg(caption);
            // Case is ignored, so "Detail" and "detail" clash. Blanks around a name still count;
            // trimming serves only the test for an empty one.
            const QString key = band.name.toLower();
            if (names.contains(key))
                return QStringLiteral("Der Bandname \"%1\" kommt mehrfach vor.").arg(band.name);
            names.insert(key);
            if (!within(band.height, 0, units.height()))
                return QStringLiteral("Das Band \"%1\" ist höher als seine Seite.").arg(band.name);
            for (const ReportObject& o : band.objects)
                if (QString fault = objectFault(o, band, units); !fault.isEmpty())
                    return fault;
        }
    }
    return {};
}

} // namespace

ReadBounds ReportDefinitionReadBounds()
{
    ReadBounds bounds;
    bounds.bytes = ReportDefinitionMaxBytes;
    bounds.depth = 8; // a report, page, band, object and a little more
    // The counts of the definition refuse first: they name what there was too much of.
    bounds.elements = ReportObjectLimit + ReportBandLimit + ReportVariableLimit + ReportDefinitionPageLimit + 64;
    // 213,248 in all. An object, the element with the most attributes, is read for 31 of them.
    bounds.attributes = bounds.elements * 32;
    bounds.textLength = 2 * qint64{ReportScriptLengthLimit};
    return bounds;
}

QString ReportDefinitionFault(const ReportDefinition& def)
{
    // The totals come first because they bound the work of the walks below. The parser counts
    // while it reads, but a definition that was built in another way has not been counted before.
    size_t bands = 0;
    size_t objects = 0;
    for (const ReportPage& page : def.pages) {
        bands += page.bands.size();
        for (const ReportBand& band : page.bands)
            objects += band.objects.size();
    }
    const QLocale german(QLocale::German);
    if (bands > static_cast<size_t>(ReportBandLimit))
        return QStringLiteral("Der Report hat %1 Bänder; erlaubt sind höchstens %2.")
            .arg(german.toString(static_cast<qulonglong>(bands)), german.toString(ReportBandLimit));
    if (objects > static_cast<size_t>(ReportObjectLimit))
        return QStringLiteral("Der Report hat %1 Objekte; erlaubt sind höchstens %2.")
            .arg(german.toString(static_cast<qulonglong>(objects)), german.toString(ReportObjectLimit));
    if (def.variables.size() > static_cast<size_t>(ReportVariableLimit))
        return QStringLiteral("Der Report hat %1 Variablen; erlaubt sind höchstens %2.")
            .arg(german.toString(static_cast<qulonglong>(def.variables.size())), german.toString(ReportVariableLimit));
    if (def.pages.size() > static_cast<size_t>(ReportDefinitionPageLimit))
        return QStringLiteral("Der Report hat %1 Seiten; erlaubt sind höchstens %2.")
            .arg(german.toString(static_cast<qulonglong>(def.pages.size())),
                 german.toString(ReportDefinitionPageLimit));
    if (def.script.size() > ReportScriptLengthLimit)
        return QStringLiteral("Das Skript des Reports hat %1 Zeichen; erlaubt sind höchstens %2.")
            .arg(german.toString(static_cast<qlonglong>(def.script.size())), german.toString(ReportScriptLengthLimit));
    if (QString fault = bandsFault(def); !fault.isEmpty())
        return fault;
    // Runs after the whole walk because a parent may stand further down its page than the child
    // that names it.
    for (const ReportPage& page : def.pages)
        for (const ReportBand& band : page.bands)
            if (band.type == BandType::Child)
                if (QString fault = ChildBandFault(page, band); !fault.isEmpty())
                    return fault;
    return {};
}

QString ChildBandFault(const ReportPage& page, const ReportBand& child)
{
    // Compares names exactly, with case, and looks on this page only. As names are unique by now,
    // the first hit is the only one.
    auto onPage = [&page](const QString& name) -> const ReportBand* {
        for (const ReportBand& b : page.bands)
            if (b.name == name)
                return &b;
        return nullptr;
    };
    std::vector<const ReportBand*> chain{&child};
    for (const ReportBand* band = &child;;) {
        if (band->parent.isEmpty())
            return QStringLiteral("Das Kindband \"%1\" nennt kein Band, nach dem es gedruckt wird.").arg(band->name);
        const ReportBand* parent = onPage(band->parent);
        if (!parent)
            return QStringLiteral("Das Kindband \"%1\" soll nach dem Band \"%2\" gedruckt werden, das es auf seiner "
                                  "Seite nicht gibt.")
                .arg(band->name, band->parent);
        // Catches a band that names itself and loops further up. With A after B, B after C and C
        // after B, the walk from A meets B a second time and reports B, where the loop closes.
        // Without this test a short loop would be reported as nested too deeply.
        if (std::find(chain.begin(), chain.end(), parent) != chain.end())
            return QStringLiteral("Das Kindband \"%1\" würde über seine Elternbänder nach sich selbst gedruckt.")
                .arg(parent->name);
        if (parent->type != BandType::Child)
            return {};
        // The chain counts the starting child too. Sixteen child bands above one another pass if
        // the topmost follows a band of another type; a seventeenth is refused here. The limit
        // also ends the walk through a very long loop.
        if (chain.size() >= static_cast<size_t>(ReportChildDepthLimit))
            return QStringLiteral("Die Kindbänder über \"%1\" sind mehr als %2 Stufen tief verschachtelt.")
                .arg(child.name)
                .arg(ReportChildDepthLimit);
        chain.push_back(parent);
        band = parent;
    }
}
