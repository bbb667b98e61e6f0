#pragma once

#include <QDialog>

#include <memory>

#include "data/dataset/dataset.h"

class FieldLink;

namespace Ui {
class TForm_DLG_Orteverwaltung;
}

// "Orteverwaltung": the postal places every address refers to, searched by postcode or name,
// corrected or added one at a time through an edit buffer. The dialog remembers whether it has
// written a place, so that its opener reloads the places lookup only then.
class TForm_DLG_Orteverwaltung : public QDialog {
    Q_OBJECT
public:
    explicit TForm_DLG_Orteverwaltung(QWidget* owner = nullptr);
    ~TForm_DLG_Orteverwaltung() override;

    static QString StaticClassName() { return QStringLiteral("TForm_DLG_Orteverwaltung"); }

    // Reloads the list for the search text; true when the list is open.
    bool RefreshOrte();
    // Checks and writes a pending edit; true when no edit is pending afterwards.
    bool SaveOrt();
    // A place was written since the dialog opened.
    bool Written() const { return m_written; }
    // The grid is locked and "Speichern" offered while a place is being edited.
    bool Editing() const { return m_editing; }

    Dataset& ADOQuery_Orte() { return m_orte; }
    Dataset& ClientDataSet_Ort() { return m_ort; }

    void Button_NewClick();
    void Button_SaveClick();
    void Button_CloseClick();
    void SpeedButton_Filter_OrtClick();

private:
    void ADOQuery_OrteAfterScroll();
    void ClientDataSet_OrtAfterEdit();
    void setEditMode(bool on);
    void startEmptyBuffer();
    void keyPressEvent(QKeyEvent* event) override;

    std::unique_ptr<Ui::TForm_DLG_Orteverwaltung> m_ui;
    Dataset m_orte;
    Dataset m_ort;
    bool m_written = false;
    bool m_editing = false;
    bool m_following = false; // the buffer takes the selected place, which is no edit
};

// The main window's "Orteverwaltung": prepares the dialog, shows it when the list could be
// read and answers whether it has written a place.
bool ShowOrteverwaltung(QWidget* owner);
