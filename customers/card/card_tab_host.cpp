/*
 * Keeps a tab bar, a page stack and a vector of frame pointers in step, so that one index means
 * the same sheet in all three. Adding and closing change all three with the bar's signals blocked
 * and then select a tab explicitly. That path and a user's click both end in show(), which
 * switches the page and colours it.
 */
#include "customers/card/card_tab_host.h"

#include <QApplication>
#include <QPalette>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "customers/card/service_tab_rules.h"

// The bar must already hold its fixed tabs: the frame vector takes its length from them and starts
// with null entries.
CardTabHost::CardTabHost(QTabBar* tabs, QStackedWidget* pages, QObject* parent)
    : QObject(parent), m_tabs(tabs), m_pages(pages), m_frames(static_cast<size_t>(tabs->count()))
{
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { show(index); });
    show(m_tabs->currentIndex());
}

int CardTabHost::Count() const
{
    return m_tabs->count();
}

int CardTabHost::CurrentIndex() const
{
    return m_tabs->currentIndex();
}

QWidget* CardTabHost::Frame(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_frames.size()))
        return nullptr;
    return m_frames[static_cast<size_t>(index)].data();
}

std::vector<QWidget*> CardTabHost::Frames() const
{
    std::vector<QWidget*> frames;
    for (const QPointer<QWidget>& frame : m_frames) {
        // A frame deleted elsewhere leaves a null QPointer and is skipped, so positions in the
        // result are not tab indexes.
        if (frame)
            frames.push_back(frame.data());
    }
    return frames;
}

int CardTabHost::IndexOf(const QString& frameName) const
{
    for (size_t i = 0; i < m_frames.size(); ++i) {
        if (m_frames[i] && m_frames[i]->objectName() == frameName)
            return static_cast<int>(i);
    }
    return -1;
}

int CardTabHost::IndexOf(const QWidget* frame) const
{
    // A null argument would match the empty entry of the overview, so the loop condition rules it
    // out and the answer is -1.
    for (size_t i = 0; frame && i < m_frames.size(); ++i) {
        if (m_frames[i] == frame)
            return static_cast<int>(i);
    }
    return -1;
}

QString CardTabHost::Caption(int index) const
{
    return m_tabs->tabText(index);
}

void CardTabHost::SetCaption(int index, const QString& caption)
{
    if (index >= 0 && index < Count())
        m_tabs->setTabText(index, caption);
}

int CardTabHost::Add(QWidget* frame, const QString& caption)
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("TabSheet_") + frame->objectName());
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    frame->show();
    m_pages->addWidget(page);
    m_frames.emplace_back(frame);
    const QSignalBlocker blocker(m_tabs);
    const int index = m_tabs->addTab(caption);
    Select(index);
    return index;
}

void CardTabHost::Select(int index)
{
    if (index < 0 || index >= Count())
        return;
    {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    // Called directly because the signal is blocked, and because selecting the tab that is already
    // current would emit nothing.
    show(index);
}

void CardTabHost::Close(int index)
{
    if (index <= 0 || index >= Count())
        return;
    QWidget* page = m_pages->widget(index);
    if (page) {
        m_pages->removeWidget(page);
        page->hide();
        page->deleteLater();
    }
    // The page is only deleted later, so its pointer would still be set; erasing the entry shifts
    // the following frames to their new tab indexes.
    m_frames.erase(m_frames.begin() + index);
    {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->removeTab(index);
    }
    // Count() is already one lower here than when the index was checked.
    Select(TabIndexAfterClosing(index, Count()));
}

void CardTabHost::show(int index)
{
    if (index < 0 || index >= m_pages->count())
        return;
    m_pages->setCurrentIndex(index);
    QWidget* frame = Frame(index);
    const QColor color = frame && FrameColor ? FrameColor(frame) : QApplication::palette().color(QPalette::Button);
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab:selected { background: %1; }").arg(color.name()));
    QWidget* page = m_pages->widget(index);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, color);
    page->setPalette(palette);
    page->setAutoFillBackground(true);
}
