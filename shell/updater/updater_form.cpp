/*
 * Shows the updater's progress and passes on the wish to cancel, but decides nothing itself. The
 * owner fills the labels, bar and status bar through the accessors, and a click on the abort
 * button goes out through the RequestCancel callback. Neither the user nor a call of close() can
 * shut the window.
 */
#include "shell/updater/updater_form.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include "ui_updater_form.h"

// These flags leave a title bar without a close button.
TZorvDevUpdaterForm::TZorvDevUpdaterForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ui(std::make_unique<Ui::TZorvDevUpdaterForm>())
{
    m_ui->setupUi(this);
    m_ui->StatusBar_UpdateInfo->setSizeGripEnabled(false);
    // The callback is looked up at each click, so it may be set after construction; while it is
    // empty a click does nothing.
    connect(m_ui->BitBtn_Abort, &QPushButton::clicked, this, [this] {
        if (RequestCancel)
            RequestCancel();
    });
}

// Defined here because the unique_ptr needs the complete Ui type to delete it.
TZorvDevUpdaterForm::~TZorvDevUpdaterForm() = default;

void TZorvDevUpdaterForm::closeEvent(QCloseEvent* event)
{
    // Only the updater closes it.
    event->ignore();
}

// The widgets handed out by this and the following accessors belong to the form, so the pointers
// end with it.
QLabel* TZorvDevUpdaterForm::Label_Programm_Name() const
{
    return m_ui->Label_Programm_Name;
}
QLabel* TZorvDevUpdaterForm::Label_Programm_Version() const
{
    return m_ui->Label_Programm_Version;
}
QLabel* TZorvDevUpdaterForm::Label_Programm_Datum() const
{
    return m_ui->Label_Programm_Datum;
}
QLabel* TZorvDevUpdaterForm::Label_Update_Name() const
{
    return m_ui->Label_Update_Name;
}
QLabel* TZorvDevUpdaterForm::Label_Update_Version() const
{
    return m_ui->Label_Update_Version;
}
QLabel* TZorvDevUpdaterForm::Label_Update_Datum() const
{
    return m_ui->Label_Update_Datum;
}
QLabel* TZorvDevUpdaterForm::Label_Update_Gesamt() const
{
    return m_ui->Label_Update_Gesamt;
}
QLabel* TZorvDevUpdaterForm::Label_Update_Verbleibend() const
{
    return m_ui->Label_Update_Verbleibend;
}
QLabel* TZorvDevUpdaterForm::Label_Update_Heruntergeladen() const
{
    return m_ui->Label_Update_Heruntergeladen;
}
QProgressBar* TZorvDevUpdaterForm::ProgressBar_Updater() const
{
    return m_ui->ProgressBar_Updater;
}
QStatusBar* TZorvDevUpdaterForm::StatusBar_UpdateInfo() const
{
    return m_ui->StatusBar_UpdateInfo;
}
QPushButton* TZorvDevUpdaterForm::BitBtn_Abort() const
{
    return m_ui->BitBtn_Abort;
}
