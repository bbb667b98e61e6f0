#include "components/panels/panel_control_options.h"

#include "components/panels/panel_painting.h"

void TZorvDevHeaderOptions::Assign(const TZorvDevHeaderOptions& other)
{
    if (&other == this)
        return;
    *this = other; // keeps this object's listener
    Changed();
}

TZorvDevFooterOptions::TZorvDevFooterOptions() : m_color(SystemColor(SysColor::ActiveCaption)) {}

void TZorvDevFooterOptions::Assign(const TZorvDevFooterOptions& other)
{
    if (&other == this)
        return;
    *this = other; // keeps this object's listener
    Changed();
}
