#pragma once

// TFORM_DLG_Passwort ("Passwort", password): the dialog that sets a new password.

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class TFORM_DLG_Passwort;
}

// "Passwortvergabe": a new password typed twice, hidden. Blanks at either end are dropped, as the
// login drops them.
class TFORM_DLG_Passwort : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_Passwort(QWidget* parent = nullptr);
    ~TFORM_DLG_Passwort() override;

    // Asks through the message service; nullopt when cancelled, empty or the two entries differ
    // (then after saying so).
    static std::optional<QString> AskNewPassword(QWidget* parent);

private:
    std::unique_ptr<Ui::TFORM_DLG_Passwort> m_ui;
};
