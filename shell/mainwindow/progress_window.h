#pragma once

// TFORM_Progress ("Fortschritt", progress): the progress window.

#include <QDialog>

#include <memory>

#include "data/core/widget_helpers.h"

class QProgressBar;
class QStatusBar;

namespace Ui {
class TFORM_Progress;
}

// "Bitte warten...": the one progress window of the program, for long work of every area. While it
// is up, input to the other windows waits and the frames stay as they are (EventWork).
class TFORM_Progress : public QDialog {
    Q_OBJECT
public:
    // The class name rights and reports store: a fixed text.
    static QString StaticClassName() { return QStringLiteral("TFORM_Progress"); }

    explicit TFORM_Progress(QWidget* parent = nullptr);
    ~TFORM_Progress() override;

    QProgressBar* ProgressBar() const;
    QStatusBar* StatusBar() const;
    QString StatusText() const;

protected:
    // The user cannot close it; the work does.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TFORM_Progress> m_ui;
    // The work that shows it goes on between the calls that move the bar.
    EventWork m_work;
};

// Created on the first call with its start position and maximum (the maximum is set only then);
// moves to the position and shows the text when one is given; at the maximum it is freed.
void ShowProgress(int startPosition, int maximum, int position, const QString& text);
// The window while it exists; nullptr otherwise.
TFORM_Progress* ProgressWindow();

// Waits the given time while the screen keeps painting; keys and clicks wait meanwhile.
void PauseMs(int milliseconds);
