/*
 * Turns a report definition and its script into laid-out pages: bands become primitives with final
 * text, pictures and positions in report units. prepare checks the definition and calls run, which
 * sets variables, runs the script and lays out page after page; a report that mentions the total
 * page count is laid out twice. Within a page, runSection walks the master rows, opens and closes
 * groups and feeds the aggregates, while printBand measures a band, breaks the page if needed and
 * emits its objects. The position m_y, the bottom limit m_contentBottom and the script's current
 * row are shared by these steps, so their order matters.
 */
#include "reports/engine/report_preparer.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

#include "data/core/bounded_reader.h"
#include "reports/engine/report_barcode.h"
#include "reports/engine/report_chart.h"
#include "reports/engine/report_data.h"
#include "reports/engine/report_definition_check.h"
#include "reports/engine/report_error.h"
#include "reports/engine/report_script.h"
#include "reports/engine/report_value_format.h"

// One aggregate call found in a footer or summary text. Its index in m_aggregates is the k of the
// __agg(k) that replaces the call, so entries must not be reordered or removed while the page is
// being laid out.
struct ReportPreparer::Aggregate {
    QString function; // SUM COUNT AVG MIN MAX
    QString expression;
    const ReportBand* scope = nullptr;  // the master band whose rows count; null: every master band
    const ReportBand* footer = nullptr; // the band that shows it
    // Filled by accumulate and emptied by resetAggregates once the footer has closed its group.
    // SUM and AVG read sum, COUNT and AVG read count, and an invalid min or max means that no
    // value has come yet.
    qint64 sum = 0;                     // in 1/10000, exact for money
    qint64 count = 0;
    QVariant min;
    QVariant max;
};

// One master band with the groups around it and the details below it. It points into the bands of
// the definition, which must therefore stay where they are while the section is in use.
struct ReportPreparer::Section {
    std::vector<const ReportBand*> headers; // outermost first
    std::vector<const ReportBand*> footers; // footers[k] closes headers[k]; may be null
    const ReportBand* master = nullptr;
    std::vector<const ReportBand*> details;
};

namespace {

// Values are rounded to four decimals one by one before they are added, so 0.1 + 0.2 is summed as
// 1000 + 2000 = 3000 and shown as 0.3, without the drift of a floating-point sum.
constexpr qint64 AggregateScale = 10000;
// What a page costs besides its objects.
constexpr qint64 PageBytes = 1024;
// Text heights kept per run: a list of some thousand rows keeps all of its own.
constexpr qsizetype KeptTextHeights = 50000;

// The size is in points, so its height in units follows from the device it is measured on: 12
// points at 96 dots per inch are 12 * 96 / 72 = 16 units.
QFont qtFont(const ReportFont& f)
{
    QFont font(f.family);
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

// Text is measured as it is painted: at 96 dots per inch, one dot per report unit.
const QImage& measureDevice()
{
    // Built at the first call and shared afterwards. 96 dots per inch are 96 / 0.0254 = 3779.5
    // dots per metre, rounded to 3780 because the setter takes whole numbers.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return device;
}

// Decides band answers, child conditions and check boxes. Null is false; a string is false when it
// is blank or reads 0, false or nein in any case, so " Nein " is false but "no" is true. Other
// types follow QVariant's own conversion.
bool truthy(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return !s.isEmpty() && s != QLatin1String("0") && s != QLatin1String("false") && s != QLatin1String("nein");
    }
    return v.toBool();
}

// Joins the field values of a row into one lookup key. The separator after each value keeps the
// pairs 1, 23 and 12, 3 apart, which would both read 123 without it. Values are compared as text,
// so master and detail fields may differ in type if they print alike.
QString keyOf(ReportDataSource* source, int row, const std::vector<int>& fields)
{
    QString key;
    for (int f : fields)
        key += source->value(row, f).toString() + QChar(0x1f);
    return key;
}

std::vector<int> fieldIndexes(ReportDataSource* source, const QStringList& names)
{
    std::vector<int> out;
    for (const QString& n : names) {
        // Names are trimmed because lists typed by hand may carry blanks. An unknown field stops
        // the report here, so keyOf receives valid indexes.
        const int i = source->fieldIndex(n.trimmed());
        if (i < 0)
            throw ReportError(
                QStringLiteral("Report_Error: Feld \"%1\" fehlt im Datensatz \"%2\".").arg(n, source->name()));
        out.push_back(i);
    }
    return out;
}

// A plain text search through the script and the objects' texts and expressions. A mention that is
// never evaluated costs no more than a second layout.
bool usesTotalPages(const ReportDefinition& def)
{
    if (def.script.contains(QLatin1String("TotalPages")))
        return true;
    for (const ReportPage& p : def.pages)
        for (const ReportBand& b : p.bands)
            for (const ReportObject& o : b.objects)
                if (o.text.contains(QLatin1String("TotalPages")) || o.expression.contains(QLatin1String("TotalPages")))
                    return true;
    return false;
}

} // namespace

