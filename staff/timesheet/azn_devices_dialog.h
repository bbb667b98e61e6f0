#pragma once

// TFORM_AZN_GERAETE ("Arbeitszeitnachweis: Geräte", working-time devices): the devices dialog.

#include <QString>

#include <memory>

#include "staff/timesheet/azn_dialog.h"

class QLineEdit;
class QPushButton;
class QWidget;
class TDM_AZN;
class TZorvDevDbGrid;
namespace Ui {
class TFORM_AZN_GERAETE;
}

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

    TZorvDevDbGrid* ZorvDevDbGrid_Geraete() const;
    QWidget* Panel_Liste() const;
    QLineEdit* Edit_Suchen() const;
    QLineEdit* DBEdit_Bezeichnung() const;
    QLineEdit* DBEdit_SerienNr() const;
    QPushButton* Button_Neu() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void zustand(bool bearbeitung);
    void anzeigen();
    void suchen(const QString& text);
    void eingabe(QLineEdit* edit, const char* field, const char* name);

    std::unique_ptr<Ui::TFORM_AZN_GERAETE> m_ui;
    TDM_AZN& m_dm;
    QString m_vorherId; // the device that was current before "Neu"
    bool m_bearbeitung = false;
    bool m_laedt = false;
};
