#include "data/dataset/dataset_sort.h"

#include <QCollator>
#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <numeric>
#include <thread>

#include "data/core/money.h"

namespace {
QCollator makeCollator()
{
    QCollator c{QLocale(QLocale::German, QLocale::Germany)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

const QCollator& germanCollator()
{
    static const QCollator collator = makeCollator();
    return collator;
}

enum class KeyKind { Integer, Real, Text };

KeyKind kindOf(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
    case FieldType::Currency: // by cents
    case FieldType::Bcd:
        return KeyKind::Integer;
    case FieldType::Float:
        return KeyKind::Real;
    default:
        return KeyKind::Text;
    }
}

qint64 dayKey(const QDate& d)
{
    return d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min();
}

qint64 timeKey(const QTime& t)
{
    return t.isValid() ? t.msecsSinceStartOfDay() : -1;
}

// Date-times compare by their date and time of day as they read.
qint64 dateTimeKey(const QDateTime& dt)
{
    const QDate d = dt.date();
    if (!d.isValid())
        return std::numeric_limits<qint64>::min();
    return d.toJulianDay() * 86400000 + timeKey(dt.time());
}

qint64 integerKey(const QVariant& v, FieldType type)
{
    switch (type) {
    case FieldType::Boolean:
        return v.toBool() ? 1 : 0;
    case FieldType::Date:
        return dayKey(v.toDate());
    case FieldType::Time:
        return timeKey(v.toTime());
    case FieldType::DateTime:
        return dateTimeKey(v.toDateTime());
    case FieldType::Currency:
    case FieldType::Bcd:
        return v.value<Money>().cents();
    default:
        return v.toLongLong();
    }
}

template <typename T> int compareValues(T x, T y)
{
    return x < y ? -1 : (x > y ? 1 : 0);
}

struct KeyColumn {
    bool descending = false;
    bool real = false;
    std::vector<std::uint8_t> nulls;
    std::vector<qint64> ints;
    std::vector<double> reals;
};

// Runs job(0) .. job(count - 1), job(0) on the calling thread.
void inParallel(size_t count, const std::function<void(size_t)>& job)
{
    std::vector<std::thread> workers;
    for (size_t i = 1; i < count; ++i)
        workers.emplace_back(job, i);
    if (count > 0)
        job(0);
    for (std::thread& t : workers)
        t.join();
}

size_t threadsFor(size_t n)
{
    return n < 8192 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
}

// Chunk boundaries of n items for the given number of workers.
std::vector<size_t> chunks(size_t n, size_t parts)
{
    std::vector<size_t> bounds;
    const size_t size = (n + parts - 1) / parts;
    for (size_t w = 0; w <= parts; ++w)
        bounds.push_back(std::min(n, w * size));
    return bounds;
}

// Ranks of the texts in German order; equal-comparing texts share a rank. Collation keys
// and their sorting are the costly part: both run in parallel chunks (one collator per
// thread), the sorted chunks are merged pairwise.
std::vector<qint64> collationRanks(const std::vector<QString>& texts)
{
    const size_t n = texts.size();
    const size_t threads = threadsFor(n);
    std::vector<size_t> bounds = chunks(n, threads);
    std::vector<std::vector<QCollatorSortKey>> parts(threads);
    inParallel(threads, [&](size_t w) {
        const QCollator own = w == 0 ? germanCollator() : makeCollator();
        parts[w].reserve(bounds[w + 1] - bounds[w]);
        for (size_t i = bounds[w]; i < bounds[w + 1]; ++i)
            parts[w].push_back(own.sortKey(texts[i]));
    });
    std::vector<const QCollatorSortKey*> keys(n);
    for (size_t w = 0; w < threads; ++w) {
        for (size_t j = 0; j < parts[w].size(); ++j)
            keys[bounds[w] + j] = &parts[w][j];
    }

    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    const auto less = [&](std::uint32_t a, std::uint32_t b) { return keys[a]->compare(*keys[b]) < 0; };
    inParallel(threads, [&](size_t w) { std::sort(order.begin() + bounds[w], order.begin() + bounds[w + 1], less); });
    while (bounds.size() > 2) {
        const size_t pairs = (bounds.size() - 1) / 2;
        inParallel(pairs, [&](size_t i) {
            std::inplace_merge(order.begin() + bounds[2 * i], order.begin() + bounds[2 * i + 1],
                               order.begin() + bounds[2 * i + 2], less);
        });
        std::vector<size_t> merged;
        for (size_t i = 0; i < bounds.size(); i += 2)
            merged.push_back(bounds[i]);
        if (merged.back() != n)
            merged.push_back(n);
        bounds = std::move(merged);
    }

    std::vector<qint64> rank(n);
    qint64 r = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && keys[order[i]]->compare(*keys[order[i - 1]]) != 0)
            ++r;
        rank[order[i]] = r;
    }
    // Freeing a hundred thousand keys takes time as well.
    inParallel(threads, [&](size_t w) { std::vector<QCollatorSortKey>().swap(parts[w]); });
    return rank;
}

