/*
 * Helpers on top of Dataset and Field: reading fields with fallbacks, telling whether an edit
 * holds real changes, setting flags over all rows, and checking a key's form. The functions that
 * visit all rows use RowWalk, which settles an open edit, silences the controls and returns to the
 * starting row. GridChecksToMask and MaskToGridChecks are counterparts and take their bit numbers
 * from gridRowBits, so both agree on which row has which bit.
 */
#include "data/dataset/dataset_helpers.h"

#include <utility>

#include "data/core/conversions.h"
#include "data/core/db_error.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"

bool IsEditing(const Dataset& dataset)
{
    return dataset.state() == DatasetState::Edit || dataset.state() == DatasetState::Insert;
}

namespace {

// False for a null field too, so callers need no test of their own.
bool isIntegerField(const Field* field)
{
    return field && (field->dataType() == FieldType::Integer || field->dataType() == FieldType::LargeInt);
}

bool isDateTimeField(const Field* field)
{
    return field && (field->dataType() == FieldType::DateTime || field->dataType() == FieldType::Date ||
                     field->dataType() == FieldType::Time);
}

// Stops the controls for a walk over the rows and returns to the starting row afterwards.
class RowWalk {
public:
    // The order matters: settling the edit can throw or change the current row, so the bookmark is
    // taken after it. Controls are disabled last, because the destructor does not run if the
    // constructor throws.
    explicit RowWalk(Dataset& dataset) : m_dataset(dataset)
    {
        m_dataset.checkBrowseMode();
        m_start = m_dataset.bookmark();
        m_dataset.disableControls();
    }
    ~RowWalk() { finish(); }
    // A copy would enable the controls a second time.
    RowWalk(const RowWalk&) = delete;
    RowWalk& operator=(const RowWalk&) = delete;

    // Bookmarks of every row, so that posts that re-sort or filter rows skip none.
    std::vector<Bookmark> bookmarks()
    {
        std::vector<Bookmark> result;
        for (m_dataset.first(); !m_dataset.eof(); m_dataset.next())
            result.push_back(m_dataset.bookmark());
        return result;
    }

    // Runs from the destructor, possibly while an exception is under way, so nothing may escape.
    // Enabling the controls stands outside the try block and happens even if going back fails.
    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        try {
            // Only a failed step leaves an edit behind; it is dropped, not posted.
            if (IsEditing(m_dataset))
                m_dataset.cancel();
            // The starting row may be gone from the view, for instance when a post made the filter
            // reject it.
            if (m_dataset.bookmarkValid(m_start))
                m_dataset.gotoBookmark(m_start);
        } catch (...) {
            // The walk's own error is the one to report.
        }
        m_dataset.enableControls();
    }

private:
    Dataset& m_dataset;
    Bookmark m_start;
    bool m_done = false;
};

[[noreturn]] void tooManyGridRows(const Dataset& dataset)
{
    throw DataError(QStringLiteral("Zu viele Gridzeilen in \"%1\"").arg(dataset.objectName()));
}

// The bookmark and mask bit of every grid row: the row's lfdNr when the grid has one,
// else its position. A row without a bit below 32 cannot be kept in the mask.
std::vector<std::pair<Bookmark, int>> gridRowBits(Dataset& dataset, RowWalk& walk)
{
    const Field* lfdNr = dataset.findField(QStringLiteral("lfdNr"));
    std::vector<std::pair<Bookmark, int>> rows;
    const std::vector<Bookmark> marks = walk.bookmarks();
    for (int index = 0; index < static_cast<int>(marks.size()); ++index) {
        // The limit holds for the number of rows as well: a 33rd row fails even if its lfdNr is
        // below 32.
        if (index >= 32)
            tooManyGridRows(dataset);
        int bit = index;
        if (lfdNr) {
            dataset.gotoBookmark(marks[index]);
            bit = lfdNr->asInteger();
        }
        if (bit < 0 || bit >= 32)
            tooManyGridRows(dataset);
        rows.emplace_back(marks[index], bit);
    }
    return rows;
}

} // namespace

// Throws for a missing or non-integer field, where IntFieldValue would return 0.
Money CentsFieldToValue(const Field* field)
{
    if (!isIntegerField(field))
        throw DataError(QStringLiteral("kein gültiges Integerfeld"));
    return CentsToValue(field->asLargeInt());
}

QString DateFieldToText(const Field* field)
{
    if (!isDateTimeField(field) || field->isNull())
        return kNoDateText;
    return DateToText(field->asDateTime());
}

QDateTime DateFieldValue(const Field* field)
{
    if (!isDateTimeField(field) || field->isNull())
        return {};
    return field->asDateTime();
}

// 0 stands for a missing field, a wrong type and NULL alike; callers cannot tell these from a
// stored 0.
int IntFieldValue(const Field* field)
{
    if (!isIntegerField(field) || field->isNull())
        return 0;
    return field->asInteger();
}

