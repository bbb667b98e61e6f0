/*
 * Edits a report definition in memory and turns each change made through apply() into an undo
 * step. An edit method hands apply() a lambda, which runs on a copy of the definition; when it
 * reports a change, a Snapshot with the states before and after goes onto the undo stack. Pushing
 * calls redo(), so restore() is where an edit reaches m_definition and where changed() is emitted;
 * undo takes the same way with the older state. Pointers to bands and objects found inside a
 * lambda belong to that copy and must not be kept past it. Report name and description stay out of
 * this cycle.
 */
#include "reports/designer/design_model.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUndoCommand>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "reports/designer/design_rules.h"
#include "reports/engine/report_definition_check.h"

// Every step keeps the whole definition before and after: definitions are small, and undo then
// restores exactly what was there, whatever the edit touched.
class ReportDesignModel::Snapshot : public QUndoCommand {
public:
    Snapshot(ReportDesignModel& model, const QString& text, ReportDefinition before, ReportDefinition after,
             QString mergeKey)
        : QUndoCommand(text), m_model(model), m_before(std::move(before)), m_after(std::move(after)),
          m_mergeKey(std::move(mergeKey))
    {
    }

    // Undo and redo swap the whole definition through restore(), so listeners hear of them exactly
    // as they hear of a fresh edit.
    void undo() override { m_model.restore(m_before); }
    void redo() override { m_model.restore(m_after); }
    // QUndoStack tries to merge two neighbouring commands only when their ids are equal and not
    // -1. A step without a merge key therefore always stands alone, and steps with a key go on to
    // the key comparison in mergeWith().
    int id() const override { return m_mergeKey.isEmpty() ? -1 : 1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        // The shared id only says that both steps may merge; the keys decide. With "move:Memo1#0"
        // followed by "move:Memo2#0" the answer is false and both steps stay on the stack.
        const auto* next = dynamic_cast<const Snapshot*>(other);
        if (!next || next->m_mergeKey != m_mergeKey)
            return false;
        // Only the later state is taken over, while m_before stays that of the first step, so one
        // undo goes back to before the whole run. The model already shows this state, because
        // push() has called redo() on the new command before it tries the merge.
        m_after = next->m_after;
        return true;
    }

private:
    ReportDesignModel& m_model;
    ReportDefinition m_before;
    ReportDefinition m_after;
    // Includes the merge epoch that apply() appends; empty when the step must not merge.
    QString m_mergeKey;
};

namespace {

// A band is at least as high as the objects placed in it reach.
void growToFit(ReportBand& band)
{
    // This only raises the height and never lowers it. A band 24 high with an object at top 16 and
    // height 20 becomes 36 high. A negative object height counts as 0, so such an object reaches
    // only as far as its top.
    for (const ReportObject& o : band.objects)
        band.height = std::max(band.height, o.top + std::max(0.0, o.height));
}

// Gives an index rather than a pointer because erasing from the vector needs the position. The
// comparison is case-sensitive and the first match wins.
std::optional<size_t> objectIndex(const ReportBand& band, const QString& name)
{
    for (size_t i = 0; i < band.objects.size(); ++i)
        if (band.objects[i].name == name)
            return i;
    return std::nullopt;
}

// Derives a readable object name from a data field: "Net Price" becomes "Memo_Net_Price", and when
// that is taken, numbering starts behind an extra underscore with "Memo_Net_Price_1". A name too
// long to be valid falls back to plain numbering as "Memo1", "Memo2" and so on.
QString fieldObjectName(const ReportDefinition& definition, const QString& field)
{
    QString name = QStringLiteral("Memo_") + field;
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_]"));
    name.replace(other, QStringLiteral("_"));
    if (IsValidDesignName(name) && !DesignNameUsed(definition, name))
        return name;
    return UniqueDesignName(definition, IsValidDesignName(name) ? name + u'_' : QStringLiteral("Memo"));
}

} // namespace