// The texts of a key column, read in parallel chunks when the values allow it.
void readTexts(size_t count, size_t key, bool concurrent, const std::function<QVariant(size_t, size_t)>& value,
               std::vector<QString>& texts, std::vector<std::uint8_t>& nulls)
{
    texts.resize(count);
    const size_t threads = concurrent ? threadsFor(count) : 1;
    const std::vector<size_t> bounds = chunks(count, threads);
    inParallel(threads, [&](size_t w) {
        for (size_t r = bounds[w]; r < bounds[w + 1]; ++r) {
            const QVariant v = value(r, key);
            if (IsNullValue(v))
                nulls[r] = 1;
            else
                texts[r] = v.toString();
        }
    });
}

// Most values differ (names with numbers, e-mail addresses): each row gets its own key
// rather than a look-up of its text first.
bool mostlyDistinct(const std::vector<QString>& texts, const std::vector<std::uint8_t>& nulls)
{
    QSet<QString> seen;
    size_t sampled = 0;
    for (size_t r = 0; r < texts.size() && sampled < 2048; ++r) {
        if (nulls[r])
            continue;
        seen.insert(texts[r]);
        ++sampled;
    }
    return sampled > 0 && static_cast<size_t>(seen.size()) * 2 > sampled;
}
} // namespace

int CompareSortValues(const QVariant& a, const QVariant& b, FieldType type)
{
    const bool an = IsNullValue(a), bn = IsNullValue(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    switch (kindOf(type)) {
    case KeyKind::Integer:
        return compareValues(integerKey(a, type), integerKey(b, type));
    case KeyKind::Real:
        return compareValues(a.toDouble(), b.toDouble());
    case KeyKind::Text:
        break;
    }
    return germanCollator().compare(a.toString(), b.toString());
}

std::vector<std::uint32_t> SortOrder(size_t count, const std::vector<SortKeySpec>& keys,
                                     const std::function<QVariant(size_t row, size_t key)>& value, bool concurrentReads)
{
    std::vector<KeyColumn> columns(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        KeyColumn& col = columns[k];
        const FieldType type = keys[k].type;
        const KeyKind kind = kindOf(type);
        col.descending = keys[k].descending;
        col.real = kind == KeyKind::Real;
        col.nulls.assign(count, 0);
        if (col.real)
            col.reals.resize(count);
        else
            col.ints.resize(count);
        if (kind == KeyKind::Text) {
            std::vector<QString> texts;
            readTexts(count, k, concurrentReads, value, texts, col.nulls);
            if (mostlyDistinct(texts, col.nulls)) {
                col.ints = collationRanks(texts);
                continue;
            }
            // Each distinct text gets its collation key once.
            QHash<QString, std::uint32_t> index;
            std::vector<QString> distinct;
            std::vector<std::uint32_t> ofRow(count, 0);
            for (size_t r = 0; r < count; ++r) {
                if (col.nulls[r])
                    continue;
                auto it = index.constFind(texts[r]);
                if (it == index.constEnd()) {
                    it = index.insert(texts[r], static_cast<std::uint32_t>(distinct.size()));
                    distinct.push_back(texts[r]);
                }
                ofRow[r] = it.value();
            }
            const std::vector<qint64> rank = collationRanks(distinct);
            for (size_t r = 0; r < count; ++r) {
                if (!col.nulls[r])
                    col.ints[r] = rank[ofRow[r]];
            }
            continue;
        }
        for (size_t r = 0; r < count; ++r) {
            const QVariant v = value(r, k);
            if (IsNullValue(v))
                col.nulls[r] = 1;
            else if (col.real)
                col.reals[r] = v.toDouble();
            else
                col.ints[r] = integerKey(v, type);
        }
    }

    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (const KeyColumn& col : columns) {
            const bool an = col.nulls[a], bn = col.nulls[b];
            int c;
            if (an || bn)
                c = an == bn ? 0 : (an ? -1 : 1);
            else if (col.real)
                c = compareValues(col.reals[a], col.reals[b]);
            else
                c = compareValues(col.ints[a], col.ints[b]);
            if (c != 0)
                return col.descending ? c > 0 : c < 0;
        }
        return false;
    });
    return order;
}
