#pragma once

// TFORM_AZN_BEREICHLEISTUNGPROJEKT ("Arbeitszeitnachweis: Bereich, Leistung, Projekt", working-time
// areas, services and projects): the areas dialog.

#include <QString>

#include <array>
#include <memory>

#include "staff/timesheet/azn_dialog.h"

class Dataset;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;
class TDM_AZN;
class TZorvDevDbGrid;
namespace Ui {
class TFORM_AZN_BEREICHLEISTUNGPROJEKT;
}

// What the areas' dialog changed, for the module to read again.
struct AznBereichAenderungen {
    bool bereiche = false;       // an area was saved
    bool leistungsNamen = false; // an edited service got another name
    bool kursNamen = false;      // courses are kept elsewhere: never set here
    bool links = false;          // a service or course was linked or unlinked
    bool irgendwas() const { return bereiche || leistungsNamen || kursNamen || links; }
};

// "Bereiche, Leistungen und Projekte": the areas, the services, and which services and which
// courses of the location each area offers (administrators only). Areas and services take reserved
// "BE" and "LE" ids; the courses are kept elsewhere, so their panel only shows and links them.
class TFORM_AZN_BEREICHLEISTUNGPROJEKT : public AznStammDialog {
    Q_OBJECT
public:
    explicit TFORM_AZN_BEREICHLEISTUNGPROJEKT(TDM_AZN& dm, QWidget* parent = nullptr);
    ~TFORM_AZN_BEREICHLEISTUNGPROJEKT() override;

    // Reads areas, services, courses and every link again, with the ticks (F5).
    void Laden() override;
    // The ticks of the current area: a service or course is ticked when the area has its link
    // (courses: at the location in use).
    void HakenSetzen();

    void BereichNeu();
    void BereichBearbeiten();
    // True when stored or nothing to store; false when the name is missing.
    bool BereichSpeichern();
    void BereichAbbrechen();
    void LeistungNeu();
    void LeistungBearbeiten();
    bool LeistungSpeichern();
    void LeistungAbbrechen();

    const AznBereichAenderungen& Aenderungen() const { return m_aenderungen; }
    // The panel being edited, or nullptr while all browse.
    QWidget* Bearbeitung() const { return m_bearbeitet; }

    TZorvDevDbGrid* ZorvDevDbGrid_Bereiche() const;
    QWidget* Panel_Bereiche() const;
    QWidget* Panel_Leistungen() const;
    QWidget* Panel_Kurse() const;
    QListWidget* CheckListBox_Leistungen() const;
    QListWidget* CheckListBox_Kurse() const;
    QLineEdit* DBEdit_Bereich() const;
    QLineEdit* DBEdit_Leistung() const;
    QLineEdit* DBEdit_LeistungMatchcode() const;
    QCheckBox* DBCheckBox_Standardleistung() const;
    QCheckBox* DBCheckBox_Abzurechnen() const;
    QCheckBox* DBCheckBox_AnzTN() const;
    QLineEdit* DBEdit_Kurs() const;
    QDateEdit* DateTimePicker_KursStart() const;
    QCheckBox* CheckBox_KursArchiv() const;
    QPushButton* Button_BereichNeu() const;
    QPushButton* Button_BereichBearbeiten() const;
    QPushButton* Button_BereichSpeichern() const;
    QPushButton* Button_LeistungNeu() const;
    QPushButton* Button_LeistungBearbeiten() const;
    QPushButton* Button_LeistungSpeichern() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What a panel's four buttons run.
    struct Handlungen {
        void (TFORM_AZN_BEREICHLEISTUNGPROJEKT::*neu)();
        void (TFORM_AZN_BEREICHLEISTUNGPROJEKT::*bearbeiten)();
        bool (TFORM_AZN_BEREICHLEISTUNGPROJEKT::*speichern)();
        void (TFORM_AZN_BEREICHLEISTUNGPROJEKT::*abbrechen)();
    };
    // What "Neu", "Bearbeiten", "Speichern" and "Abbrechen" of a panel run.
    void knoepfe(const std::array<QPushButton*, 4>& buttons, const Handlungen& handlungen);
    void bearbeiten(Dataset& list, QWidget* panel, QLineEdit* name);
    // Cancels the panel's edit; after a cancelled new row the row current before comes back.
    void abbrechen(Dataset& list, const char* key, const QString& vorher);
    void setUpBereiche();
    void setUpLeistungen();
    void setUpKurse();
    // Editing one panel (nullptr: all browse) and what it enables.
    void zustand(QWidget* bearbeitet);
    void anzeigen();
    void listenFuellen();
    void haken(QListWidgetItem* item);
    void leistungWaehlen(QListWidgetItem* item);
    void kursWaehlen(QListWidgetItem* item);
    void leistungFeld(const char* field, const QVariant& value);

    std::unique_ptr<Ui::TFORM_AZN_BEREICHLEISTUNGPROJEKT> m_ui;
    TDM_AZN& m_dm;
    AznBereichAenderungen m_aenderungen;
    QWidget* m_bearbeitet = nullptr;
    bool m_laedt = false;
    QString m_vorherBereich;  // the area current before "Neu"
    QString m_vorherLeistung; // the service current before "Neu"
};