// The first match in page and band order wins. `band` is written only on success, so callers set
// it to nullptr beforehand. The returned pointers hold only until the page, band or object vectors
// change.
ReportObject* FindDesignObject(ReportDefinition& definition, const QString& name, ReportBand** band)
{
    for (ReportPage& page : definition.pages) {
        for (ReportBand& b : page.bands) {
            if (ReportObject* o = b.findObject(name)) {
                if (band)
                    *band = &b;
                return o;
            }
        }
    }
    return nullptr;
}

ReportDesignModel::ReportDesignModel(ReportDefinition definition, QObject* parent)
    : QObject(parent), m_definition(std::move(definition))
{
    // Only the pages are filled in; whatever else the given definition holds is kept. Together
    // with removePage() and replaceDefinition() this keeps at least one page in the model.
    if (m_definition.pages.empty())
        m_definition.pages = NewDefinition().pages;
}

ReportDesignModel::~ReportDesignModel() = default;

ReportDefinition ReportDesignModel::NewDefinition()
{
    ReportDefinition definition;
    ReportPage page;
    page.name = QStringLiteral("Seite1");
    // The types are listed in printing order, since bands are stored from top to bottom.
    for (BandType type : {BandType::ReportTitle, BandType::MasterData, BandType::PageFooter}) {
        ReportBand band;
        band.type = type;
        band.name = BandTypeName(type) + QStringLiteral("1");
        band.height = DefaultBandHeight(type);
        page.bands.push_back(band);
    }
    definition.pages.push_back(page);
    return definition;
}

const ReportBand* ReportDesignModel::findBand(const QString& name) const
{
    // bandIn() wants a mutable definition because the edits use it too. The cast only serves the
    // lookup, and the result is const again for the caller.
    return bandIn(const_cast<ReportDefinition&>(m_definition), name);
}

const ReportObject* ReportDesignModel::findObject(const QString& name) const
{
    return FindDesignObject(const_cast<ReportDefinition&>(m_definition), name);
}

QString ReportDesignModel::bandOf(const QString& objectName) const
{
    ReportBand* band = nullptr;
    // `band` is set only when the object was found, and the condition is evaluated before
    // band->name is read.
    return FindDesignObject(const_cast<ReportDefinition&>(m_definition), objectName, &band) ? band->name : QString();
}

int ReportDesignModel::pageOf(const QString& bandName) const
{
    for (size_t p = 0; p < m_definition.pages.size(); ++p)
        for (const ReportBand& b : m_definition.pages[p].bands)
            if (b.name == bandName)
                return static_cast<int>(p);
    return -1;
}

ReportBand* ReportDesignModel::bandIn(ReportDefinition& definition, const QString& name) const
{
    // An empty name means "no band" and must not match a band that happens to have no name.
    return name.isEmpty() ? nullptr : definition.findBand(name);
}

double ReportDesignModel::snap(double value) const
{
    // With snapping off the value passes unchanged. With the default grid of 8, 13 becomes 16 and
    // 11 becomes 8.
    return m_snap ? SnapToGrid(value, m_grid) : value;
}

// Writes straight into the model: no undo step is made and changed() is not emitted. restore()
// carries both values over, so a later undo cannot bring back an old name.
void ReportDesignModel::setReportInfo(const QString& name, const QString& description)
{
    m_definition.name = name;
    m_definition.description = description;
}

// Answers false when the edit reports no change; the copy is then dropped along with whatever the
// edit did to it, so an edit may give up halfway. A true answer means that changed() has already
// been emitted.
bool ReportDesignModel::apply(const QString& text, const Edit& edit, const QString& mergeKey)
{
    ReportDefinition after = m_definition;
    if (!edit(after))
        return false;
    // The epoch makes endMerge() work: the same caller key gives "script#0" before the call and
    // "script#1" after it, so the two steps no longer merge. An empty key stays empty and keeps
    // the step out of merging.
    const QString key = mergeKey.isEmpty() ? QString() : mergeKey + u'#' + QString::number(m_mergeEpoch);
    // The stack takes ownership of the command. The current definition is copied into it before
    // push() replaces m_definition.
    m_undo.push(new Snapshot(*this, text, m_definition, std::move(after), key));
    return true;
}

