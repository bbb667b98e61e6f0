#pragma once

// TFORM_USERSWITCH ("Benutzerwechsel", user switch): the dialog in which another user takes over.

#include <QDialog>

#include <functional>
#include <memory>

class Dataset;
class TZorvBenutzerClass;
class DatasetModel;
class LoginServices;

namespace Ui {
class TFORM_USERSWITCH;
}

// "Benutzer wechseln": another user takes over the running program at the current location.
// Accepted means the current-user object now holds the new user.
class TFORM_USERSWITCH : public QDialog {
    Q_OBJECT
public:
    // The class name rights and reports store: a fixed text.
    static QString StaticClassName() { return QStringLiteral("TFORM_USERSWITCH"); }

    // services: nullptr for the installed ones.
    explicit TFORM_USERSWITCH(LoginServices* services = nullptr, QWidget* parent = nullptr);
    ~TFORM_USERSWITCH() override;

    // The users who may log in today, by name.
    void LoadUserList();
    void SwitchUser();

    Dataset& ADOQuery_Userlist() { return *m_userlist; }

    // Asked with the checked new user before the user takes over; false keeps the previous user
    // and closes the dialog without a switch.
    std::function<bool(const TZorvBenutzerClass& next)> BeforeSwitch;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeUserOfRow(int row);

    std::unique_ptr<Ui::TFORM_USERSWITCH> m_ui;
    LoginServices* m_services;
    Dataset* m_userlist;
    DatasetModel* m_model;
};
