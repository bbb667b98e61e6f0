#pragma once

#include <QString>

#include "staff/timesheet/azn_dialog.h"

class QLineEdit;
class QPushButton;
class QWidget;
class TDM_AZN;
class TZorvDevDbGrid;

// "Geräte": the devices of the current location that entries can name (administrators only).
// A new device belongs to the location in use and takes a reserved "GE" id when it is saved.
class TFORM_AZN_GERAETE : public AznStammDialog {
    Q_OBJECT
public:
    explicit TFORM_AZN_GERAETE(TDM_AZN& dm, QWidget* parent = nullptr);
    ~TFORM_AZN_GERAETE() override;

    void Laden() override;
    void Neu();
    void Bearbeiten();
    // True when the device was stored or there was nothing to store; false when something is missing.
    bool Speichern();
    void Abbrechen();
    bool Bearbeitung() const { return m_bearbeitung; }

    TZorvDevDbGrid* ZorvDevDbGrid_Geraete() const { return m_grid; }
    QWidget* Panel_Liste() const { return m_liste; }
    QLineEdit* Edit_Suchen() const { return m_suchen; }
    QLineEdit* DBEdit_Bezeichnung() const { return m_bezeichnung; }
    QLineEdit* DBEdit_SerienNr() const { return m_serienNr; }
    QPushButton* Button_Neu() const { return m_neu; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void zustand(bool bearbeitung);
    void anzeigen();
    void suchen(const QString& text);
    void eingabe(QLineEdit* edit, const char* field, const char* name);

    TDM_AZN& m_dm;
    QWidget* m_liste;
    TZorvDevDbGrid* m_grid;
    QLineEdit* m_suchen;
    QLineEdit* m_bezeichnung;
    QLineEdit* m_serienNr;
    QPushButton* m_neu = nullptr;
    QString m_vorherId; // the device that was current before "Neu"
    bool m_bearbeitung = false;
    bool m_laedt = false;
};
