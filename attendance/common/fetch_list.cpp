/*
 * Splits a comma-separated text once in SetText and then hands out the items through a cursor that
 * only moves forward until the next SetText.
 */
#include "attendance/common/fetch_list.h"

void TFetchList::SetText(const QString& text)
{
    m_items.clear();
    m_cursor = 0;
    // Empty text gives no items at all, not one empty item.
    if (text.isEmpty())
        return;
    QString item;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"') {
            // A doubled quote inside quotes stands for one.
            if (quoted && i + 1 < text.size() && text.at(i + 1) == u'"') {
                item += c;
                ++i;
            } else {
                // A quote toggles the state anywhere in an item and is not stored: a,"b,c" gives a
                // and b,c. With an unclosed quote the rest, commas included, ends up in the last
                // item.
                quoted = !quoted;
            }
        } else if (c == u',' && !quoted) {
            m_items << item;
            item.clear();
        } else {
            item += c;
        }
    }
    // The last item has no comma after it; "1," therefore gives "1" and an empty item.
    m_items << item;
}

bool TFetchList::NextText(QString& text)
{
    if (m_cursor >= m_items.size()) {
        text = QStringLiteral("?");
        return false;
    }
    text = m_items.at(m_cursor++);
    return true;
}

bool TFetchList::NextInt(int& value)
{
    QString text;
    if (!NextText(text))
        return false;
    bool ok = false;
    // An item such as "x" sets value to 0; past the end value is left untouched.
    value = text.trimmed().toInt(&ok);
    return ok;
}

bool TFetchList::Skip()
{
    if (m_cursor >= m_items.size())
        return false;
    ++m_cursor;
    return true;
}
