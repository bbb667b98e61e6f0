/*
 * Shows one shared progress window for long work and offers a timed pause. The first ShowProgress
 * call creates the window, later calls move the bar and handle waiting events, and a call at or
 * past the maximum deletes it. The guarded pointer then turns null by itself, so the next call
 * starts afresh. Since the window ignores closing and keys, the work has to report the maximum in
 * the end.
 */
#include "shell/mainwindow/progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

#include "components/panels/panel_fonts.h"
#include "data/core/widget_helpers.h"
#include "ui_progress_window.h"

namespace {
QPointer<TFORM_Progress> g_progress;
} // namespace

TFORM_Progress::TFORM_Progress(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_Progress>())
{
    m_ui->setupUi(this);
    setFont(FormFont());
    // With CustomizeWindowHint only the listed title bar parts appear, so there is no close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    // A click on the main window would reach a frame the work is still using.
    setWindowModality(Qt::ApplicationModal);
    auto* panel = new QLabel(m_ui->StatusBar);
    // StatusText finds the label by this name.
    panel->setObjectName(QStringLiteral("StatusBar_Panel0"));
    m_ui->StatusBar->addWidget(panel, 1);
}

TFORM_Progress::~TFORM_Progress() = default;

QProgressBar* TFORM_Progress::ProgressBar() const
{
    return m_ui->ProgressBar;
}

QStatusBar* TFORM_Progress::StatusBar() const
{
    return m_ui->StatusBar;
}

QString TFORM_Progress::StatusText() const
{
    const auto* panel = m_ui->StatusBar->findChild<QLabel*>(QStringLiteral("StatusBar_Panel0"));
    return panel ? panel->text() : QString();
}

void TFORM_Progress::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void TFORM_Progress::keyPressEvent(QKeyEvent* event)
{
    // Escape would close a dialog.
    event->ignore();
}

TFORM_Progress* ProgressWindow()
{
    return g_progress;
}

void ShowProgress(int startPosition, int maximum, int position, const QString& text)
{
    if (!g_progress) {
        g_progress = new TFORM_Progress(QApplication::activeWindow());
        g_progress->setAttribute(Qt::WA_DeleteOnClose, false);
        g_progress->ProgressBar()->setRange(0, maximum);
        // The maximum must not be negative, as std::clamp needs a lower bound no greater than the
        // upper.
        g_progress->ProgressBar()->setValue(std::clamp(startPosition, 0, maximum));
        // Up before any event runs, so that no click reaches the main window.
        g_progress->show();
    }
    ProcessMessages();
    QProgressBar* bar = g_progress->ProgressBar();
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
    if (!text.isEmpty())
        ShowStatusText(g_progress->StatusBar(), 0, text, 0);
    // Compares the position as given, not the clamped one: with a maximum of 100, 130 fills the
    // bar and ends the window just as 100 does.
    if (position < bar->maximum()) {
        if (g_progress->isHidden())
            g_progress->show();
        ProcessMessages();
    } else {
        delete g_progress.data();
    }
}

void PauseMs(int milliseconds)
{
    // Zero or less returns at once, without handling any events.
    if (milliseconds <= 0)
        return;
    const EventWork work;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
