#pragma once

#include <QString>

#include "components/panels/panel_control_options.h"

class QWidget;
class TFRAME_DEFAULT;
class TZorvDevPanelControl;

// Chores of the frame bases laid out on the page container: the title bar gives way to the
// container's header, whose close and minimise buttons act as the title bar's buttons did.
void SetUpPageFrame(TFRAME_DEFAULT& frame, QWidget* content, TZorvDevPanelControl& container,
                    const TZorvDevPCHButtons& headerButtons);
// The title shows as the caption of the container's active page.
void SetPageFrameTitle(TZorvDevPanelControl& container, const QString& text);
QString PageFrameTitle(const TZorvDevPanelControl& container);
