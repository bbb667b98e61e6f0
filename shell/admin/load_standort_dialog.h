#pragma once

#include <QDialog>

#include <memory>

class SessionHost;
class TZorvDevADODataSet;
class TZorvDevDbGrid;
class QLineEdit;
class QPushButton;

namespace Ui {
class TForm_DLG_LoadStandort;
}

// "Standort öffnen": the locations where the user may log in, to open one more without a new
// login. A supervisor without location rows gets every location, everybody else those of the
// rows; the search text narrows the list by name.
class TForm_DLG_LoadStandort : public QDialog {
    Q_OBJECT
public:
    explicit TForm_DLG_LoadStandort(QWidget* parent = nullptr);
    ~TForm_DLG_LoadStandort() override;

    // True when the list opened.
    bool LoadStandorte(int benutzerId);
    static QString SqlStandortListe(int benutzerId);
    // "Anmeldung am ausgewählten Standort" and a double click: opens the chosen location and
    // makes it current; closes with OK when it opened.
    void Confirm();
    // The search text as the list's filter.
    void ApplyFilter();

    TZorvDevADODataSet* ADOQuery_Standorte() const { return m_standorte; }
    TZorvDevDbGrid* ZorvDevDbGrid1() const;
    QLineEdit* Edit_Filter_Suche() const;
    QPushButton* Button_Anmelden() const;

private:
    bool OpenSelected();

    std::unique_ptr<Ui::TForm_DLG_LoadStandort> m_ui;
    TZorvDevADODataSet* m_standorte;
};

// The main window's "Standort öffnen": with a current location, the dialog for the logged-in
// user, shown modally when its list opened. True when another location was opened.
bool ShowLoadStandortDialog(SessionHost& window, QWidget* parent);
