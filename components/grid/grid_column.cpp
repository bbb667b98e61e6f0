/*
 * Keeps the state of the grid's columns and passes changes on to the grid as a repaint, a geometry
 * update or a full layout. Columns reach the grid through their collection, so without one they
 * only store values. Sorting is state shared between columns: each knows just its own rank, so
 * ApplySort gathers the ranks of the whole collection, changes the order and renumbers it. Check
 * boxes work in both directions, from a field value to a state and from a state back into the
 * dataset's record. The collection owns the columns and replaces the default ones as soon as code
 * adds its own.
 */
#include "components/grid/grid_column.h"

#include <QHeaderView>
#include <QLocale>

#include <algorithm>

#include "components/grid/db_grid.h"
#include "data/dataset/dataset.h"

QStringList SplitCheckValues(const QString& values)
{
    // Empty entries are kept: "J;;1" gives three entries, the middle one empty, which then matches
    // an empty text.
    QStringList list = values.split(u';');
    for (QString& v : list)
        v = v.trimmed();
    return list;
}

// Works on a passed value rather than the field's current one, so a row other than the current
// record can be judged too. With checked "J;1" and unchecked "N;0" the value "j" gives 1, "0"
// gives 0 and "x" gives 2.
int CheckStateOfValue(const Field& field, const QVariant& value, const QString& checked, const QString& unchecked)
{
    if (IsNullValue(value))
        return 2;
    // Boolean fields are settled before any text is built, so the value lists have no effect on
    // them.
    if (field.dataType() == FieldType::Boolean)
        return value.toBool() ? 1 : 0;
    // The edit text of the value, as the field would give it.
    QString text;
    switch (field.dataType()) {
    case FieldType::Date:
        text = value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        break;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        // The lists must hold numbers in German notation: 1.5 becomes "1,5" and would not match an
        // entry "1.5".
        text = QLocale(QLocale::German, QLocale::Germany).toString(value.toDouble(), 'g', 15);
        break;
    default:
        text = value.toString();
        break;
    }
    const auto matches = [&text](const QString& list) {
        const QStringList entries = SplitCheckValues(list);
        return std::any_of(entries.begin(), entries.end(),
                           [&](const QString& e) { return e.compare(text, Qt::CaseInsensitive) == 0; });
    };
    const bool isChecked = matches(checked);
    const bool isUnchecked = matches(unchecked);
    // Equal flags mean the text is in both lists or in neither, so neither state can be preferred.
    if (isChecked == isUnchecked)
        return 2;
    return isChecked ? 1 : 0;
}

namespace {
bool isIndexStyle(TZorvColumnDrawStyle style)
{
    return style == TZorvColumnDrawStyle::cdsIndex || style == TZorvColumnDrawStyle::cdsIndexFixed;
}

bool isNumeric(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return true;
    default:
        return false;
    }
}
} // namespace

bool IsNumberField(const Field* field)
{
    return field && isNumeric(field->dataType());
}

TZorvDevColumn::TZorvDevColumn(TZorvDevDbGridColumns* collection) : m_collection(collection) {}

TZorvDevDbGrid* TZorvDevColumn::Grid() const
{
    return m_collection ? m_collection->Grid() : nullptr;
}

int TZorvDevColumn::Index() const
{
    return m_collection ? m_collection->IndexOf(this) : -1;
}

// Repaint covers the title row too, because captions and cells are painted in separate viewports.
// Geometry is for width and visibility, Structure for changes of field or draw style.
void TZorvDevColumn::changed(Change change)
{
    TZorvDevDbGrid* grid = Grid();
    if (!grid)
        return;
    switch (change) {
    case Change::Repaint:
        grid->viewport()->update();
        grid->horizontalHeader()->viewport()->update();
        break;
    case Change::Geometry:
        grid->ColumnGeometryChanged();
        break;
    case Change::Structure:
        grid->LayoutChanged();
        break;
    }
}

void TZorvDevColumn::SetFieldName(const QString& name)
{
    if (m_fieldName == name)
        return;
    m_fieldName = name;
    changed(Change::Structure);
}

// Looked up by name on every call and not cached, so a new dataset or field name takes effect at
// once. Callers must expect nullptr.
Field* TZorvDevColumn::GetField() const
{
    TZorvDevDbGrid* grid = Grid();
    Dataset* ds = grid ? grid->DataSource() : nullptr;
    if (!ds || m_fieldName.isEmpty())
        return nullptr;
    return ds->findField(m_fieldName);
}

