/*
 * Shows a modal box for a new password typed twice and hands back the trimmed text, or nullopt
 * when the box is cancelled, the entry is blank or the two entries differ.
 */
#include "shell/admin/password_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/core/dialogs.h"
#include "ui_password_dialog.h"

TFORM_DLG_Passwort::TFORM_DLG_Passwort(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_Passwort>())
{
    m_ui->setupUi(this);
    // Closes with the code of DlgButton::Ok, because AskNewPassword compares the answer with that
    // value.
    connect(m_ui->Button_OK, &QPushButton::clicked, this, [this] { done(int(DlgButton::Ok)); });
    connect(m_ui->Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where the Ui class is complete, as unique_ptr needs to delete it.
TFORM_DLG_Passwort::~TFORM_DLG_Passwort() = default;

std::optional<QString> TFORM_DLG_Passwort::AskNewPassword(QWidget* parent)
{
    TFORM_DLG_Passwort box(parent);
    if (Dialogs().question(box, box.m_ui->Label_Passwort->text(), DlgButton::Ok | DlgButton::Cancel, {}) !=
        DlgButton::Ok)
        return std::nullopt;
    const QString password = box.m_ui->Edit_Passwort->text().trimmed();
    if (password.isEmpty())
        return std::nullopt;
    if (box.m_ui->Edit_Wiederholung->text().trimmed() != password) {
        ShowWarning(QStringLiteral("Die beiden Eingaben stimmen nicht überein. Das Passwort wurde nicht geändert."));
        return std::nullopt;
    }
    return password;
}
