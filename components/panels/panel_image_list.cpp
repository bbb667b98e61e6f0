#include "components/panels/panel_image_list.h"

PanelImageList::PanelImageList(QSize imageSize, QObject* parent) : QObject(parent), m_size(imageSize) {}

QPixmap PanelImageList::Image(int index) const
{
    return HasImage(index) ? m_images.at(index) : QPixmap();
}

int PanelImageList::Add(const QPixmap& image)
{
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
