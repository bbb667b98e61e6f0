#include "data/dataset/dataset_sort.h"

#include <QCollator>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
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

template <typename T> int compareNumbers(T x, T y)
{
    return x < y ? -1 : (x > y ? 1 : 0);
}

struct KeyColumn {
    bool descending = false;
    bool real = false;
    bool dense = false; // ints are ranks 0, 1, 2, ... (texts)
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

// The cores this process may use (its CPU affinity), at most 8.
size_t threadsFor(size_t n)
{
    return n < 8192 ? 1 : std::clamp<size_t>(static_cast<size_t>(QThread::idealThreadCount()), 1, 8);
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

// Weights of the characters whose place in German order is plain: each carries one primary
// weight, case and accents aside. Printable ASCII is ranked by the collator itself, a
// Latin-1 letter with an accent weighs as its base letter, and ß as "ss" (kept apart here).
// 0 marks every other character: from there on only the collator can tell.
const std::array<std::uint8_t, 256>& plainWeights()
{
    static const std::array<std::uint8_t, 256> weights = [] {
        std::array<std::uint8_t, 256> w{};
        const QCollator& collator = germanCollator();
        std::vector<QString> ascii;
        for (char16_t c = 0x20; c < 0x7F; ++c)
            ascii.emplace_back(QChar(c));
        std::stable_sort(ascii.begin(), ascii.end(),
                         [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        std::uint8_t weight = 0;
        for (size_t i = 0; i < ascii.size(); ++i) {
            if (i == 0 || collator.compare(ascii[i - 1], ascii[i]) != 0)
                ++weight;
            w[ascii[i].at(0).unicode()] = weight;
        }
        for (char16_t c = 0xC0; c <= 0xFF; ++c) {
            const QChar ch(c);
            const QString parts = ch.decomposition();
            if (ch.decompositionTag() != QChar::Canonical || parts.isEmpty() || parts.at(0).unicode() >= 0x7F)
                continue;
            if (std::all_of(parts.begin() + 1, parts.end(), [](QChar m) { return m.isMark(); }))
                w[c] = w[parts.at(0).unicode()];
        }
        return w;
    }();
    return weights;
}

constexpr char16_t SharpS = 0xDF;

// Calls put(weight) for the weights of the text's plain beginning; true when the whole text
// is plain.
template <typename Put> bool plainPrefix(const QString& text, const std::array<std::uint8_t, 256>& weights, Put&& put)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == SharpS) {
            put(weights[u's']);
            put(weights[u's']);
        } else if (c < 0x100 && weights[c] != 0) {
            put(weights[c]);
        } else {
            return false;
        }
    }
    return true;
}

// German order of many texts at once. Each text gets a key of the primary weights of its
// plain beginning, so that most pairs are told apart by comparing bytes (the first eight of
// them as one number); only texts whose keys cannot tell (equal beginnings followed by other
// characters, or texts that differ in accents alone) go to the collator.
class TextOrder {
public:
    TextOrder(const std::vector<QString>& texts, const std::vector<size_t>& bounds) : m_texts(texts)
    {
        const std::array<std::uint8_t, 256>& weights = plainWeights();
        const size_t n = texts.size();
        const size_t parts = bounds.size() - 1;
        m_start.assign(n + 1, 0);
        m_complete.resize(n);
        m_prefix.resize(n);
        // Lengths first, so that the keys go into one block taken here.
        inParallel(parts, [&](size_t w) {
            for (size_t i = bounds[w]; i < bounds[w + 1]; ++i) {
                std::uint32_t length = 0;
                m_complete[i] = plainPrefix(texts[i], weights, [&](std::uint8_t) { ++length; });
                m_start[i + 1] = length;
            }
        });
        for (size_t i = 0; i < n; ++i)
            m_start[i + 1] += m_start[i];
        m_bytes.resize(m_start[n]);
        inParallel(parts, [&](size_t w) {
            for (size_t i = bounds[w]; i < bounds[w + 1]; ++i) {
                std::uint8_t* out = m_bytes.data() + m_start[i];
                std::uint64_t prefix = 0;
                int shift = 56;
                plainPrefix(texts[i], weights, [&](std::uint8_t weight) {
                    *out++ = weight;
                    if (shift >= 0) {
                        prefix |= std::uint64_t(weight) << shift;
                        shift -= 8;
                    }
                });
                m_prefix[i] = prefix;
            }
        });
    }