void ReportDesignModel::restore(const ReportDefinition& definition)
{
    // The snapshots carry a name and description of their own, possibly outdated ones. The current
    // values are saved first and put back after the assignment, which also means that loading
    // another definition keeps this report's name and description.
    const QString name = m_definition.name;
    const QString description = m_definition.description;
    m_definition = definition;
    m_definition.name = name;
    m_definition.description = description;
    Q_EMIT changed();
}

QString ReportDesignModel::addBand(int page, BandType type, const QString& anchorBand)
{
    QString added;
    apply(QStringLiteral("Band einfügen"), [&](ReportDefinition& def) {
        if (page < 0 || page >= static_cast<int>(def.pages.size()))
            return false;
        ReportPage& p = def.pages[static_cast<size_t>(page)];
        // The anchor has to be looked up in the copy, because BandInsertPosition() recognises it
        // by its address within this page.
        const ReportBand* anchor = p.findBand(anchorBand);
        const size_t position = BandInsertPosition(p, type, anchor);
        ReportBand band;
        band.type = type;
        band.name = UniqueDesignName(def, BandTypeName(type));
        band.height = DefaultBandHeight(type);
        if (type == BandType::DetailData) {
            // A detail band is bound to the nearest master band above its insert position. For
            // master A, master B and position 2 the search starts at index 1 and finds B; without
            // a master above, the binding stays empty.
            for (size_t i = position; i-- > 0;) {
                if (p.bands[i].type == BandType::MasterData) {
                    band.master = p.bands[i].name;
                    break;
                }
            }
        } else if (type == BandType::Child) {
            // Without an anchor the child belongs to the band directly above it, and at position 0
            // it has no parent. The anchor is read here because the insert below may move the
            // bands and leave the pointer dangling.
            band.parent = anchor ? anchor->name : (position > 0 ? p.bands[position - 1].name : QString());
        }
        added = band.name;
        p.bands.insert(p.bands.begin() + static_cast<std::ptrdiff_t>(position), std::move(band));
        return true;
    });
    return added;
}

void ReportDesignModel::removeBand(const QString& name)
{
    apply(QStringLiteral("Band löschen"), [&](ReportDefinition& def) {
        for (ReportPage& p : def.pages) {
            for (auto it = p.bands.begin(); it != p.bands.end(); ++it) {
                if (it->name == name) {
                    p.bands.erase(it);
                    // Returning at once matters, since erasing invalidates the iterators of both
                    // loops.
                    return true;
                }
            }
        }
        return false;
    });
}

void ReportDesignModel::moveBand(const QString& name, int delta)
{
    apply(QStringLiteral("Band verschieben"), [&](ReportDefinition& def) {
        for (ReportPage& p : def.pages) {
            for (size_t i = 0; i < p.bands.size(); ++i) {
                if (p.bands[i].name != name)
                    continue;
                // Signed arithmetic lets a move above the first band show up as a negative target
                // instead of wrapping around.
                const auto target = static_cast<qint64>(i) + delta;
                if (delta == 0 || target < 0 || target >= static_cast<qint64>(p.bands.size()))
                    return false;
                ReportBand band = std::move(p.bands[i]);
                p.bands.erase(p.bands.begin() + static_cast<std::ptrdiff_t>(i));
                // `target` is the index in the finished list, so it needs no correction after the
                // erase. Moving B by 2 in A B C D leaves A C D after the erase, and inserting at 3
                // gives A C D B.
                p.bands.insert(p.bands.begin() + static_cast<std::ptrdiff_t>(target), std::move(band));
                return true;
            }
        }
        return false;
    });
}

void ReportDesignModel::setBandHeight(const QString& name, double height)
{
    editBand(name, QStringLiteral("Bandhöhe ändern"), [height](ReportBand& band) {
        const double h = std::max(0.0, height);
        // The clamped value is compared, so dragging an already empty band further up makes no
        // undo step.
        if (band.height == h)
            return false;
        band.height = h;
        return true;
    });
}