QString TZorvDevColumn::TitleCaption() const
{
    if (!m_title.Caption.isEmpty())
        return m_title.Caption;
    if (Field* f = GetField())
        return f->displayLabel();
    return m_fieldName;
}

void TZorvDevColumn::SetTitleCaption(const QString& caption)
{
    m_title.Caption = caption;
    changed(Change::Repaint);
}

Qt::Alignment TZorvDevColumn::Alignment() const
{
    if (m_alignmentSet)
        return m_alignment;
    const Field* f = GetField();
    return IsNumberField(f) ? Qt::AlignRight : Qt::AlignLeft;
}

void TZorvDevColumn::SetAlignment(Qt::Alignment alignment)
{
    // Only the horizontal part is kept. From here on the field type no longer decides the
    // alignment, and RestoreDefaults does not undo that.
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    m_alignmentSet = true;
    changed(Change::Repaint);
}

void TZorvDevColumn::SetWidth(int width)
{
    width = std::max(width, 0);
    // While the column stretches, only the shown width changes; the fixed width stays as the one
    // to return to.
    if (!m_autoWidth)
        m_fixedWidth = width;
    if (m_width == width)
        return;
    m_width = width;
    changed(Change::Geometry);
}

void TZorvDevColumn::SetVisible(bool on)
{
    if (m_visible == on)
        return;
    m_visible = on;
    changed(Change::Geometry);
}

void TZorvDevColumn::SetColor(const QColor& color)
{
    m_color = color;
    changed(Change::Repaint);
}

void TZorvDevColumn::SetReadOnly(bool on)
{
    // A request to make an index column writable is overruled without notice.
    m_readOnly = isIndexStyle(m_drawStyle) ? true : on;
}

void TZorvDevColumn::SetDrawStyle(TZorvColumnDrawStyle style)
{
    if (m_drawStyle == style)
        return;
    // Stored before ApplySort, which reads the draw style to decide whether the column may be
    // sorted at all.
    m_drawStyle = style;
    if (isIndexStyle(style)) {
        ApplySort(TZorvDevSorting::ssNoSorting, -1, true);
        m_readOnly = true;
    }
    changed(Change::Structure);
}

void TZorvDevColumn::SetTextEllipsis(bool on)
{
    m_textEllipsis = on;
    changed(Change::Repaint);
}

void TZorvDevColumn::SetAutoWidth(bool on)
{
    if (m_autoWidth == on)
        return;
    if (on) {
        // Only one column of a grid stretches; the others return to their own widths.
        if (m_collection) {
            for (int i = 0; i < m_collection->Count(); ++i) {
                TZorvDevColumn* other = m_collection->Items(i);
                if (other != this && other->m_autoWidth) {
                    other->m_autoWidth = false;
                    other->m_width = other->m_fixedWidth;
                }
            }
        }
        // Remembers the width from before stretching: a column of 64 that grows to 300 goes back
        // to 64 when AutoWidth is switched off.
        m_fixedWidth = m_width;
        m_autoWidth = true;
    } else {
        m_autoWidth = false;
        m_width = m_fixedWidth;
    }
    changed(Change::Geometry);
}

void TZorvDevColumn::SetSortState(TZorvDevSorting state)
{
    // A sorted column keeps its rank and only changes direction; an unsorted one is added behind
    // the last rank.
    ApplySort(state, m_sortIndex, true);
}

void TZorvDevColumn::SetSortIndex(int index)
{
    // An index below 0 takes a sorted column out of the sort. On an unsorted column no index
    // starts a sort, since the state stays as it is.
    ApplySort(m_sortState, index, true);
}

