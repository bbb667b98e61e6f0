/*
 * Lays out frame pages: content fills a page without margins, and the pages take the spare height
 * above a fixed button row.
 */
#include "shell/frames/page_content.h"

#include <QBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

void PutOnPage(QWidget* page, QWidget* content)
{
    // The page must not have a layout yet.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
}

void KeepButtonRowAtBottom(QWidget* buttonRow, QWidget* pages)
{
    buttonRow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The row needs a parent widget; without a box layout there, no stretch is set.
    if (auto* column = qobject_cast<QBoxLayout*>(buttonRow->parentWidget()->layout()))
        column->setStretchFactor(pages, 1);
}