    // <0, 0 or >0 as the collator would answer.
    int compare(std::uint32_t a, std::uint32_t b, const QCollator& collator) const
    {
        const std::uint32_t la = m_start[a + 1] - m_start[a], lb = m_start[b + 1] - m_start[b];
        const std::uint32_t common = std::min(la, lb);
        if (const std::uint64_t pa = m_prefix[a], pb = m_prefix[b]; pa != pb) {
            if (static_cast<std::uint32_t>(std::countl_zero(pa ^ pb) / 8) < common)
                return pa < pb ? -1 : 1;
        }
        if (common > 8) {
            const int c = std::memcmp(m_bytes.data() + m_start[a] + 8, m_bytes.data() + m_start[b] + 8, common - 8);
            if (c != 0)
                return c;
        }
        // A text that ends where the other goes on with a weighed character comes first.
        if (la < lb && m_complete[a])
            return -1;
        if (lb < la && m_complete[b])
            return 1;
        if (m_texts[a] == m_texts[b])
            return 0;
        return collator.compare(m_texts[a], m_texts[b]);
    }

private:
    const std::vector<QString>& m_texts;
    std::vector<std::uint8_t> m_bytes;
    std::vector<std::uint32_t> m_start;
    std::vector<std::uint8_t> m_complete;
    std::vector<std::uint64_t> m_prefix;
};

// Ranks of the texts in German order; equal-comparing texts share a rank. The sort runs in
// parallel chunks (one collator per thread), the sorted chunks are merged pairwise.
std::vector<qint64> collationRanks(const std::vector<QString>& texts)
{
    const size_t n = texts.size();
    const size_t threads = threadsFor(n);
    std::vector<size_t> bounds = chunks(n, threads);
    const TextOrder keys(texts, bounds);
    std::vector<QCollator> collators;
    for (size_t w = 1; w < threads; ++w)
        collators.push_back(makeCollator());
    const auto collatorOf = [&](size_t w) -> const QCollator& { return w == 0 ? germanCollator() : collators[w - 1]; };

    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    inParallel(threads, [&](size_t w) {
        const QCollator& collator = collatorOf(w);
        std::sort(order.begin() + bounds[w], order.begin() + bounds[w + 1],
                  [&](std::uint32_t a, std::uint32_t b) { return keys.compare(a, b, collator) < 0; });
    });
    while (bounds.size() > 2) {
        const size_t pairs = (bounds.size() - 1) / 2;
        inParallel(pairs, [&](size_t i) {
            const QCollator& collator = collatorOf(i);
            std::inplace_merge(order.begin() + bounds[2 * i], order.begin() + bounds[2 * i + 1],
                               order.begin() + bounds[2 * i + 2],
                               [&](std::uint32_t a, std::uint32_t b) { return keys.compare(a, b, collator) < 0; });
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
        if (i > 0 && keys.compare(order[i - 1], order[i], germanCollator()) != 0)
            ++r;
        rank[order[i]] = r;
    }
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

// The stable order of one column of dense ranks, by counting: NULL first, or last when
// descending, as the general comparison puts them.
std::vector<std::uint32_t> orderByRanks(const KeyColumn& col)
{
    const size_t n = col.nulls.size();
    qint64 top = -1;
    for (size_t r = 0; r < n; ++r) {
        if (!col.nulls[r])
            top = std::max(top, col.ints[r]);
    }
    const size_t buckets = static_cast<size_t>(top) + 2;
    const auto bucketOf = [&](size_t r) -> size_t {
        if (col.nulls[r])
            return col.descending ? buckets - 1 : 0;
        return col.descending ? static_cast<size_t>(top - col.ints[r]) : static_cast<size_t>(col.ints[r]) + 1;
    };
    std::vector<std::uint32_t> next(buckets + 1, 0);
    for (size_t r = 0; r < n; ++r)
        ++next[bucketOf(r) + 1];
    for (size_t b = 1; b <= buckets; ++b)
        next[b] += next[b - 1];
    std::vector<std::uint32_t> order(n);
    for (size_t r = 0; r < n; ++r)
        order[next[bucketOf(r)]++] = static_cast<std::uint32_t>(r);
    return order;
}
} // namespace

int CompareSortValues(const QVariant& a, const QVariant& b, FieldType type)
{
    const bool an = IsNullValue(a), bn = IsNullValue(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    switch (kindOf(type)) {
    case KeyKind::Integer:
        return compareNumbers(integerKey(a, type), integerKey(b, type));
    case KeyKind::Real:
        return compareNumbers(a.toDouble(), b.toDouble());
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
            col.dense = true;
            if (mostlyDistinct(texts, col.nulls)) {
                col.ints = collationRanks(texts);
                continue;
            }
            // Each distinct text is ranked once.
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

    if (columns.size() == 1 && columns[0].dense)
        return orderByRanks(columns[0]);
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (const KeyColumn& col : columns) {
            const bool an = col.nulls[a], bn = col.nulls[b];
            int c;
            if (an || bn)
                c = an == bn ? 0 : (an ? -1 : 1);
            else if (col.real)
                c = compareNumbers(col.reals[a], col.reals[b]);
            else
                c = compareNumbers(col.ints[a], col.ints[b]);
            if (c != 0)
                return col.descending ? c > 0 : c < 0;
        }
        return false;
    });
    return order;
}
