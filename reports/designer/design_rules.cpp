/*
 * Holds the rules the designer follows when it creates bands and objects: their captions, default
 * sizes, valid and unique names, and where they go. Most of it is free functions that only read
 * the page or definition passed in; DesignNames alone keeps state, namely the names in use and the
 * last number per prefix. For placing a band, bandRank() gives the coarse order on the page, and
 * BandInsertPosition() refines it with the master and anchor bands. Bands are recognised by
 * address there, so an anchor must point into the very page that is passed.
 */
#include "reports/designer/design_rules.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "reports/engine/report_definition_check.h"

namespace {

// Top to bottom: title, page header, column header, the data bands, summary, page footer.
int bandRank(BandType type)
{
    switch (type) {
    case BandType::ReportTitle:
        return 0;
    case BandType::PageHeader:
        return 1;
    case BandType::ColumnHeader:
        return 2;
    case BandType::ReportSummary:
        return 4;
    case BandType::PageFooter:
        return 5;
    // Master, detail, group and child bands share one rank, because their order among themselves
    // depends on which band belongs to which.
    default:
        return 3;
    }
}

// Gives the index behind the last band of this or a lower rank, or 0 when there is none. For
// title, master data and page footer, rank 1 gives 1 and rank 3 gives 2.
size_t endOfRank(const ReportPage& page, int rank)
{
    size_t position = 0;
    for (size_t i = 0; i < page.bands.size(); ++i)
        if (bandRank(page.bands[i].type) <= rank)
            position = i + 1;
    return position;
}

// Compares addresses, not names. The page's band count as the answer means that the band is not in
// this page.
size_t indexOf(const ReportPage& page, const ReportBand* band)
{
    for (size_t i = 0; i < page.bands.size(); ++i)
        if (&page.bands[i] == band)
            return i;
    return page.bands.size();
}

// The master band a detail or footer belongs to: the anchor itself, the master above the anchor,
// or the last master of the page.
std::optional<size_t> masterFor(const ReportPage& page, const ReportBand* anchor)
{
    size_t from = page.bands.size();
    // Adding 1 includes the anchor itself in the upward search. A group header is left out because
    // it stands above its master, so searching upwards from it would find the master of the group
    // before.
    if (anchor && bandRank(anchor->type) == 3 && anchor->type != BandType::GroupHeader)
        from = indexOf(page, anchor) + 1;
    for (size_t i = std::min(from, page.bands.size()); i-- > 0;)
        if (page.bands[i].type == BandType::MasterData)
            return i;
    return std::nullopt;
}

} // namespace

QString ObjectNamePrefix(ObjectType type)
{
    switch (type) {
    case ObjectType::Text:
        return QStringLiteral("Memo");
    case ObjectType::Picture:
        return QStringLiteral("Picture");
    case ObjectType::Line:
        return QStringLiteral("Line");
    case ObjectType::Rectangle:
        return QStringLiteral("Shape");
    case ObjectType::CheckBox:
        return QStringLiteral("CheckBox");
    case ObjectType::Barcode:
        return QStringLiteral("Barcode");
    case ObjectType::Chart:
        return QStringLiteral("Chart");
    }
    return QStringLiteral("Object");
}

QString ObjectTypeCaption(ObjectType type)
{
    switch (type) {
    case ObjectType::Text:
        return QStringLiteral("Text");
    case ObjectType::Picture:
        return QStringLiteral("Bild");
    case ObjectType::Line:
        return QStringLiteral("Linie");
    case ObjectType::Rectangle:
        return QStringLiteral("Rechteck");
    case ObjectType::CheckBox:
        return QStringLiteral("Kontrollkästchen");
    case ObjectType::Barcode:
        return QStringLiteral("Barcode");
    case ObjectType::Chart:
        return QStringLiteral("Diagramm");
    }
    return {};
}

