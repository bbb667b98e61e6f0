#pragma once

// TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users ("Administration: Liste der Benutzer", users): the
// user list.

#include "shell/admin/admin_list_frame.h"

class TZorvDevADODataSet;

// "Benutzerübersicht": every user with login, names, remark and the administrator tick; users
// who cannot log in today (blocked, not yet or no longer valid) are drawn pale. The search
// takes a user number or a part of login, first or last name; a double click opens the card.
// Reports read the listed users as "Benutzerliste".
class TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users : public TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users(QObject* owner = nullptr);
    ~TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users"); }
    QString ClassName() const override { return StaticClassName(); }

    void AfterConstruction() override;
    bool CanPrint() override;
    // Reads the users for the search text, shows the count and sorts as the grid says.
    void LoadUsers();

    TZorvDevADODataSet* ADOQueryUserList() const { return m_users; }

protected:
    void Action_MasterData_SearchExecute() override { LoadUsers(); }
    void ExtRefreshExecute() override;

private:
    void applySort();

    TZorvDevADODataSet* m_users;
};
