#pragma once

// TFRAME_DEFAULT_ADMIN_ZorvDevCtrl ("Administration"): the base of the administration screens.

#include <memory>

#include "shell/frames/frame_default.h"

class TZorvDevPCPanel;
class TZorvDevPanelControl;

namespace Ui {
class TFRAME_DEFAULT_ADMIN_ZorvDevCtrl;
}

// Base of the administration screens (users, groups, locations): only administrators can open
// them. Every construction checks the current user again; one that is refused leaves no frame.
class TFRAME_DEFAULT_ADMIN_ZorvDevCtrl : public TFRAME_DEFAULT {
    Q_OBJECT
public:
    explicit TFRAME_DEFAULT_ADMIN_ZorvDevCtrl(QObject* owner = nullptr);
    ~TFRAME_DEFAULT_ADMIN_ZorvDevCtrl() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_DEFAULT_ADMIN_ZorvDevCtrl"); }
    QString ClassName() const override { return StaticClassName(); }

    // Refuses a frame that is not owned by a frame manager, and non-administrators; the refusal
    // shows its message and aborts the construction silently (AbortOperation).
    void AfterConstruction() override;
    void SetFrameTitle(const QString& text) override;
    QString ReportAreaCaption() const override;
    // Screens may word it their own way.
    virtual void ShowNoRightsMessage();

    TZorvDevPanelControl* ZorvDevPanelControl_Default() const;
    TZorvDevPCPanel* ZorvDevPCPanel_Default() const;
    QWidget* ToolBar_Buttons() const;

private:
    std::unique_ptr<Ui::TFRAME_DEFAULT_ADMIN_ZorvDevCtrl> m_ui;
};