QString BandTypeCaption(BandType type)
{
    switch (type) {
    case BandType::ReportTitle:
        return QStringLiteral("Berichtskopf");
    case BandType::PageHeader:
        return QStringLiteral("Seitenkopf");
    case BandType::ColumnHeader:
        return QStringLiteral("Spaltenkopf");
    case BandType::MasterData:
        return QStringLiteral("Hauptdaten");
    case BandType::DetailData:
        return QStringLiteral("Detaildaten");
    case BandType::GroupHeader:
        return QStringLiteral("Gruppenkopf");
    case BandType::GroupFooter:
        return QStringLiteral("Gruppenfuß");
    case BandType::Child:
        return QStringLiteral("Unterband");
    case BandType::ReportSummary:
        return QStringLiteral("Berichtsfuß");
    case BandType::PageFooter:
        return QStringLiteral("Seitenfuß");
    }
    return {};
}

// Sizes are in report units, 96 per inch, so a picture starts as one square inch. The zero height
// of a line is intended and still makes a valid QSizeF.
QSizeF DefaultObjectSize(ObjectType type)
{
    switch (type) {
    case ObjectType::Text:
        return {120, 20};
    case ObjectType::Picture:
        return {96, 96};
    case ObjectType::Line:
        return {192, 0};
    case ObjectType::Rectangle:
        return {96, 48};
    case ObjectType::CheckBox:
        return {16, 16};
    case ObjectType::Barcode:
        return {192, 48};
    case ObjectType::Chart:
        return {384, 240};
    }
    return {96, 24};
}

double DefaultBandHeight(BandType type)
{
    switch (type) {
    case BandType::ReportTitle:
        return 48;
    case BandType::ReportSummary:
        return 32;
    case BandType::DetailData:
    case BandType::Child:
        return 20;
    default:
        return 24;
    }
}

bool IsValidDesignName(const QString& name)
{
    // One ASCII letter or underscore, then up to 99 letters, digits or underscores; an empty name
    // fails. The expression is static so that it is compiled only once.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,99}$"));
    return re.match(name).hasMatch();
}

// Bands and objects share one set of names across all pages, compared without regard to case. Page
// names do not take part.
bool DesignNameUsed(const ReportDefinition& definition, const QString& name)
{
    for (const ReportPage& page : definition.pages) {
        for (const ReportBand& band : page.bands) {
            if (band.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
            for (const ReportObject& object : band.objects)
                if (object.name.compare(name, Qt::CaseInsensitive) == 0)
                    return true;
        }
    }
    return false;
}

QString UniqueDesignName(const ReportDefinition& definition, const QString& prefix)
{
    // Counts from 1 on each call and so fills gaps: with Memo1 and Memo3 in use it gives Memo2.
    // The name is not reserved, so it has to be in the definition before the next call.
    return DesignNames(definition).take(prefix);
}

DesignNames::DesignNames(const ReportDefinition& definition)
{
    for (const ReportPage& page : definition.pages) {
        for (const ReportBand& band : page.bands) {
            add(band.name);
            for (const ReportObject& object : band.objects)
                add(object.name);
        }
    }
}

bool DesignNames::used(const QString& name) const
{
    // Looking up and adding must fold the case in the same way, or "memo1" and "Memo1" would pass
    // as two names.
    return m_used.contains(name.toCaseFolded());
}

void DesignNames::add(const QString& name)
{
    m_used.insert(name.toCaseFolded());
}

QString DesignNames::take(const QString& prefix)
{
    // A new prefix starts at 0, and the increment in the loop makes the first try 1. The reference
    // keeps the number given out, so the next call goes on behind it instead of testing all the
    // earlier ones again.
    int& n = m_next[prefix];
    for (++n;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!used(name)) {
            add(name);
            return name;
        }
    }
}