// Puts the sorted columns into a list by rank, changes this column's place in it, then renumbers
// from 0 without gaps. With A 0, B 1, C 2, moving C to rank 0 gives C 0, A 1, B 2. Removing A
// instead gives B 0, C 1.
void TZorvDevColumn::ApplySort(TZorvDevSorting state, int rank, bool multiColumn)
{
    const Field* field = GetField();
    // Index columns and fields that are not data fields can't be sorted, whatever is asked. A
    // column whose field is not found is let through.
    if (isIndexStyle(m_drawStyle) || (field && !field->isDataField()))
        state = TZorvDevSorting::ssNoSorting;
    if (rank < 0)
        rank = -1;
    // Nothing changes, so the grid is not told and no sort event can follow from here.
    if (state == m_sortState && rank == m_sortIndex)
        return;

    const auto sorted = [](TZorvDevSorting s) {
        return s == TZorvDevSorting::ssAscending || s == TZorvDevSorting::ssDescending;
    };

    // The sorted columns at their ranks; gaps stay empty until renumbering.
    std::vector<TZorvDevColumn*> list;
    if (m_collection) {
        std::vector<TZorvDevColumn*> ranked;
        for (int i = 0; i < m_collection->Count(); ++i) {
            TZorvDevColumn* c = m_collection->Items(i);
            if (c->IsSorted())
                ranked.push_back(c);
        }
        // A negative rank counts as 0 here. The stable sort leaves columns of equal rank in their
        // grid order.
        std::stable_sort(ranked.begin(), ranked.end(), [](const TZorvDevColumn* a, const TZorvDevColumn* b) {
            return std::max(a->m_sortIndex, 0) < std::max(b->m_sortIndex, 0);
        });
        for (TZorvDevColumn* c : ranked) {
            const size_t at = static_cast<size_t>(std::max(c->m_sortIndex, 0));
            if (at >= list.size())
                list.resize(at + 1, nullptr);
            // Two columns may claim the same rank; the later one goes right behind the first
            // instead of overwriting it.
            if (list[at])
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(at) + 1, c);
            else
                list[at] = c;
        }
    } else if (IsSorted()) {
        list.push_back(this);
    }
    const auto removeSelf = [&] {
        // Leaves an empty place instead of erasing; the common clean-up below closes it.
        std::replace(list.begin(), list.end(), this, static_cast<TZorvDevColumn*>(nullptr));
    };

    // A newly sorted column goes to the end and the rank passed in is not used: with A 0 and B 1
    // sorted, C becomes 2 even when called with 0.
    if (!IsSorted()) {
        m_sortState = state;
        if (sorted(state))
            list.push_back(this);
        else
            m_sortIndex = -1;
    } else if (!sorted(state)) {
        m_sortState = state;
        m_sortIndex = -1;
        removeSelf();
    } else if (rank == -1) {
        // For a sorted column, rank -1 means removal even if the state asks for a direction.
        m_sortState = TZorvDevSorting::ssUnsorted;
        m_sortIndex = -1;
        removeSelf();
    } else if (rank == m_sortIndex) {
        // Same rank, other direction: the list order stays.
        m_sortState = state;
    } else {
        // Taken out first, so the rank counts among the other columns. A rank past the end is
        // padded with empty places that vanish below: A moved to 5 among A, B, C ends at 2.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (static_cast<size_t>(rank) > list.size())
            list.resize(static_cast<size_t>(rank), nullptr);
        list.insert(list.begin() + rank, this);
        m_sortState = state;
    }

    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->m_sortIndex = static_cast<int>(i);

    // Told last, when states and ranks are final, so the grid can read a complete order.
    // multiColumn is only handed on; it has no influence on the ranks set here.
    if (TZorvDevDbGrid* grid = Grid())
        grid->SortColumnsChanged(this, multiColumn);
}

void TZorvDevColumn::SetValueChecked(const QString& values)
{
    // A text equal to the other list is ignored as well, so this setter does not make both lists
    // the same, which would leave every match undetermined.
    if (values == m_valueChecked || values == m_valueUnchecked)
        return;
    m_valueChecked = values;
    changed(Change::Repaint);
}

void TZorvDevColumn::SetValueUnchecked(const QString& values)
{
    if (values == m_valueChecked || values == m_valueUnchecked)
        return;
    m_valueUnchecked = values;
    changed(Change::Repaint);
}

void TZorvDevColumn::SetImageList(PanelImageList* images)
{
    if (m_imageList == images)
        return;
    if (m_imageList && Grid())
        QObject::disconnect(m_imageList, nullptr, Grid(), nullptr);
    m_imageList = images;
    if (images && Grid()) {
        TZorvDevDbGrid* grid = Grid();
        // The grid is the context object of both connections, so Qt ends them when the grid is
        // destroyed.
        QObject::connect(images, &PanelImageList::changed, grid, [grid] { grid->viewport()->update(); });
        // A destroyed list is dropped by the QPointer; the grid lays out again.
        QObject::connect(images, &QObject::destroyed, grid, [grid] { grid->LayoutChanged(); });
    }
    changed(Change::Repaint);
}

