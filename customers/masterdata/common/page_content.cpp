/*
 * Lays a content widget over the whole page, without margins or spacing.
 */
#include "customers/masterdata/common/page_content.h"

#include <QVBoxLayout>
#include <QWidget>

void PutOnPage(QWidget* page, QWidget* content)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
}