QString ReportDesignModel::addObject(const QString& bandName, ObjectType type, QPointF position, QSizeF size)
{
    QString added;
    apply(QStringLiteral("%1 einfügen").arg(ObjectTypeCaption(type)), [&](ReportDefinition& def) {
        ReportBand* band = bandIn(def, bandName);
        if (!band)
            return false;
        ReportObject o;
        o.type = type;
        o.name = UniqueDesignName(def, ObjectNamePrefix(type));
        // A default-constructed QSizeF is -1 by -1 and thus invalid, which selects the default
        // size. A size with a zero side is valid and is used as given.
        const QSizeF s = size.isValid() ? size : DefaultObjectSize(type);
        // Snapping comes first and the clamp second, so a position left of or above the band ends
        // at 0 and not on a negative grid line.
        o.left = std::max(0.0, snap(position.x()));
        o.top = std::max(0.0, snap(position.y()));
        o.width = s.width();
        o.height = s.height();
        // A chart starts with the dataset its band is bound to, which may be empty.
        if (type == ObjectType::Chart)
            o.dataset = band->dataset;
        added = o.name;
        band->objects.push_back(std::move(o));
        growToFit(*band);
        return true;
    });
    return added;
}

QString ReportDesignModel::addFieldText(const QString& bandName, const QString& dataset, const QString& field,
                                        QPointF position)
{
    QString added;
    apply(QStringLiteral("Datenfeld einfügen"), [&](ReportDefinition& def) {
        ReportBand* band = bandIn(def, bandName);
        if (!band || dataset.isEmpty() || field.isEmpty())
            return false;
        ReportObject o;
        o.type = ObjectType::Text;
        o.name = fieldObjectName(def, field);
        o.text = u'[' + dataset + u'.' + field + u']';
        const QSizeF s = DefaultObjectSize(ObjectType::Text);
        o.left = std::max(0.0, snap(position.x()));
        o.top = std::max(0.0, snap(position.y()));
        o.width = s.width();
        o.height = s.height();
        const bool dataBand = band->type == BandType::MasterData || band->type == BandType::DetailData;
        // Binding the band is part of the same undo step as adding the object. A data band that
        // already has a dataset keeps it, even when the field comes from another one.
        if (dataBand && band->dataset.isEmpty())
            band->dataset = dataset;
        added = o.name;
        band->objects.push_back(std::move(o));
        growToFit(*band);
        return true;
    });
    return added;
}

void ReportDesignModel::removeObjects(const QStringList& names)
{
    apply(names.size() == 1 ? QStringLiteral("Objekt löschen") : QStringLiteral("Objekte löschen"),
          [&](ReportDefinition& def) {
              bool removed = false;
              // The inner loop runs over the names and not over the objects, so erasing does not
              // disturb it. Unknown names are skipped, and the bands keep their height.
              for (ReportPage& p : def.pages)
                  for (ReportBand& b : p.bands)
                      for (const QString& name : names)
                          if (const auto i = objectIndex(b, name)) {
                              b.objects.erase(b.objects.begin() + static_cast<std::ptrdiff_t>(*i));
                              removed = true;
                          }
              return removed;
          });
}

void ReportDesignModel::placeObjects(const std::vector<Placement>& placements)
{
    apply(QStringLiteral("Objekte verschieben"), [&](ReportDefinition& def) {
        bool changed = false;
        for (const Placement& placement : placements) {
            ReportBand* from = nullptr;
            // Object and bands are looked up anew for each placement, because an earlier one may
            // have moved objects within the vectors and made older pointers invalid.
            ReportObject* o = FindDesignObject(def, placement.object, &from);
            ReportBand* to = bandIn(def, placement.band);
            if (!o || !to)
                continue;
            // The rectangle is relative to the target band. It is taken without snapping, so the
            // caller has to snap beforehand; negative positions and sizes become 0.
            const QRectF rect(std::max(0.0, placement.rect.left()), std::max(0.0, placement.rect.top()),
                              std::max(0.0, placement.rect.width()), std::max(0.0, placement.rect.height()));
            if (to == from && QRectF(o->left, o->top, o->width, o->height) == rect)
                continue;
            o->left = rect.left();
            o->top = rect.top();
            o->width = rect.width();
            o->height = rect.height();
            if (to != from) {
                // The index must be found before the object is moved out, since the move may leave
                // its name empty. The object goes to the end of the target band's list, and the
                // band it leaves keeps its height.
                const size_t index = *objectIndex(*from, o->name);
                ReportObject moved = std::move(*o);
                from->objects.erase(from->objects.begin() + static_cast<std::ptrdiff_t>(index));
                to->objects.push_back(std::move(moved));
            }
            growToFit(*to);
            changed = true;
        }
        return changed;
    });
}

