/*
 * Shows how far an upload has come in a small tool window that stays above the others;
 * ShowUploadProgress updates it and lets waiting events run before and after, so that it can
 * repaint while the caller is busy.
 */
#include "billing/centres/upload_progress_form.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include "data/core/widget_helpers.h"
#include "ui_upload_progress_form.h"

TForm_UploadProgress::TForm_UploadProgress(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_ui(std::make_unique<Ui::TForm_UploadProgress>())
{
    m_ui->setupUi(this);
    m_panel = new QLabel(this);
    m_ui->StatusBar1->addWidget(m_panel, 1);
    if (parent) {
        const QWidget* top = parent->window();
        // Subtracting the middle of the form's own rectangle puts its centre on that of the
        // parent's window.
        move(top->geometry().center() - rect().center());
    }
}

TForm_UploadProgress::~TForm_UploadProgress() = default;

QProgressBar* TForm_UploadProgress::progressBar() const
{
    return m_ui->ProgressBar1;
}

void ShowUploadProgress(TForm_UploadProgress& form, int maximum, int position, const QString& text)
{
    ProcessMessages();
    form.raise();
    form.progressBar()->setMaximum(maximum);
    form.progressBar()->setValue(position);
    form.panel()->setText(text);
    ProcessMessages();
}
