/*
 * Stores pixmaps of one size and tells the controls sharing them about changes. Add and Clear
 * alter the vector before they emit changed, so a handler that reads the list sees its new state.
 */
#include "components/panels/panel_image_list.h"

#include <QPainter>

PanelImageList::PanelImageList(QSize imageSize, QObject* parent) : QObject(parent), m_size(imageSize) {}

QPixmap PanelImageList::Image(int index) const
{
    return HasImage(index) ? m_images.at(index) : QPixmap();
}

void PanelImageList::DrawInto(QPixmap& bitmap, int index) const
{
    if (bitmap.isNull())
        return;
    const QPixmap image = Image(index);
    if (image.isNull())
        return;
    QPainter p(&bitmap);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(bitmap.rect(), image);
}

int PanelImageList::Add(const QPixmap& image)
{
    // The proportions are not kept: 32 x 16 is squeezed to 16 x 16 in a list of that size.
    m_images.append(image.size() == m_size ? image
                                           : image.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    Q_EMIT changed();
    return Count() - 1;
}

void PanelImageList::Clear()
{
    m_images.clear();
    Q_EMIT changed();
}

bool FollowImageList(QObject* owner, QPointer<PanelImageList>& held, PanelImageList* images,
                     const std::function<void()>& changed, const std::function<void()>& gone)
{
    if (held == images)
        return false;
    // Without this the old list's changes would still run the owner's handler. It drops every
    // connection from that list to the owner.
    if (held)
        QObject::disconnect(held, nullptr, owner, nullptr);
    held = images;
    if (images) {
        QObject::connect(images, &PanelImageList::changed, owner, changed);
        if (gone)
            QObject::connect(images, &QObject::destroyed, owner, gone);
    }
    return true;
}