ReportPreparer::ReportPreparer(const ReportDefinition& definition, ReportScript& script)
    : m_def(definition), m_script(script)
{
}

ReportPreparer::~ReportPreparer() = default;

PreparedReport ReportPreparer::prepare()
{
    // Definitions built in code or in the designer come here without the reader's check.
    if (const QString fault = ReportDefinitionFault(m_def); !fault.isEmpty())
        throw ReportError(QStringLiteral("Report_Error: Der Report kann nicht ausgeführt werden. ") + fault);
    PreparedReport out;
    out.name = m_def.name;
    run(out);
    // The total is known only after a full layout. The first run therefore serves to count the
    // pages; they are dropped, and the second run fills the texts with the real number. Without
    // the clear, the second run would append its pages to those of the first.
    if (usesTotalPages(m_def)) {
        const int total = out.pageCount();
        out.pages.clear();
        m_script.setTotalPages(total);
        run(out);
    } else {
        m_script.setTotalPages(out.pageCount());
    }
    return out;
}

void ReportPreparer::run(PreparedReport& out)
{
    // The whole walk counts against the run's time, also bands without objects over rows
    // without end; printBand and emitObject read the clock.
    const ReportScript::EngineTime time(m_script, ReportScript::Work::Layout);
    m_out = &out;
    // The memory count and the set of pictures already charged are reset together. If the set
    // survived into a second run, its pictures would be missing from the new count.
    m_spent = 0;
    m_chargedPictures.clear();
    m_detailIndex.clear();
    // Numbering starts once per run, not per report page, so the pages of a report with several
    // page definitions are numbered through.
    m_pageNo = 0;
    m_script.setPage(0);
    // Values handed in from outside take precedence over the definition's expressions, which are
    // then not evaluated at all. Variables are set in the order of the definition, so an
    // expression can refer to one declared before it.
    for (const ReportVariable& v : m_def.variables) {
        if (m_variables.contains(v.name))
            m_script.setVariable(v.name, m_variables.value(v.name));
        else
            m_script.setVariable(v.name,
                                 v.expression.trimmed().isEmpty() ? QVariant() : m_script.evaluate(v.expression));
    }
    // This also sets the values whose names the definition does not declare, so that the script
    // can read them.
    for (auto it = m_variables.cbegin(); it != m_variables.cend(); ++it)
        m_script.setVariable(it.key(), it.value());
    // Runs before the first page is laid out, because the bands look up their datasets and call
    // their functions in the state the script leaves behind.
    m_script.runScript(m_def.script);
    for (const ReportPage& page : m_def.pages)
        runPage(page, out);
}

// Groups the flat band list by order of appearance: group headers wait for the next master band,
// details and footers attach to the last one. Headers with no master after them, and details or
// footers before the first master, are left out.
std::vector<ReportPreparer::Section> ReportPreparer::sections(const ReportPage& page) const
{
    std::vector<Section> out;
    std::vector<const ReportBand*> pendingHeaders;
    for (const ReportBand& b : page.bands) {
        switch (b.type) {
        case BandType::GroupHeader:
            pendingHeaders.push_back(&b);
            break;
        case BandType::MasterData: {
            Section s;
            s.headers = pendingHeaders;
            s.footers.assign(pendingHeaders.size(), nullptr);
            s.master = &b;
            pendingHeaders.clear();
            out.push_back(std::move(s));
            break;
        }
        case BandType::DetailData:
            // A detail that names a master is taken only if that master is the latest one. A
            // detail without a name belongs to whichever master stands above it.
            if (!out.empty() && (b.master.isEmpty() || b.master == out.back().master->name))
                out.back().details.push_back(&b);
            break;
        case BandType::GroupFooter:
            if (!out.empty()) {
                // Footers close the innermost open group first.
                auto& footers = out.back().footers;
                // With headers A and B, A outermost, the first footer takes slot 1 and closes B,
                // the second takes slot 0 and closes A, and a third finds no free slot and is
                // ignored.
                for (size_t k = footers.size(); k-- > 0;) {
                    if (!footers[k]) {
                        footers[k] = &b;
                        break;
                    }
                }
            }
            break;
        default:
            break;
        }
    }
    return out;
}

