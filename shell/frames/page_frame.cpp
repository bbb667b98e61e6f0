/*
 * Moves a frame's title bar duties to the header of its page container. Close and minimise clicks
 * there are passed on to the frame's own buttons, and the title is written to and read from the
 * active page's caption.
 */
#include "shell/frames/page_frame.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/panels/panel_control.h"
#include "shell/frames/frame_default.h"

void SetUpPageFrame(TFRAME_DEFAULT& frame, QWidget* content, TZorvDevPanelControl& container,
                    const TZorvDevPCHButtons& headerButtons)
{
    frame.Panel_Titel()->hide();
    auto* layout = new QVBoxLayout(frame.ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);

    container.HeaderOptions().SetButtons(headerButtons);
    container.FooterOptions().SetVisible(false);
    // The title lives on the active page, so one is activated where there is any.
    if (container.PanelCount() > 0)
        container.SetActiveIndex(0);
    // Holds the frame by reference, so the frame must outlive this callback.
    container.OnHeaderButtonClick = [&frame](QObject*, TZorvDevPCHButton button) {
        if (button == hbsClose)
            frame.Button_Close()->click();
        else if (button == hbsMinimize)
            frame.Button_MiniMize()->click();
    };
}

void SetPageFrameTitle(TZorvDevPanelControl& container, const QString& text)
{
    if (TZorvDevPCPanel* page = container.ActivePanel())
        page->SetCaption(text);
}

QString PageFrameTitle(const TZorvDevPanelControl& container)
{
    const TZorvDevPCPanel* page = container.ActivePanel();
    return page ? page->Caption() : QString();
}