void ReportDesignModel::nudgeObjects(const QStringList& names, QPointF offset, QPointF growth)
{
    // The growth alone decides the undo text and the merge key, so a run of moves and a run of
    // resizes stay separate steps.
    const bool sizing = !growth.isNull();
    apply(
        sizing ? QStringLiteral("Größe ändern") : QStringLiteral("Objekte verschieben"),
        [&](ReportDefinition& def) {
            bool changed = false;
            for (const QString& name : names) {
                ReportBand* band = nullptr;
                ReportObject* o = FindDesignObject(def, name, &band);
                if (!o)
                    continue;
                const ReportObject before = *o;
                // Each object is clamped on its own: with an offset of -8, an object at left 3
                // stops at 0 while one at 40 goes to 32, so their distance can change at the edge.
                o->left = std::max(0.0, o->left + offset.x());
                o->top = std::max(0.0, o->top + offset.y());
                o->width = std::max(0.0, o->width + growth.x());
                o->height = std::max(0.0, o->height + growth.y());
                // Compared after clamping, so an arrow press against the band's edge leaves no
                // empty undo step.
                changed = changed || o->left != before.left || o->top != before.top || o->width != before.width ||
                          o->height != before.height;
                growToFit(*band);
            }
            return changed;
        },
        (sizing ? QStringLiteral("size:") : QStringLiteral("move:")) + names.join(u','));
}

void ReportDesignModel::editObject(const QString& name, const QString& text, const ObjectEdit& edit,
                                   const QString& mergeKey)
{
    apply(
        text,
        [&](ReportDefinition& def) {
            ReportBand* band = nullptr;
            ReportObject* o = FindDesignObject(def, name, &band);
            // The edit works on the copy's object; when it answers false, anything it already
            // wrote is discarded. When it answers true, the band is grown afterwards, as the edit
            // may have changed top or height.
            if (!o || !edit(*o))
                return false;
            growToFit(*band);
            return true;
        },
        mergeKey.isEmpty() ? QString() : QStringLiteral("object:") + name + u':' + mergeKey);
}

void ReportDesignModel::editBand(const QString& name, const QString& text, const BandEdit& edit,
                                 const QString& mergeKey)
{
    apply(
        text,
        [&](ReportDefinition& def) {
            ReportBand* band = bandIn(def, name);
            // A missing band counts as no change, and the edit is then not called.
            return band && edit(*band);
        },
        mergeKey.isEmpty() ? QString() : QStringLiteral("band:") + name + u':' + mergeKey);
}

void ReportDesignModel::editPage(int page, const QString& text, const PageEdit& edit, const QString& mergeKey)
{
    apply(
        text,
        [&](ReportDefinition& def) {
            // The range check has to stand before the cast to size_t, and && keeps the index from
            // being used when the check fails.
            return page >= 0 && page < static_cast<int>(def.pages.size()) && edit(def.pages[static_cast<size_t>(page)]);
        },
        mergeKey.isEmpty() ? QString() : QStringLiteral("page:%1:").arg(page) + mergeKey);
}

