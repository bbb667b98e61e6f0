/*
 * Stores the new colours before calling the handler, so that it already reads them through
 * Colors().
 */
#include "components/dropinfos/drop_infos_colors.h"

void TZorvDevDropInfosColors::Assign(const TDropInfoColors& colors)
{
    m_colors = colors;
    if (OnChangeColors)
        OnChangeColors();
}

void TZorvDevDropInfosColors::Set(QColor TDropInfoColors::*field, const QColor& color)
{
    m_colors.*field = color;
    if (OnChangeColors)
        OnChangeColors();
}
