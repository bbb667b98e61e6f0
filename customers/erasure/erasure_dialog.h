#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class Dataset;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
namespace Ui {
class TForm_DLG_Kunde_Loeschen;
}

// "Kunde [ Name, Vorname ] löschen": runs the four checks, shows their results and a protocol,
// and erases the customer after a question and a typed security code. Ends with OK after the
// erasure; a failing erasure is shown and leaves everything as it was.
class TForm_DLG_Kunde_Loeschen : public QDialog {
    Q_OBJECT
public:
    ~TForm_DLG_Kunde_Loeschen() override;

    // Reads the customer; the checks start a second after the dialog is shown.
    static std::unique_ptr<TForm_DLG_Kunde_Loeschen> CreateForKunde(QWidget* owner, const QString& kundenId,
                                                                    int standort);

    void RunChecks();
    // The button "Kunden jetzt löschen".
    void DeleteKunde();

    // Seams: the pause after each status text and protocol line (250 ms), and the number the
    // security code is drawn from (0 to 9998).
    void SetPauseMs(int ms) { m_pauseMs = ms; }
    void SetCodeSource(std::function<int()> source) { m_code = std::move(source); }

    const std::array<bool, 4>& Passed() const { return m_passed; }
    Dataset& ClientDataSet_Pruefungen() const { return *m_checks; }
    QPushButton* BitBtn_Loeschen() const;
    QCheckBox* CheckBox_Aufbewahrung() const;
    QPlainTextEdit* Memo_Protokoll() const;
    QStatusBar* StatusBar() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TForm_DLG_Kunde_Loeschen(QWidget* owner, const QString& kundenId, int standort);
    void LoadKunde();
    void Status(const QString& text);
    void Protocol(const QStringList& lines);
    void SetCheck(int id, bool passed);
    void SetBusy(bool busy);
    void Pause();

    std::unique_ptr<Ui::TForm_DLG_Kunde_Loeschen> m_ui;
    Dataset* m_checks;
    QString m_kundenId;
    int m_standort = 0;
    QString m_name2;
    QString m_name1;
    std::array<bool, 4> m_passed{};
    int m_pauseMs = 250;
    std::function<int()> m_code;
    bool m_started = false;
};
