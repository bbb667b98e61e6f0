#pragma once

// TFRAME_Standort_ZorvDevCtrl ("Standort", location): the location card.

#include <QDate>

#include <memory>

#include "data/dataset/ado_components.h"
#include "shell/frames/frame_admin.h"

class QToolButton;

namespace Ui {
class TFRAME_Standort_ZorvDevCtrl;
}

// One location ("FRAME_Standort_" + Standort_ID, "FRAME_Standort_Neu" for a new one): its three
// names and the program users who may work there. For administrators only.
class TFRAME_Standort_ZorvDevCtrl : public TFRAME_DEFAULT_ADMIN_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_Standort_ZorvDevCtrl(QObject* owner = nullptr);
    ~TFRAME_Standort_ZorvDevCtrl() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Standort_ZorvDevCtrl"); }
    QString ClassName() const override { return StaticClassName(); }

    // Opens the location; -1 starts a new one. A database error is shown and the frame stays empty.
    void LoadStandort(int standortId);
    // Saves the location; a database error is shown and the input stays. True when saved.
    bool ToolButtonSaveClick();
    // Drops the changes of a stored location.
    void ToolButtonUndoClick();

    bool CanCloseFrame() override;
    // Reports read the location as "Standort" and its users as "Benutzer"; not while edited.
    bool CanPrint() override;

    TZorvDevADODataSet& ADOQuery_Standort() { return m_standort; }
    TZorvDevADODataSet& ADOQuery_User() { return m_user; }
    QToolButton* ToolButtonSave() const { return m_saveButton; }
    QToolButton* ToolButtonUndo() const { return m_undoButton; }

protected:
    void ExtSaveExecute() override;

private:
    void ADOQuery_StandortBeforePost();
    void loadUsers();
    void updateButtons();
    void updateTitle();

    std::unique_ptr<Ui::TFRAME_Standort_ZorvDevCtrl> m_ui;
    TZorvDevADODataSet m_standort;
    TZorvDevADODataSet m_user;
    QToolButton* m_newButton;
    QToolButton* m_saveButton;
    QToolButton* m_undoButton;
    QDate m_today; // the server's day the users' validity is judged on
};