void ReportPreparer::runPage(const ReportPage& page, PreparedReport& out)
{
    Q_UNUSED(out);
    m_page = &page;
    // Both hold bands of the previous page definition, which must not be reprinted or looked up on
    // this one.
    m_reprint.clear();
    m_children.clear();
    for (const ReportBand& b : page.bands) {
        if (b.type != BandType::Child)
            continue;
        for (const ReportBand& parent : page.bands)
            if (parent.name == b.parent)
                m_children[&parent].push_back(&b);
    }
    // Must come before the first band is printed: it replaces the aggregate calls in the texts,
    // and printBand and bandHeight read these replacements. Totals start afresh for every page
    // definition.
    prepareAggregates(page);
    // Column headers are held back here so that the title can come first; pages begun later by a
    // break get them from startPage.
    startPage(false);
    for (const ReportBand& b : page.bands)
        if (b.type == BandType::ReportTitle)
            printBand(b);
    // On the first page the column header follows the title.
    for (const ReportBand& b : page.bands)
        if (b.type == BandType::ColumnHeader)
            printBand(b, true);
    for (const Section& s : sections(page))
        runSection(s);
    for (const ReportBand& b : page.bands)
        if (b.type == BandType::ReportSummary)
            printBand(b);
    endPage();
}

// Throws in both cases and never returns, so callers use the source right after it without another
// check.
void ReportPreparer::missingSource(const ReportBand& band)
{
    // A band fresh from the designer has no dataset yet: the user is told where to choose one.
    if (band.dataset.isEmpty())
        throw ReportError(QStringLiteral("Report_Error: Das Band \"%1\" hat keine Datenquelle. Bitte wählen Sie sie "
                                         "in den Eigenschaften des Bands.")
                              .arg(band.name));
    throw ReportError(QStringLiteral("Report_Error: Der Datensatz \"%1\" des Bands \"%2\" ist nicht vorhanden.")
                          .arg(band.dataset, band.name));
}

void ReportPreparer::runSection(const Section& s)
{
    ReportDataSource* source = m_script.source(s.master->dataset);
    if (!source)
        missingSource(*s.master);
    const int count = source->rowCount();
    // A master without rows prints neither group headers nor footers. If the band asks to be
    // printed when empty, it appears once with the source on row -1, which stands for no row.
    if (count == 0) {
        if (s.master->printIfEmpty) {
            m_script.setRow(source, -1);
            printBand(*s.master);
        }
        return;
    }
    std::vector<QVariant> groupValues(s.headers.size());
    // Closes groups from the innermost out to level from. The header leaves m_reprint only after
    // its footer is printed: if the footer moves to a new page, the header is still repeated above
    // it.
    auto closeGroups = [&](size_t from) {
        for (size_t k = s.headers.size(); k-- > from;) {
            if (s.footers[k]) {
                printBand(*s.footers[k]);
                resetAggregates(s.footers[k]);
            }
            auto it = std::find(m_reprint.begin(), m_reprint.end(), s.headers[k]);
            if (it != m_reprint.end())
                m_reprint.erase(it);
        }
    };
    for (int r = 0; r < count; ++r) {
        m_script.setRow(source, r);
        // The index of the outermost group that changed; the number of headers means none did. All
        // groups from there inwards close and reopen, even where their own value stayed the same:
        // a new customer also starts a new order group.
        size_t changed = s.headers.size();
        for (size_t k = 0; k < s.headers.size(); ++k) {
            const QVariant v = m_script.evaluate(s.headers[k]->condition);
            if (r == 0 || v != groupValues[k]) {
                changed = std::min(changed, k);
            }
            groupValues[k] = v;
        }
        if (r > 0 && changed < s.headers.size()) {
            // The footers belong to the group that has just ended, so fields in them must read its
            // last row. The source then returns to the current row for the new headers.
            m_script.setRow(source, r - 1);
            closeGroups(changed);
            m_script.setRow(source, r);
        }
        // Outer headers are printed and registered before inner ones, which keeps m_reprint in the
        // order in which a new page must repeat them.
        for (size_t k = changed; k < s.headers.size(); ++k) {
            printBand(*s.headers[k]);
            if (s.headers[k]->reprintOnNewPage)
                m_reprint.push_back(s.headers[k]);
        }
        // Counts before printing, so a row whose band is hidden by its script function still
        // enters the totals. It must also follow the closing of groups, or the first row of a new
        // group would be added to the old one.
        accumulate(s.master);
        m_script.setLine(r + 1);
        // A master band that is not printed takes its detail rows with it.
        if (!printBand(*s.master))
            continue;
        for (const ReportBand* d : s.details) {
            ReportDataSource* ds = m_script.source(d->dataset);
            if (!ds)
                missingSource(*d);
            // The detail rows of every master key, found once per run.
            auto index = m_detailIndex.find(d);
            // Reading the detail source once and keeping its rows by key avoids a full scan per
            // master row. Row numbers are added in ascending order, so details print in the order
            // of their source. The index is dropped at the next run, since the script may load
            // other data.
            if (index == m_detailIndex.end()) {
                const std::vector<int> detailFields = fieldIndexes(ds, d->detailFields);
                QHash<QString, std::vector<int>> rows;
                for (int i = 0; i < ds->rowCount(); ++i)
                    rows[keyOf(ds, i, detailFields)].push_back(i);
                index = m_detailIndex.insert(d, rows);
            }
            const QString key = keyOf(source, r, fieldIndexes(source, d->masterFields));
            printRows(*d, ds, index->value(key));
        }
        // printRows has counted its own lines; the line number goes back to that of the master
        // row.
        m_script.setLine(r + 1);
    }
    // The groups still open are closed with the fields of the last row.
    m_script.setRow(source, count - 1);
    closeGroups(0);
}

