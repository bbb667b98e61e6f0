#pragma once

#include <QString>
#include <QStringList>

// A comma-separated list with a read cursor, as the services texts of visits are read (double
// quotes enclose an item that holds commas).
class TFetchList {
public:
    // Fills the list from the text and puts the cursor on the first item.
    void SetText(const QString& text);
    // The item under the cursor, then the cursor moves on; false (and "?") past the end.
    bool NextText(QString& text);
    // NextText read as a whole number; false past the end or for an item that is no number
    // (the cursor moves on all the same).
    bool NextInt(int& value);
    // Moves on by one; false past the end.
    bool Skip();
    int Count() const { return static_cast<int>(m_items.size()); }

private:
    QStringList m_items;
    int m_cursor = 0;
};