bool ReportDesignModel::rename(const QString& oldName, const QString& newName, QString* why)
{
    auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (oldName == newName)
        return true;
    if (!IsValidDesignName(newName))
        return fail(QStringLiteral("Der Name \"%1\" ist nicht gültig: erlaubt sind Buchstaben, Ziffern und \"_\", "
                                   "am Anfang ein Buchstabe.")
                        .arg(newName));
    // The check for used names ignores case and would find the item itself, so a rename that
    // changes only the case, such as "memo1" to "Memo1", skips it.
    if (oldName.compare(newName, Qt::CaseInsensitive) != 0 && DesignNameUsed(m_definition, newName))
        return fail(QStringLiteral("Der Name \"%1\" ist bereits vergeben.").arg(newName));
    // Checked before the signal, so listeners are not told of a rename of something that does not
    // exist. `why` stays untouched in this case.
    if (!findObject(oldName) && !findBand(oldName))
        return false;
    // Must come before apply(), which emits changed(): a listener that looks up its selection by
    // name then already needs the new one.
    Q_EMIT renamed(oldName, newName);
    return apply(QStringLiteral("Umbenennen"), [&](ReportDefinition& def) {
        if (ReportObject* o = FindDesignObject(def, oldName)) {
            o->name = newName;
            return true;
        }
        ReportBand* band = bandIn(def, oldName);
        if (!band)
            return false;
        band->name = newName;
        // Details and child bands name their master and parent.
        for (ReportPage& p : def.pages) {
            for (ReportBand& b : p.bands) {
                if (b.master == oldName)
                    b.master = newName;
                if (b.parent == oldName)
                    b.parent = newName;
            }
        }
        return true;
    });
}

int ReportDesignModel::addPage()
{
    int added = -1;
    apply(QStringLiteral("Seite einfügen"), [&](ReportDefinition& def) {
        ReportPage page;
        if (!def.pages.empty()) {
            page.paperSize = def.pages.back().paperSize;
            page.landscape = def.pages.back().landscape;
            page.margins = def.pages.back().margins;
        }
        // Counting starts at the number the new page would have and goes on until the name is
        // free. If only "Seite2" is left after a removal, n starts at 2, finds it taken and gives
        // "Seite3".
        for (int n = static_cast<int>(def.pages.size()) + 1;; ++n) {
            page.name = QStringLiteral("Seite%1").arg(n);
            if (std::none_of(def.pages.begin(), def.pages.end(),
                             [&](const ReportPage& p) { return p.name == page.name; }))
                break;
        }
        def.pages.push_back(std::move(page));
        added = static_cast<int>(def.pages.size()) - 1;
        return true;
    });
    return added;
}

void ReportDesignModel::removePage(int page)
{
    apply(QStringLiteral("Seite löschen"), [&](ReportDefinition& def) {
        // A definition keeps at least one page.
        if (def.pages.size() < 2 || page < 0 || page >= static_cast<int>(def.pages.size()))
            return false;
        def.pages.erase(def.pages.begin() + page);
        return true;
    });
}

void ReportDesignModel::setVariables(const std::vector<ReportVariable>& variables)
{
    apply(
        QStringLiteral("Variablen ändern"),
        [&](ReportDefinition& def) {
            // The form with both end iterators also copes with lists of different length. Order
            // counts, so swapping two variables is a change.
            const bool same = std::equal(def.variables.begin(), def.variables.end(), variables.begin(), variables.end(),
                                         [](const ReportVariable& a, const ReportVariable& b) {
                                             return a.name == b.name && a.expression == b.expression;
                                         });
            if (same)
                return false;
            def.variables = variables;
            return true;
        },
        QStringLiteral("variables"));
}

void ReportDesignModel::setScript(const QString& script)
{
    apply(
        QStringLiteral("Skript ändern"),
        [&](ReportDefinition& def) {
            if (def.script == script)
                return false;
            def.script = script;
            return true;
        },
        QStringLiteral("script"));
}

// Always makes a step, even when the new definition equals the old one.
void ReportDesignModel::replaceDefinition(const ReportDefinition& definition)
{
    apply(QStringLiteral("Report laden"), [&](ReportDefinition& def) {
        def = definition;
        if (def.pages.empty())
            def.pages = NewDefinition().pages;
        return true;
    });
}