void ReportPreparer::printRows(const ReportBand& band, ReportDataSource* source, const std::vector<int>& rows)
{
    if (rows.empty()) {
        if (band.printIfEmpty) {
            m_script.setRow(source, -1);
            printBand(band);
        }
        return;
    }
    // Line numbers start at 1 again for every master row.
    for (size_t i = 0; i < rows.size(); ++i) {
        m_script.setRow(source, rows[i]);
        m_script.setLine(static_cast<int>(i) + 1);
        printBand(band);
    }
}

void ReportPreparer::startPage(bool withColumnHeaders)
{
    // Checked before the page is added, so a report may have exactly ReportPageLimit pages and
    // stops at the next one.
    if (m_out->pages.size() >= static_cast<size_t>(ReportPageLimit))
        throw ReportError(
            QStringLiteral("Report_Error: Der Report hätte mehr als %1 Seiten und wurde abgebrochen. Bitte "
                           "schränken Sie die Abfragen im Skript des Reports ein.")
                .arg(QLocale(QLocale::German).toString(ReportPageLimit)));
    const QSizeF size = m_page->pageSizeMm() * UnitsPerMm;
    charge(PageBytes);
    m_out->pages.push_back(PreparedPage{size, {}});
    ++m_pageNo;
    m_script.setPage(m_pageNo);
    m_y = m_page->margins.top() * UnitsPerMm;
    // Footer space is reserved by designed height, with the same test for visibility as in
    // endPage. The two must agree, or footers would overlap the body or leave a gap.
    double footer = 0;
    for (const ReportBand& b : m_page->bands)
        if (b.type == BandType::PageFooter && b.visible)
            footer += b.height;
    m_contentBottom = size.height() - m_page->margins.bottom() * UnitsPerMm - footer;
    // Says whether the page holds anything besides headers. It must be false before the headers
    // are printed, and they leave it so because they are forced.
    m_bodyPrinted = false;
    for (const ReportBand& b : m_page->bands)
        if (b.type == BandType::PageHeader)
            printBand(b, true);
    if (!withColumnHeaders)
        return;
    for (const ReportBand& b : m_page->bands)
        if (b.type == BandType::ColumnHeader)
            printBand(b, true);
    // Headers of the groups still open are repeated below the column headers, outermost first.
    const std::vector<const ReportBand*> reprint = m_reprint;
    for (const ReportBand* b : reprint)
        printBand(*b, true);
}

void ReportPreparer::endPage()
{
    // Footers are stacked downwards from the end of the body area, whatever height the body
    // reached. They keep their designed height and do not pass through printBand, so no page break
    // can start here.
    double y = m_contentBottom;
    for (const ReportBand& b : m_page->bands) {
        if (b.type != BandType::PageFooter || !b.visible)
            continue;
        emitObjects(b, m_page->margins.left() * UnitsPerMm, y, b.height);
        y += b.height;
    }
}

