/*
 * Reads a finished page's texts back in reading order, and maps a definition object to the
 * primitive that stands for it on a page. The two functions share no state. Primitives made here
 * carry only layout and look, so picture, bars and check state still hold their defaults.
 */
#include "reports/engine/prepared_report.h"

#include <QStringList>

#include <algorithm>

QStringList PreparedReport::pageTexts(int page) const
{
    QStringList texts;
    if (page < 0 || page >= pageCount())
        return texts;
    // Sorting pointers leaves the page's own primitives in their stored order.
    std::vector<const ReportPrimitive*> items;
    for (const ReportPrimitive& p : pages[static_cast<size_t>(page)].primitives)
        if (p.kind == PrimitiveKind::Text)
            items.push_back(&p);
    // Tops compare exactly: a text at top 10, left 300 comes before one at top 10.5, left 0. Equal
    // positions keep their stored order.
    std::stable_sort(items.begin(), items.end(), [](const ReportPrimitive* a, const ReportPrimitive* b) {
        if (a->rect.top() != b->rect.top())
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    for (const ReportPrimitive* p : items)
        texts << p->text;
    return texts;
}

ReportPrimitive ObjectPrimitive(const ReportObject& o, const QRectF& rect)
{
    ReportPrimitive p;
    p.objectName = o.name;
    p.rect = rect;
    p.color = o.color;
    p.fill = o.fill;
    p.frame = o.frame;
    p.lineWidth = o.lineWidth;
    p.keepAspect = o.keepAspect;
    switch (o.type) {
    case ObjectType::Text:
        p.kind = PrimitiveKind::Text;
        p.text = o.text;
        p.font = o.font;
        p.alignment = o.alignment;
        p.wordWrap = o.wordWrap;
        break;
    case ObjectType::Picture:
        p.kind = PrimitiveKind::Image;
        break;
    case ObjectType::Line:
        p.kind = PrimitiveKind::Line;
        break;
    case ObjectType::Rectangle:
        p.kind = PrimitiveKind::Rect;
        break;
    case ObjectType::CheckBox:
        p.kind = PrimitiveKind::CheckBox;
        break;
    case ObjectType::Barcode:
        p.kind = PrimitiveKind::Bars;
        break;
    case ObjectType::Chart:
        // A chart is drawn into a picture of its own proportions.
        p.kind = PrimitiveKind::Image;
        // Overrides the object's setting copied above, so the picture fills the rectangle.
        p.keepAspect = false;
        break;
    }
    return p;
}
