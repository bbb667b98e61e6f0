#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QVector>

#include <functional>

// A list of images of one size, shared by several controls (page buttons, title images, tab
// symbols); the controls repaint when it changes and forget it when it is destroyed.
class PanelImageList : public QObject {
    Q_OBJECT
public:
    explicit PanelImageList(QSize imageSize = QSize(16, 16), QObject* parent = nullptr);

    int Width() const { return m_size.width(); }
    int Height() const { return m_size.height(); }
    int Count() const { return static_cast<int>(m_images.size()); }
    bool HasImage(int index) const { return index >= 0 && index < Count(); }
    // The image at its list size; a null pixmap outside the list.
    QPixmap Image(int index) const;
    // Paints the image scaled over the whole bitmap (a title's image box); nothing outside the list.
    void DrawInto(QPixmap& bitmap, int index) const;

    // Images of another size are scaled to the list's size.
    int Add(const QPixmap& image);
    void Clear();

Q_SIGNALS:
    void changed();

private:
    QSize m_size;
    QVector<QPixmap> m_images;
};

// Points `held` at `images` and has `owner` run `changed` whenever that list changes, and `gone`
// (where given) when it is destroyed. False when `images` is the list held already.
bool FollowImageList(QObject* owner, QPointer<PanelImageList>& held, PanelImageList* images,
                     const std::function<void()>& changed, const std::function<void()>& gone = {});
