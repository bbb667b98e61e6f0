#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace Ui {
class TZorvDevUpdaterForm;
}

// The updater's progress window "ZorvDevUpdater": what runs now, what comes, how far the download
// is. The user cannot close it; "&Abbrechen" asks the updater to stop.
class TZorvDevUpdaterForm : public QDialog {
    Q_OBJECT
public:
    explicit TZorvDevUpdaterForm(QWidget* parent = nullptr);
    ~TZorvDevUpdaterForm() override;

    // "&Abbrechen"; the updater asks at the worker's next progress report.
    std::function<void()> RequestCancel;

    QLabel* Label_Programm_Name() const;
    QLabel* Label_Programm_Version() const;
    QLabel* Label_Programm_Datum() const;
    QLabel* Label_Update_Name() const;
    QLabel* Label_Update_Version() const;
    QLabel* Label_Update_Datum() const;
    QLabel* Label_Update_Gesamt() const;
    QLabel* Label_Update_Verbleibend() const;
    QLabel* Label_Update_Heruntergeladen() const;
    QProgressBar* ProgressBar_Updater() const;
    QStatusBar* StatusBar_UpdateInfo() const;
    QPushButton* BitBtn_Abort() const;

    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::TZorvDevUpdaterForm> m_ui;
};