// Compares old and current values field by field, so a value typed back to its old state counts as
// unchanged. Beware of the side effect: if nothing differs, the edit is cancelled, and a row being
// inserted is dropped with it.
bool IsRecordModified(Dataset* dataset)
{
    if (!dataset || !IsEditing(*dataset))
        return false;
    dataset->updateRecord();
    bool changed = false;
    for (Field* field : dataset->fields()) {
        if (!field->isDataField())
            continue;
        const QVariant before = field->oldValue();
        const QVariant now = field->value();
        if (field->dataType() == FieldType::LargeInt) {
            // NULL against a number is a change, even NULL against 0.
            changed = IsNullValue(before) != IsNullValue(now) ||
                      (!IsNullValue(before) && before.toLongLong() != now.toLongLong());
        } else {
            changed = !FieldValuesEqual(before, now);
        }
        if (changed)
            break;
    }
    if (!changed)
        dataset->cancel();
    return changed;
}

// For an insert this goes by the modified flag and leaves the row in place, whereas
// IsRecordModified could cancel it. An edit is passed on to that function and may end there.
bool HasUnsavedInput(Dataset* dataset)
{
    if (!dataset || !IsEditing(*dataset))
        return false;
    if (dataset->state() != DatasetState::Insert)
        return IsRecordModified(dataset);
    dataset->updateRecord();
    return dataset->modified();
}

// Turns 0 into 1 and 1 into 0 in each row; NULL and other values stay. If a post throws, the walk
// cancels that edit, but rows posted before keep their new flag.
void ToggleAllFlags(Dataset* dataset, Field* field)
{
    if (!dataset || !field || !dataset->active())
        return;
    RowWalk walk(*dataset);
    for (const Bookmark& mark : walk.bookmarks()) {
        // An earlier post may have taken this row out of the view.
        if (!dataset->bookmarkValid(mark))
            continue;
        dataset->gotoBookmark(mark);
        if (field->isNull())
            continue;
        const int flag = field->asInteger();
        if (flag != 0 && flag != 1)
            continue;
        dataset->edit();
        field->setValue(1 - flag);
        dataset->post();
    }
}

// Collects the checked rows as bits of one number. The mask's dataset is left in edit state, and
// posting is up to the caller.
bool GridChecksToMask(Field* flagField, Field* maskField)
{
    if (!isIntegerField(flagField) || !isIntegerField(maskField) || !flagField->dataSet()->active())
        return false;
    Dataset& grid = *flagField->dataSet();
    quint32 mask = 0;
    {
        // The walk must end before the target is edited: its finish cancels an open edit, which
        // would drop the mask if both fields belonged to one dataset.
        RowWalk walk(grid);
        for (const auto& [mark, bit] : gridRowBits(grid, walk)) {
            grid.gotoBookmark(mark);
            // Bits 0 and 2 give 1 + 4 = 5. The shift is unsigned so that bit 31 fits.
            if (flagField->asInteger() != 0)
                mask |= quint32(1) << bit;
        }
    }
    Dataset& target = *maskField->dataSet();
    if (!IsEditing(target))
        target.edit();
    // An INT column keeps bit 31 as the sign, as the mask always was stored.
    if (maskField->dataType() == FieldType::LargeInt)
        maskField->setValue(static_cast<qint64>(mask));
    else
        maskField->setValue(static_cast<qint32>(mask));
    return true;
}

bool MaskToGridChecks(Field* flagField, Field* maskField)
{
    if (!isIntegerField(flagField) || !isIntegerField(maskField) || !flagField->dataSet()->active())
        return false;
    // The cast undoes the sign of an INT column: -2147483648 becomes 2147483648, so bit 31 is
    // found again. The mask is read before the walk moves any cursor.
    const qint64 mask = static_cast<quint32>(maskField->asLargeInt());
    Dataset& grid = *flagField->dataSet();
    RowWalk walk(grid);
    // Every row is checked before the first one changes.
    for (const auto& [mark, bit] : gridRowBits(grid, walk)) {
        grid.gotoBookmark(mark);
        grid.edit();
        flagField->setValue(IsBitSet(mask, bit) ? 1 : 0);
        grid.post();
    }
    return true;
}

void ValidateRecordKey(const QString& key)
{
    // The length is tested first because at(0) and at(1) need those characters. A key of another
    // length skips both checks below and goes straight to the throw.
    bool valid = key.size() == 10;
    if (valid) {
        const QChar first = key.at(0);
        const QChar second = key.at(1);
        if (first == u'P' || first == u'R' || first == u'F' || first == u'E')
            valid = second == u'R';
        else if (first == u'V')
            valid = second == u'G';
    }
    // Eight decimal digits: the number 0 to 99999999 as the key writes it.
    for (int i = 2; valid && i < key.size(); ++i)
        valid = key.at(i) >= u'0' && key.at(i) <= u'9';
    if (!valid)
        throw DataError(QStringLiteral("Ungültiger Key: ") + sqlfString(key));
}