void TZorvDevColumn::SetPickList(const QStringList& list)
{
    m_pickList = list;
    changed(Change::Repaint);
}

void TZorvDevColumn::SetIndexFormat(const QString& format)
{
    m_indexFormat = format;
    changed(Change::Repaint);
}

int TZorvDevColumn::GetCheckState() const
{
    const Field* f = GetField();
    // Without an open dataset there is no record to read, so the state is undetermined.
    if (!f || !f->dataSet() || !f->dataSet()->active())
        return 2;
    return CheckStateOfValue(*f, f->value(), m_valueChecked, m_valueUnchecked);
}

// Not a mere query: when the flags allow it, the dataset is put into edit. Call it only right
// before writing. The grid's own ReadOnly is on by default and blocks every change until it is
// switched off.
bool TZorvDevColumn::canModify() const
{
    TZorvDevDbGrid* grid = Grid();
    Field* f = GetField();
    if (!grid || grid->ReadOnly() || m_readOnly || !f || f->readOnly())
        return false;
    Dataset* ds = f->dataSet();
    if (!ds || !ds->active() || ds->readOnly())
        return false;
    ds->edit();
    // The state is checked after edit(), because only a dataset really in edit or insert may be
    // written.
    return ds->state() == DatasetState::Edit || ds->state() == DatasetState::Insert;
}

void TZorvDevColumn::SetCheckState(int state)
{
    if (!canModify())
        return;
    Field* f = GetField();
    const bool boolean = f->dataType() == FieldType::Boolean;
    if (state == 2) {
        // Undetermined is stored as NULL. A required field can't take that, so it falls through to
        // unchecked.
        if (!f->required()) {
            f->clear();
            return;
        }
        state = 0;
    }
    if (boolean)
        f->setValue(state == 1);
    else
        f->setAsString(SplitCheckValues(state == 1 ? m_valueChecked : m_valueUnchecked).value(0));
}

void TZorvDevColumn::ToggleCheck()
{
    SetCheckState(GetCheckState() == 0 ? 1 : 0);
}

// Copies the settings but stays in its own collection. Plain members are copied silently and the
// grid is told at the end; field name and draw style must be in place before ApplySort, which
// tests both.
void TZorvDevColumn::Assign(const TZorvDevColumn& o)
{
    if (&o == this)
        return;
    m_fieldName = o.m_fieldName;
    m_title = o.m_title;
    m_alignment = o.m_alignment;
    m_alignmentSet = o.m_alignmentSet;
    m_width = o.m_width;
    m_visible = o.m_visible;
    m_color = o.m_color;
    m_readOnly = o.m_readOnly;
    m_drawStyle = o.m_drawStyle;
    m_valueChecked = o.m_valueChecked;
    m_valueUnchecked = o.m_valueUnchecked;
    m_description = o.m_description;
    m_textEllipsis = o.m_textEllipsis;
    m_fixedWidth = o.m_fixedWidth;
    m_autoWidth = o.m_autoWidth;
    m_pickList = o.m_pickList;
    m_indexFormat = o.m_indexFormat;
    // Goes through the setter, as a copied pointer alone would not connect the list's signals to
    // this grid.
    SetImageList(o.m_imageList);
    ApplySort(o.m_sortState, o.m_sortIndex, true);
    changed(Change::Structure);
}

// Field name, title, alignment, colour, visibility, read-only flag, pictures and pick list keep
// their values.
void TZorvDevColumn::RestoreDefaults()
{
    m_fixedWidth = DefaultWidth;
    m_width = DefaultWidth;
    m_autoWidth = false;
    // Reset before ApplySort, which would otherwise turn the unsorted state of an index column
    // into ssNoSorting.
    m_drawStyle = TZorvColumnDrawStyle::cdsDefault;
    m_valueChecked.clear();
    m_valueUnchecked.clear();
    m_textEllipsis = false;
    ApplySort(TZorvDevSorting::ssUnsorted, -1, true);
    changed(Change::Structure);
}