QString ReportDesignModel::copyObjects(const QStringList& names) const
{
    ReportDefinition clip;
    ReportPage page;
    ReportBand band;
    band.name = QStringLiteral("Zwischenablage");
    // The order of the names becomes the order in the clip, and names without an object are
    // skipped. Positions stay relative to the band the objects came from, which the clip does not
    // record.
    for (const QString& name : names)
        if (const ReportObject* o = findObject(name))
            band.objects.push_back(*o);
    if (band.objects.empty())
        return {};
    page.bands.push_back(std::move(band));
    clip.pages.push_back(std::move(page));
    return WriteReportDefinition(clip);
}

QStringList ReportDesignModel::pasteObjects(const QString& text, const QString& bandName, QString* error)
{
    QString why;
    const std::optional<ReportDefinition> clip = ParseReportDefinition(text, &why);
    QStringList pasted;
    // A text that cannot be parsed never reaches apply(), so it leaves no undo step and `why`
    // holds the parser's reason.
    if (clip)
        apply(QStringLiteral("Einfügen"), [&](ReportDefinition& def) {
            ReportBand* band = bandIn(def, bandName);
            return band && pasteInto(def, *band, *clip, pasted, why);
        });
    if (error)
        *error = why;
    return pasted;
}

bool ReportDesignModel::pasteInto(ReportDefinition& def, ReportBand& band, const ReportDefinition& clip,
                                  QStringList& pasted, QString& why) const
{
    // The objects of the report and the clip are counted before anything is added, so a paste goes
    // in completely or not at all. Reaching the limit exactly is still allowed.
    size_t objects = 0;
    for (const ReportDefinition* d : {const_cast<const ReportDefinition*>(&def), &clip})
        for (const ReportPage& p : d->pages)
            for (const ReportBand& b : p.bands)
                objects += b.objects.size();
    if (objects > static_cast<size_t>(ReportObjectLimit)) {
        const QLocale german(QLocale::German);
        why = QStringLiteral("Der Report hätte danach %1 Objekte; erlaubt sind höchstens %2.")
                  .arg(german.toString(static_cast<qulonglong>(objects)), german.toString(ReportObjectLimit));
        return false;
    }
    // Collected once for the whole paste, since UniqueDesignName() would scan the definition again
    // for each object.
    DesignNames names(def);
    // Pasted onto itself, a copy sits a grid step off per copy on that spot so that all can be seen.
    using Spot = std::array<double, 4>;
    std::set<Spot> taken;
    std::map<Spot, int> steps;
    for (const ReportObject& o : band.objects)
        taken.insert({o.left, o.top, o.width, o.height});
    for (const ReportPage& p : clip.pages) {
        for (const ReportBand& b : p.bands) {
            for (ReportObject o : b.objects) {
                // A valid, free name survives the paste. Otherwise the object gets the next number
                // for its type, and either way the name is reserved, so a second object in the
                // clip cannot get it too.
                if (!IsValidDesignName(o.name) || names.used(o.name))
                    o.name = names.take(ObjectNamePrefix(o.type));
                else
                    names.add(o.name);
                const Spot wanted{o.left, o.top, o.width, o.height};
                // Counts per original spot, so several clip objects with the same rectangle
                // continue where the previous one stopped.
                int& step = steps[wanted];
                // With a grid of 8, an object at 16/16 pasted onto itself finds step 0 taken and
                // lands at 24/24; pasting the same clip again gives 32/32. The loop ends because
                // setGrid() accepts only positive values and `taken` is finite.
                while (taken.contains({o.left + step * m_grid, o.top + step * m_grid, o.width, o.height}))
                    ++step;
                o.left += step * m_grid;
                o.top += step * m_grid;
                taken.insert({o.left, o.top, o.width, o.height});
                pasted << o.name;
                band.objects.push_back(std::move(o));
            }
        }
    }
    growToFit(band);
    return !pasted.isEmpty();
}
