/*
 * Starts the footer options centred, taking the active caption colour as default.
 */
#include "components/panels/panel_control_options.h"

#include "components/panels/panel_painting.h"

TZorvDevFooterOptions::TZorvDevFooterOptions()
    : TZorvDevBarOptions(Qt::AlignHCenter), m_color(SystemColor(SysColor::ActiveCaption))
{
}