// ---------------------------------------------------------------- collection

TZorvDevDbGridColumns::TZorvDevDbGridColumns(TZorvDevDbGrid* grid) : m_grid(grid) {}

TZorvDevDbGridColumns::~TZorvDevDbGridColumns()
{
    // The columns go with the grid; nobody is told any more.
    m_grid = nullptr;
    m_items.clear();
}

TZorvDevColumn* TZorvDevDbGridColumns::Items(int index) const
{
    // An index out of range, such as -1 for no selection, gives nullptr, so callers can pass one
    // on unchecked but must test the result.
    return index >= 0 && index < Count() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

int TZorvDevDbGridColumns::IndexOf(const TZorvDevColumn* column) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items[static_cast<size_t>(i)].get() == column)
            return i;
    }
    return -1;
}

TZorvDevColumn* TZorvDevDbGridColumns::FindByField(const QString& fieldName) const
{
    for (const auto& c : m_items) {
        if (c->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c.get();
    }
    return nullptr;
}

TZorvDevColumn* TZorvDevDbGridColumns::Add()
{
    // The first column added in code discards the default ones, so pointers to those columns are
    // invalid afterwards.
    if (!m_customized) {
        m_items.clear();
        m_customized = true;
    }
    m_items.push_back(std::make_unique<TZorvDevColumn>(this));
    if (m_grid)
        m_grid->LayoutChanged();
    return m_items.back().get();
}

TZorvDevColumn* TZorvDevDbGridColumns::Add(const QString& fieldName, const QString& caption, int width)
{
    TZorvDevColumn* c = Add();
    c->m_fieldName = fieldName;
    c->m_title.Caption = caption;
    // Both widths are set, so a later switch of AutoWidth has the right one to return to. Direct
    // member access spares a notice per value; one layout follows.
    c->m_width = c->m_fixedWidth = width;
    if (m_grid)
        m_grid->LayoutChanged();
    return c;
}

void TZorvDevDbGridColumns::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    TZorvDevColumn* c = Items(index);
    // Unsorted while still in the collection, so that the remaining ranks close up and the grid
    // hears of it: deleting B from A 0, B 1, C 2 leaves C at 1.
    if (c->IsSorted())
        c->ApplySort(TZorvDevSorting::ssUnsorted, -1, true);
    m_items.erase(m_items.begin() + index);
    if (m_grid)
        m_grid->LayoutChanged();
}

void TZorvDevDbGridColumns::Clear()
{
    m_items.clear();
    // Must be reset before the grid is told, since RebuildDefault does nothing while it is set.
    m_customized = false;
    if (m_grid) {
        // The columns went without ApplySort, so the grid's sort list has to be rebuilt
        // separately.
        m_grid->RebuildSortList();
        m_grid->LayoutChanged();
    }
}

void TZorvDevDbGridColumns::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    auto item = std::move(m_items[static_cast<size_t>(from)]);
    m_items.erase(m_items.begin() + from);
    // The target is the index after removal, which is the final position: moving 0 to 2 in A, B,
    // C, D gives B, C, A, D. Column pointers stay valid and sort ranks do not change.
    m_items.insert(m_items.begin() + to, std::move(item));
    if (m_grid)
        m_grid->LayoutChanged();
}

// Reuses the existing column object for a field that stays, so its width, colour and other
// settings survive along with the sort. Columns of vanished fields are destroyed on return. Ranks
// are not renumbered here and the grid is not notified.
void TZorvDevDbGridColumns::RebuildDefault(const QStringList& fieldNames)
{
    if (m_customized)
        return;
    // Keep the sort of fields that stay.
    std::vector<std::unique_ptr<TZorvDevColumn>> old = std::move(m_items);
    m_items.clear();
    for (const QString& name : fieldNames) {
        auto it = std::find_if(old.begin(), old.end(), [&](const auto& c) {
            // Columns already taken over leave an empty pointer in the old list, hence the test; a
            // name that occurs twice gets a new column the second time.
            return c && c->FieldName().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it != old.end()) {
            m_items.push_back(std::move(*it));
        } else {
            auto c = std::make_unique<TZorvDevColumn>(this);
            c->m_fieldName = name;
            m_items.push_back(std::move(c));
        }
    }
}
