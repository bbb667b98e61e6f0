#pragma once

#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

// The values of one dataset row in a single heap block, so that lists of a hundred thousand
// rows stay close to the size of the data the server sent: a tag byte per value followed by
// its payload (variable-length integers and cents, dates as day numbers, texts as Latin-1 bytes when
// they fit and as UTF-16 otherwise). Values come back as the QVariant that went in.
class PackedRowValues {
public:
    PackedRowValues() = default;
    PackedRowValues(const PackedRowValues& other);
    PackedRowValues& operator=(const PackedRowValues& other);
    PackedRowValues(PackedRowValues&&) noexcept = default;
    PackedRowValues& operator=(PackedRowValues&&) noexcept = default;

    // Without a block (a row never read, or no backup taken).
    bool empty() const { return !m_data; }
    void clear() { m_data.reset(); }
    int size() const;
    // `count` NULL values.
    void resize(int count);
    // Packs `count` values at once.
    void assign(const QVariant* values, int count);

    // Packs rows value by value, reusing its buffer from row to row (loading rows).
    class Builder {
    public:
        void add(const QVariant& value);
        void addNull();
        // The values added so far as a block of `count` values; the builder starts afresh.
        PackedRowValues take(int count);

    private:
        std::vector<std::uint8_t> m_buffer;
    };

    QVariant get(int slot) const;
    bool isNull(int slot) const;
    void set(int slot, const QVariant& value);

    // Bytes the block takes.
    size_t byteSize() const;

private:
    const std::uint8_t* slotStart(int slot) const;

    // [size: uint32][count: uint16][tag + payload per value]
    std::unique_ptr<std::uint8_t[]> m_data;
};