// Prints a band at m_y, moves m_y below it and goes on with its child bands. Forced bands, used
// for headers, never break the page; otherwise startPage could call itself through them. Returns
// false when the band is hidden, and its children are then skipped too.
bool ReportPreparer::printBand(const ReportBand& band, bool forced)
{
    m_script.checkTime(ReportScript::Work::Layout);
    if (!band.visible)
        return false;
    if (!band.beforePrint.isEmpty()) {
        // The function can also change data before the texts are expanded. No answer counts as
        // yes: the band is hidden only by an answer that is present and false.
        const QVariant answer = m_script.callScriptFunction(band.beforePrint);
        if (answer.isValid() && !answer.isNull() && !truthy(answer))
            return false;
    }
    // The totals keep running, so the current values are handed to the script just before this
    // band's texts need them. That has to precede bandHeight, which already expands the texts.
    for (size_t k = 0; k < m_aggregates.size(); ++k) {
        const Aggregate& a = m_aggregates[k];
        if (a.footer != &band)
            continue;
        QVariant value;
        if (a.function == QLatin1String("COUNT"))
            value = a.count;
        else if (a.function == QLatin1String("SUM"))
            value = static_cast<double>(a.sum) / AggregateScale;
        else if (a.function == QLatin1String("AVG"))
            value = a.count ? QVariant(static_cast<double>(a.sum) / AggregateScale / static_cast<double>(a.count))
                            : QVariant();
        else if (a.function == QLatin1String("MIN"))
            value = a.min;
        else
            value = a.max;
        // An average over no values is passed as an invalid value, which avoids a division by
        // zero.
        m_script.setAggregate(static_cast<int>(k), value);
    }
    const double height = bandHeight(band);
    if (!forced) {
        // A band that does not fit (or asks for it) starts a new page, unless the page holds
        // nothing but its headers yet: a band taller than a page is cut rather than looping.
        if (m_bodyPrinted && (band.startNewPage || m_y + height > m_contentBottom + 0.01)) {
            // The old page gets its footers first, because startPage replaces the page and the
            // m_contentBottom they are placed by. For example, a band 1200 high on a page with
            // room for 1000 breaks once, then prints on the fresh page, where m_bodyPrinted is
            // false.
            endPage();
            startPage(true);
        }
        m_bodyPrinted = true;
    }
    emitObjects(band, m_page->margins.left() * UnitsPerMm, m_y, height);
    m_y += height;
    // The definition's check keeps the child bands a shallow tree.
    const auto children = m_children.constFind(&band);
    if (children == m_children.cend())
        return true;
    for (const ReportBand* child : *children) {
        if (!child->condition.trimmed().isEmpty() && !truthy(m_script.evaluate(child->condition)))
            continue;
        // Children are bands of their own: each has its height and, unless forced, may move to the
        // next page without its parent.
        printBand(*child, forced);
    }
    return true;
}

// The designed height is the minimum. For a band 20 high with a text at top 5, designed 12 high
// but measuring 40, the result is max(20, 5 + max(12, 40)) = 45.
double ReportPreparer::bandHeight(const ReportBand& band)
{
    double height = band.height;
    if (!band.stretch)
        return height;
    for (const ReportObject& o : band.objects) {
        if (o.type != ObjectType::Text || !o.stretch || !o.visible)
            continue;
        const QString text = m_script.expandText(m_rewritten.value(&o, o.text), o.format);
        // A band taller than a page is cut: what the page cannot show needs no measuring.
        const double page = m_page->pageSizeMm().height() * UnitsPerMm;
        height = std::max(height, o.top + std::max(o.height, textHeight(o, boxStart(o, text, page))));
    }
    return height;
}

const QFontMetricsF& ReportPreparer::fontMetrics(const ReportObject& o) const
{
    auto kept = m_fontMetrics.find(&o);
    if (kept == m_fontMetrics.end())
        kept = m_fontMetrics.emplace(&o, QFontMetricsF(qtFont(o.font), const_cast<QImage*>(&measureDevice()))).first;
    return kept->second;
}

// Measures a text within the object's width less 4 units and adds 4 to the height as padding. A
// width of 100 wraps at 96, and a measured height of 30.2 gives ceil(34.2) = 35. The layout area
// is 1e6 high so that it does not limit the result.
double ReportPreparer::textHeight(const ReportObject& o, const QString& text) const
{
    const auto key = std::make_pair(&o, text);
    // The same text is measured for the band's height and again when its object is emitted, so a
    // kept height saves a second layout.
    if (const auto kept = m_textHeights.constFind(key); kept != m_textHeights.cend())
        return *kept;
    const ReportScript::EngineTime time(m_script, ReportScript::Work::Layout);
    const QFontMetricsF& metrics = fontMetrics(o);
    const int flags = static_cast<int>(o.alignment) | (o.wordWrap ? Qt::TextWordWrap : 0);
    const QRectF r = metrics.boundingRect(QRectF(0, 0, std::max(1.0, o.width - 4), 1e6), flags, text);
    const double height = std::ceil(r.height() + 4);
    // The texts of a box are cut to what it can show (boxStart): the heights of a long list fit.
    if (m_textHeights.size() < KeptTextHeights)
        m_textHeights.insert(key, height);
    return height;
}