QStringList ParentBandChoices(const ReportPage& page, const QString& child)
{
    // Each choice is tried on the bands without their objects.
    ReportPage bands;
    for (const ReportBand& b : page.bands) {
        ReportBand copy;
        copy.type = b.type;
        copy.name = b.name;
        copy.parent = b.parent;
        bands.bands.push_back(std::move(copy));
    }
    // Taken only after the copy is complete, since adding more bands could move them and
    // invalidate the pointer.
    ReportBand* moved = bands.findBand(child);
    if (!moved || moved->type != BandType::Child)
        return {};
    // Records which child bands are without fault under the current parents. This must happen
    // before the loop below changes the parent of the moved band.
    std::vector<bool> printing;
    for (const ReportBand& b : bands.bands)
        printing.push_back(b.type == BandType::Child && ChildBandFault(bands, b).isEmpty());
    QStringList choices;
    for (const ReportBand& candidate : page.bands) {
        if (candidate.name == child || candidate.name.isEmpty())
            continue;
        moved->parent = candidate.name;
        bool keeps = ChildBandFault(bands, *moved).isEmpty();
        // A choice must not break a child band that was fine before. Children that already had a
        // fault do not count against it.
        for (size_t i = 0; keeps && i < bands.bands.size(); ++i)
            keeps = !printing[i] || ChildBandFault(bands, bands.bands[i]).isEmpty();
        if (keeps)
            choices << candidate.name;
    }
    return choices;
}

size_t BandInsertPosition(const ReportPage& page, BandType type, const ReportBand* anchor)
{
    const size_t fallback = endOfRank(page, bandRank(type));
    const bool anchorHere = anchor && indexOf(page, anchor) < page.bands.size();
    // An anchor from another page is treated like no anchor at all.
    if (!anchorHere)
        anchor = nullptr;
    switch (type) {
    case BandType::GroupHeader: {
        // Directly before the anchor, so with a master selected the new header becomes the
        // innermost. For title, header, master this gives 2 with the master as anchor, and 1
        // without an anchor.
        if (anchor && (anchor->type == BandType::MasterData || anchor->type == BandType::GroupHeader))
            return indexOf(page, anchor);
        const auto master = masterFor(page, nullptr);
        if (!master)
            return fallback;
        // Before the headers already framing the master: the new group is the outermost one.
        size_t position = *master;
        while (position > 0 && page.bands[position - 1].type == BandType::GroupHeader)
            --position;
        return position;
    }
    case BandType::DetailData:
    case BandType::GroupFooter: {
        const auto master = masterFor(page, anchor);
        if (!master)
            return fallback;
        size_t position = *master + 1;
        while (position < page.bands.size()) {
            const BandType next = page.bands[position].type;
            // A detail goes behind the details and children of its master but before the group
            // footers. A footer also passes the existing footers: for master, detail, footer the
            // results are 2 and 3.
            const bool belongs = next == BandType::DetailData || next == BandType::Child ||
                                 (type == BandType::GroupFooter && next == BandType::GroupFooter);
            if (!belongs)
                break;
            ++position;
        }
        return position;
    }
    case BandType::Child: {
        if (!anchor)
            return fallback;
        size_t position = indexOf(page, anchor) + 1;
        // The new child goes behind the children the anchor already has in an unbroken run, so
        // they keep the order in which they were added.
        while (position < page.bands.size() && page.bands[position].type == BandType::Child &&
               page.bands[position].parent == anchor->name)
            ++position;
        return position;
    }
    default:
        return fallback;
    }
}

double SnapToGrid(double value, double grid)
{
    // A grid of 0 or less means no snapping and also avoids dividing by zero.
    if (grid <= 0)
        return value;
    return std::round(value / grid) * grid;
}

QPointF FreeSpot(const ReportBand& band, QSizeF size, double bandWidth, double grid)
{
    // Rounds up to the next grid line. The small tolerance keeps a value that lies on a line
    // except for rounding noise from jumping a whole step further.
    const auto up = [grid](double v) { return grid > 0 ? std::ceil(v / grid - 1e-9) * grid : v; };
    double right = 0;
    double bottom = 0;
    for (const ReportObject& o : band.objects) {
        // Only objects starting within the height of the new one could be in its way at the top of
        // the band, so only they push it to the right.
        if (o.top < size.height())
            right = std::max(right, o.left + o.width);
        bottom = std::max(bottom, o.top + std::max(0.0, o.height));
    }
    if (band.objects.empty())
        return {0, 0};
    const double x = right > 0 ? up(right) : 0;
    // With a grid of 8 and one object 120 wide and 20 high at the corner, another of that size
    // goes to 120/0 in a band 300 wide. In a band 200 wide it does not fit beside it and goes to
    // 0/24.
    if (x + size.width() <= bandWidth)
        return {x, 0};
    return {0, up(bottom)};
}
