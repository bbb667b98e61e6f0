/*
 * Implements a page hosted by a TZorvDevPanelControl. The setters for image, header colour and
 * caption skip equal values and otherwise go through Changed, which asks the control for a new
 * layout. Selection stays with the control: setVisible and the navigation keys pass their requests
 * to it instead of switching pages here.
 */
#include <QKeyEvent>

#include "components/panels/caption_accelerator.h"
#include "components/panels/panel_control.h"
#include "components/panels/panel_painting.h"

TZorvDevPCPanel::TZorvDevPCPanel(QWidget* parent) : QWidget(parent), m_headerColor(SystemColor(SysColor::ActiveCaption))
{
    m_accelerator = std::make_unique<CaptionAccelerator>(this, [this] {
        if (isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus)
            setFocus(Qt::ShortcutFocusReason);
    });
    // A page created inside a control joins it at once; with another parent it stays unattached
    // until SetPanelControl.
    if (auto* control = qobject_cast<TZorvDevPanelControl*>(parent))
        SetPanelControl(control);
}

TZorvDevPCPanel::~TZorvDevPCPanel()
{
    if (m_panelControl)
        m_panelControl->RemovePanel(this);
}

void TZorvDevPCPanel::SetPanelControl(TZorvDevPanelControl* control)
{
    if (!control || control == m_panelControl)
        return;
    // The old control lets go first, then the parent changes, then the new control takes the page.
    // Null has returned above, so this method can't be used to detach a page.
    if (m_panelControl)
        m_panelControl->RemovePanel(this);
    if (parentWidget() != control)
        setParent(control);
    control->AddPanel(this);
}

int TZorvDevPCPanel::PanelIndex() const
{
    return m_panelControl ? static_cast<int>(m_panelControl->m_panels.indexOf(const_cast<TZorvDevPCPanel*>(this))) : -1;
}

void TZorvDevPCPanel::SetPanelIndex(int index)
{
    if (m_panelControl)
        m_panelControl->MovePanel(this, index);
}

void TZorvDevPCPanel::SetImageIndex(int index)
{
    if (m_imageIndex == index)
        return;
    m_imageIndex = index;
    Changed();
}

void TZorvDevPCPanel::SetHeaderColor(const QColor& color)
{
    if (m_headerColor == color)
        return;
    m_headerColor = color;
    Changed();
}

void TZorvDevPCPanel::SetCaption(const QString& caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    m_accelerator->SetCaption(caption);
    Changed();
}

void TZorvDevPCPanel::SetColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    // A child widget lets its parent show through unless it fills its background, so the palette
    // colour alone wouldn't be seen.
    setAutoFillBackground(true);
}

void TZorvDevPCPanel::Changed()
{
    if (m_panelControl)
        m_panelControl->Relayout();
}

void TZorvDevPCPanel::setVisible(bool visible)
{
    TZorvDevPanelControl* control = m_panelControl;
    // While m_switching is set the call goes straight to QWidget instead of asking the control for
    // another selection.
    if (!control || control->m_switching) {
        QWidget::setVisible(visible);
        return;
    }
    // Showing a page by code makes it the active one (the host may veto); hiding the active
    // page moves on to the next. Either way only the active page stays visible.
    if (visible) {
        if (control->ActivePanel() != this || isHidden())
            control->SetActiveIndex(PanelIndex());
    } else if (control->ActivePanel() == this) {
        control->SelectPanel(3);
    }
}

void TZorvDevPCPanel::Click()
{
    if (OnClick)
        OnClick(this);
    // Tested after OnClick, so a handler that hides or disables the page also keeps it from taking
    // the focus.
    if (isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
}

void TZorvDevPCPanel::keyPressEvent(QKeyEvent* event)
{
    TZorvDevPanelControl* control = m_panelControl;
    // Combinations with Ctrl or Alt are left to QWidget; Shift alone doesn't stop the navigation.
    if (!control || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Home:
        control->SetActiveIndex(0);
        break;
    case Qt::Key_End:
        control->SetActiveIndex(control->PanelCount() - 1);
        break;
    case Qt::Key_PageDown:
    case Qt::Key_Right:
    case Qt::Key_Down:
        control->SelectPanel(3);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
    case Qt::Key_Up:
        control->SelectPanel(2);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}