// As much of the text as fits the box, with an ellipsis, when the whole text does not: a line cut
// through at the box's edge shows half letters and hides that words are missing.
QString ReportPreparer::fittedText(const ReportObject& o, const QString& text, double height) const
{
    const QString start = boxStart(o, text, height);
    const bool cut = start.size() < text.size();
    if (!cut && textHeight(o, text) <= height)
        return text;
    const auto shortened = [&start](qsizetype length) -> QString {
        return start.left(length).trimmed() + QStringLiteral("\u2026");
    };
    qsizetype fits = 0; // the longest start that fits, found by halving
    // Relies on the height not shrinking as text is added. If the text was already cut, its whole
    // start may still fit with the ellipsis; otherwise it is known not to fit and the search
    // begins one shorter. With 8 characters, it tries 4 (fits), 6 (too high) and 5 (fits), and
    // keeps 5.
    for (qsizetype low = 1, high = cut ? start.size() : start.size() - 1; low <= high;) {
        const qsizetype middle = (low + high) / 2;
        if (textHeight(o, shortened(middle)) <= height) {
            fits = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // A box lower than one line cuts whatever it holds: it keeps the text as designed.
    return fits > 0 ? shortened(fits) : start;
}

// A start of the text that holds all a box of that height can show. Laying out a text costs by its
// length, and a field may hold megabytes: the box shows a few lines, which take three box widths
// each on average at most (a word longer than the box runs on, clipped at its edge).
QString ReportPreparer::boxStart(const ReportObject& o, const QString& text, double height) const
{
    const QFontMetricsF& metrics = fontMetrics(o);
    // Two spare lines make sure the start is longer than what fits, so that fittedText notices the
    // cut. A height of 40 with 16 per line gives floor(2.5) + 2 = 4 lines, and a width of 100 then
    // gives room for 4 * 3 * 100 = 1200 units of text.
    const double lines = std::floor(std::max(height, 0.0) / std::max(1.0, metrics.lineSpacing())) + 2;
    const double room = lines * 3 * std::max(1.0, o.width);
    double used = 0;
    double breaks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            // Line breaks use up lines without using width, so they are counted on their own: with
            // 4 lines, the text ends before its fourth break.
            if (++breaks >= lines)
                return text.left(i);
            continue;
        }
        // Marks without width count a little: a text of nothing but them ends too.
        used += std::max(metrics.horizontalAdvance(c), 0.01);
        if (used > room)
            return text.left(i);
    }
    return text;
}

void ReportPreparer::emitObjects(const ReportBand& band, double x, double y, double height)
{
    for (const ReportObject& o : band.objects)
        if (o.visible)
            emitObject(o, x, y, height);
}

// Every object of the run passes here: its time counts against the run's limit, also for lines
// and rectangles that never reach the script, and its memory against ReportOutputLimitMB.
void ReportPreparer::emitObject(const ReportObject& o, double x, double y, double bandHeight)
{
    m_script.checkTime(ReportScript::Work::Layout);
    // Object positions are relative to the band; x is the left margin and y the top of the band on
    // the page.
    ReportPrimitive p = ObjectPrimitive(o, QRectF(x + o.left, y + o.top, o.width, o.height));
    switch (o.type) {
    case ObjectType::Text: {
        // Uses the same replaced text as bandHeight. If the two differed, the band would be
        // measured for another text than it shows.
        p.text = m_script.expandText(m_rewritten.value(&o, o.text), o.format);
        // The box grows with its text but not beyond the band's lower edge. In a band 45 high, a
        // text at top 5 gets at most 40 units, yet never less than its designed height.
        if (o.stretch)
            p.rect.setHeight(std::max(
                o.height, std::min(textHeight(o, boxStart(o, p.text, bandHeight - o.top)), bandHeight - o.top)));
        // The cut comes before the fitting, so that the ellipsis lands in the part of the box that
        // is on the page.
        if (!cutToPage(o, p))
            return;
        if (p.rect.width() < o.width) {
            // Measured as wide as it is painted.
            ReportObject narrowed = o;
            narrowed.width = p.rect.width();
            p.text = fittedText(narrowed, p.text, p.rect.height());
        } else {
            p.text = fittedText(o, p.text, p.rect.height());
        }
        break;
    }
    case ObjectType::Picture:
        p.image = picture(o);
        // A missing picture leaves nothing to paint unless the object has a frame, which is drawn
        // empty.
        if (p.image.isNull() && !o.frame.any())
            return;
        break;
    case ObjectType::Line:
    case ObjectType::Rectangle:
        break;
    case ObjectType::CheckBox:
        p.checked = truthy(m_script.evaluate(o.expression));
        break;
    case ObjectType::Barcode: {
        // An expression with brackets is a text with fields in it, such as a prefix followed by
        // [Number]; without brackets the whole of it is evaluated.
        const QString data = o.expression.contains(u'[') ? m_script.expandText(o.expression, {})
                                                         : m_script.evaluate(o.expression).toString();
        QString error;
        p.bars = BarcodeBars(o.symbology, data, p.rect.size(), &error);
        if (!error.isEmpty())
            throw ReportError(QStringLiteral("Report_Error: %1 (%2)").arg(error, o.name));
        break;
    }
    case ObjectType::Chart: {
        ReportDataSource* source = m_script.source(o.dataset);
        if (!source)
            throw ReportError(
                QStringLiteral("Report_Error: Der Datensatz \"%1\" des Diagramms \"%2\" ist nicht vorhanden.")
                    .arg(o.dataset, o.name));
        // The chart reads all rows of its source, which may be the one driving the current band.
        // Without putting the row back, the objects after the chart would read the last row.
        const int saved = m_script.row(source);
        QStringList categories;
        std::vector<double> values;
        for (int r = 0; r < source->rowCount(); ++r) {
            m_script.setRow(source, r);
            categories << FormatReportValue(m_script.evaluate(o.categoryExpression), {});
            values.push_back(m_script.evaluate(o.valueExpression).toDouble());
        }
        m_script.setRow(source, saved);
        p.image = RenderReportChart(o.chartKind, o.title, categories, values, p.rect.size());
        break;
    }
    }
    if (cutToPage(o, p))
        keep(std::move(p));
}

