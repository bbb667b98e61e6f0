#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QStackedWidget;
class QTabBar;
class QWidget;

// One sheet's tab strip over its page container ("Rezepte", "Verträge"): tab 0 is the overview,
// every further tab shows one frame of the card on a page of its own. The selected tab and its
// page are drawn in the frame's colour, the overview in the button face colour.
class CardTabHost : public QObject {
    Q_OBJECT
public:
    CardTabHost(QTabBar* tabs, QStackedWidget* pages, QObject* parent);

    // The colour of a frame's tab and page.
    std::function<QColor(QWidget* frame)> FrameColor;

    // Tabs, the overview included.
    int Count() const;
    int CurrentIndex() const;
    // The frame of a tab; nullptr for the overview.
    QWidget* Frame(int index) const;
    QWidget* CurrentFrame() const { return Frame(CurrentIndex()); }
    // The frames in tab order.
    std::vector<QWidget*> Frames() const;
    // The tab whose frame has that object name; -1 for none.
    int IndexOf(const QString& frameName) const;
    int IndexOf(const QWidget* frame) const;
    QString Caption(int index) const;
    void SetCaption(int index, const QString& caption);

    // Appends a tab captioned `caption` whose new page the frame fills, and selects it.
    int Add(QWidget* frame, const QString& caption);
    void Select(int index);
    // Removes the tab, frees its page with the frame once control returns to the event loop (the
    // frame may be closing itself), and selects the tab the closing rule names.
    void Close(int index);

private:
    void show(int index);

    QTabBar* m_tabs;
    QStackedWidget* m_pages;
    // Parallel to the tabs; entry 0 (the overview) holds no frame.
    std::vector<QPointer<QWidget>> m_frames;
};
