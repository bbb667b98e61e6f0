#include "reports/engine/prepared_report.h"

#include <QStringList>

#include <algorithm>

QStringList PreparedReport::pageTexts(int page) const
{
    QStringList texts;
    if (page < 0 || page >= pageCount())
        return texts;
    std::vector<const ReportPrimitive*> items;
    for (const ReportPrimitive& p : pages[static_cast<size_t>(page)].primitives)
        if (p.kind == PrimitiveKind::Text)
            items.push_back(&p);
    std::stable_sort(items.begin(), items.end(), [](const ReportPrimitive* a, const ReportPrimitive* b) {
        if (a->rect.top() != b->rect.top())
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    for (const ReportPrimitive* p : items)
        texts << p->text;
    return texts;
}