// A text keeps the part of its box on the page (a stretching band may be taller than a page);
// any other object is kept whole when some of it is on the page. False: nothing of it is.
bool ReportPreparer::cutToPage(const ReportObject& o, ReportPrimitive& p) const
{
    const QRectF page(QPointF(0, 0), m_out->pages.back().size);
    // Lines may run up or left with a negative width or height; normalizing makes the comparisons
    // below hold for them too.
    const QRectF box = p.rect.normalized();
    if (box.left() > page.right() || box.right() < page.left() || box.top() > page.bottom() ||
        box.bottom() < page.top())
        return false;
    if (o.type == ObjectType::Text) {
        // On a page 800 units wide, a text box from 750 to 850 keeps the part from 750 to 800 and
        // is then 50 wide.
        const double left = std::max(box.left(), page.left());
        const double top = std::max(box.top(), page.top());
        p.rect =
            QRectF(left, top, std::min(box.right(), page.right()) - left, std::min(box.bottom(), page.bottom()) - top);
    }
    return true;
}

void ReportPreparer::keep(ReportPrimitive p)
{
    // Text counts two bytes per character, as QString stores UTF-16.
    qint64 bytes = static_cast<qint64>(sizeof(ReportPrimitive)) + 2 * p.text.size() +
                   static_cast<qint64>(sizeof(QRectF) * p.bars.size());
    // Copies of a QImage share their pixels and their cache key, so a logo repeated on every page
    // is charged once.
    if (!p.image.isNull() && !m_chargedPictures.contains(p.image.cacheKey())) {
        m_chargedPictures.insert(p.image.cacheKey());
        bytes += p.image.sizeInBytes();
    }
    charge(bytes);
    current().primitives.push_back(std::move(p));
}

// Adds to the memory count of the whole run and stops the report past the limit. Callers charge
// before they store, so the page or object that goes too far is not added.
void ReportPreparer::charge(qint64 bytes)
{
    m_spent += bytes;
    if (m_spent > qint64{ReportOutputLimitMB} * 1024 * 1024)
        throw ReportError(QStringLiteral("Report_Error: Die Seiten des Reports bräuchten mehr als %1 MB Speicher; der "
                                         "Report wurde abgebrochen. Bitte schränken Sie die Abfragen im Skript des "
                                         "Reports ein oder nehmen Sie Objekte aus seinen Bändern.")
                              .arg(ReportOutputLimitMB));
}

// Finds the picture of an object from a file name, a field or an expression. An empty source or
// value gives a null image; the caller decides whether that leaves anything to draw.
QImage ReportPreparer::picture(const ReportObject& o)
{
    const QString source = o.source.trimmed();
    if (source.isEmpty())
        return {};
    QVariant value;
    // Text after file: is taken literally as a path. Anything else is evaluated, with one pair of
    // enclosing brackets removed, so [Logo] and Logo give the same result.
    if (source.startsWith(QLatin1String("file:"))) {
        value = source.mid(5);
    } else if (source.startsWith(u'[') && source.endsWith(u']')) {
        value = m_script.evaluate(source.mid(1, source.size() - 2));
    } else {
        value = m_script.evaluate(source);
    }
    if (value.typeId() == QMetaType::QImage)
        return value.value<QImage>();
    // Pictures come from files, fields and the definition: each is read within the bounds of
    // outside input, and a picture past them stops the report.
    const QString what = QStringLiteral("Das Bild „%1“ des Berichts").arg(o.name);
    try {
        if (value.typeId() == QMetaType::QByteArray)
            return ReadBoundedPicture(value.toByteArray(), what);
        const QString text = value.toString();
        if (text.isEmpty())
            return {};
        if (text.startsWith(QLatin1String("data:"))) {
            // The picture data follows the first comma as Base64; without a comma there is no
            // picture.
            const qsizetype comma = text.indexOf(u',');
            return comma < 0 ? QImage()
                             : ReadBoundedPicture(QByteArray::fromBase64(text.mid(comma + 1).toLatin1()), what);
        }
        // Relative names are resolved against m_baseFolder; absolute ones stay as they are.
        const QString path = QDir(m_baseFolder).absoluteFilePath(text);
        auto it = m_images.find(path);
        // A missing file is remembered as a null image, so a picture in a band with many rows asks
        // the disk once.
        if (it == m_images.end())
            it = m_images.insert(path, QFileInfo::exists(path) ? ReadBoundedPictureFile(path, what) : QImage());
        return *it;
    } catch (const InputRefused& refused) {
        // Callers of the engine handle ReportError, so a refused picture is passed on as one with
        // its message kept.
        throw ReportError(QStringLiteral("Report_Error: ") + refused.message());
    }
}

