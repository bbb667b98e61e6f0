#pragma once

// TFRAME_DEFAULT_FORM_ZorvDevCtrl ("Formular", an editing screen): the editing base on the page
// container.

#include <memory>

#include "shell/frames/frame_default.h"

class QMenu;
class QToolButton;
class TZorvDevPCPanel;
class TZorvDevPanelControl;

namespace Ui {
class TFRAME_DEFAULT_FORM_ZorvDevCtrl;
}

// Base of the record cards and other editing screens laid out on the page container, with the
// New/Save/Cancel/Delete buttons at the bottom (the screens give them their actions). It refuses
// printing while the screen holds unsaved changes.
class TFRAME_DEFAULT_FORM_ZorvDevCtrl : public TFRAME_DEFAULT {
    Q_OBJECT
public:
    explicit TFRAME_DEFAULT_FORM_ZorvDevCtrl(QObject* owner = nullptr);
    ~TFRAME_DEFAULT_FORM_ZorvDevCtrl() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_DEFAULT_FORM_ZorvDevCtrl"); }
    QString ClassName() const override { return StaticClassName(); }

    // True while the screen holds changed, unsaved data; the screens set and clear it.
    bool DataChanged() const { return m_dataChanged; }
    void SetDataChanged(bool changed) { m_dataChanged = changed; }

    void SetFrameTitle(const QString& text) override;
    QString ReportAreaCaption() const override;
    bool CanPrint() override;

    TZorvDevPanelControl* ZorvDevPanelControl_Default() const;
    TZorvDevPCPanel* ZorvDevPCPanel_Default() const;
    QWidget* ToolBar_Buttons() const;
    QToolButton* ToolButton_New() const;
    QToolButton* ToolButton_Save() const;
    QToolButton* ToolButton_Cancel() const;
    QToolButton* ToolButton_Delete() const;
    QMenu* PopupMenu_ToolButton_Neu() const { return m_menuNew; }
    QMenu* PopupMenu_Frame_Context() const { return m_menuContext; }

private:
    std::unique_ptr<Ui::TFRAME_DEFAULT_FORM_ZorvDevCtrl> m_ui;
    QMenu* m_menuNew;
    QMenu* m_menuContext;
    bool m_dataChanged = false;
};
