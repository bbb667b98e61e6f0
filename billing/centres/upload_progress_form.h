#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;

namespace Ui {
class TForm_UploadProgress;
}

// The small window on top of the main window while the files of a run go to the centre.
class TForm_UploadProgress : public QWidget {
    Q_OBJECT
public:
    explicit TForm_UploadProgress(QWidget* parent = nullptr);
    ~TForm_UploadProgress() override;

    QProgressBar* progressBar() const;
    // The status bar's one panel: the current file name.
    QLabel* panel() const { return m_panel; }

private:
    std::unique_ptr<Ui::TForm_UploadProgress> m_ui;
    QLabel* m_panel = nullptr;
};

// Lets messages run, brings the window to the front and shows the file `position` of `maximum`.
void ShowUploadProgress(TForm_UploadProgress& form, int maximum, int position, const QString& text);