void ReportPreparer::prepareAggregates(const ReportPage& page)
{
    m_aggregates.clear();
    m_rewritten.clear();
    // A group footer sums the rows of its own master band, while a summary, with no scope, sums
    // those of every master band on the page definition.
    for (const Section& s : sections(page))
        for (const ReportBand* f : s.footers)
            if (f)
                for (const ReportObject& o : f->objects)
                    if (o.type == ObjectType::Text)
                        m_rewritten.insert(&o, rewriteAggregates(o.text, *f, s.master));
    for (const ReportBand& b : page.bands)
        if (b.type == BandType::ReportSummary)
            for (const ReportObject& o : b.objects)
                if (o.type == ObjectType::Text)
                    m_rewritten.insert(&o, rewriteAggregates(o.text, b, nullptr));
    // Texts without aggregates are dropped again, because lookups in m_rewritten fall back to the
    // object's own text.
    for (auto it = m_rewritten.begin(); it != m_rewritten.end();) {
        if (it.value() == it.key()->text)
            it = m_rewritten.erase(it);
        else
            ++it;
    }
    // Gives every index an empty value, so that none from the previous page definition shows
    // through before its footer is printed.
    for (size_t k = 0; k < m_aggregates.size(); ++k)
        m_script.setAggregate(static_cast<int>(k), {});
}

// SUM(expr), COUNT(), AVG(expr), MIN(expr), MAX(expr) inside [...] become __agg(k).
QString ReportPreparer::rewriteAggregates(const QString& text, const ReportBand& band, const ReportBand* scope)
{
    static const QRegularExpression call(QStringLiteral("\\b(SUM|COUNT|AVG|MIN|MAX)\\s*\\("));
    QString out;
    int depth = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'[')
            ++depth;
        else if (c == u']')
            depth = std::max(0, depth - 1);
        if (depth > 0) {
            // The match must begin exactly at i, and the word boundary keeps a name such as
            // CHECKSUM( from being taken for SUM(.
            const QRegularExpressionMatch m =
                call.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                qsizetype j = m.capturedEnd();
                // The match has already consumed the opening parenthesis. Counting nested ones
                // finds the one that closes the call, and j ends just behind it.
                int parens = 1;
                const qsizetype argStart = j;
                while (j < text.size() && parens > 0) {
                    if (text.at(j) == u'(')
                        ++parens;
                    else if (text.at(j) == u')')
                        --parens;
                    ++j;
                }
                Aggregate a;
                a.function = m.captured(1);
                a.expression = text.mid(argStart, j - argStart - 1).trimmed();
                a.scope = scope;
                a.footer = &band;
                m_aggregates.push_back(a);
                out += QStringLiteral("__agg(%1)").arg(m_aggregates.size() - 1);
                i = j;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// Adds the current master row to every aggregate in scope. The source must stand on that row, as
// the expressions are evaluated here.
void ReportPreparer::accumulate(const ReportBand* master)
{
    for (Aggregate& a : m_aggregates) {
        if (a.scope && a.scope != master)
            continue;
        // COUNT() without an argument counts rows. With an expression, null values are skipped, so
        // COUNT and AVG leave them out.
        if (a.expression.isEmpty()) {
            ++a.count;
            continue;
        }
        const QVariant v = m_script.evaluate(a.expression);
        if (!v.isValid() || v.isNull())
            continue;
        ++a.count;
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            a.sum += std::llround(d * AggregateScale);
        // The first value becomes both minimum and maximum. Comparing variants instead of numbers
        // lets dates and texts have them too; values that cannot be ordered leave the result
        // unchanged.
        if (!a.min.isValid() || QVariant::compare(v, a.min) == QPartialOrdering::Less)
            a.min = v;
        if (!a.max.isValid() || QVariant::compare(v, a.max) == QPartialOrdering::Greater)
            a.max = v;
    }
}

// Empties the aggregates of one footer after its group has closed. Those of outer footers and the
// summary run on: inner groups showing 30 and 20 still give 50 in the outer footer.
void ReportPreparer::resetAggregates(const ReportBand* footer)
{
    for (Aggregate& a : m_aggregates) {
        if (a.footer != footer)
            continue;
        a.sum = 0;
        a.count = 0;
        a.min = QVariant();
        a.max = QVariant();
    }
}
