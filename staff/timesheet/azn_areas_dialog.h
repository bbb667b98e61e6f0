#pragma once

#include <QString>

#include <array>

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

    TZorvDevDbGrid* ZorvDevDbGrid_Bereiche() const { return m_bereicheGrid; }
    QWidget* Panel_Bereiche() const { return m_bereichePanel; }
    QWidget* Panel_Leistungen() const { return m_leistungenPanel; }
    QWidget* Panel_Kurse() const { return m_kursePanel; }
    QListWidget* CheckListBox_Leistungen() const { return m_leistungenListe; }
    QListWidget* CheckListBox_Kurse() const { return m_kurseListe; }
    QLineEdit* DBEdit_Bereich() const { return m_bereichName; }
    QLineEdit* DBEdit_Leistung() const { return m_leistungName; }
    QLineEdit* DBEdit_LeistungMatchcode() const { return m_leistungMatchcode; }
    QCheckBox* DBCheckBox_Standardleistung() const { return m_standard; }
    QCheckBox* DBCheckBox_Abzurechnen() const { return m_abzurechnen; }
    QCheckBox* DBCheckBox_AnzTN() const { return m_anzTN; }
    QLineEdit* DBEdit_Kurs() const { return m_kursName; }
    QDateEdit* DateTimePicker_KursStart() const { return m_kursStart; }
    QCheckBox* CheckBox_KursArchiv() const { return m_kursArchiv; }
    QPushButton* Button_BereichNeu() const { return m_bereichNeu; }
    QPushButton* Button_BereichBearbeiten() const { return m_bereichBearbeiten; }
    QPushButton* Button_BereichSpeichern() const { return m_bereichSpeichern; }
    QPushButton* Button_LeistungNeu() const { return m_leistungNeu; }
    QPushButton* Button_LeistungBearbeiten() const { return m_leistungBearbeiten; }
    QPushButton* Button_LeistungSpeichern() const { return m_leistungSpeichern; }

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
    // "Neu", "Bearbeiten", "Speichern", "Abbrechen" of a panel (objectNames "Button_" + part + caption).
    void knoepfe(QWidget* panel, const char* teil, const std::array<QPushButton**, 4>& buttons,
                 const Handlungen& handlungen);
    void bearbeiten(Dataset& list, QWidget* panel, QLineEdit* name);
    // Cancels the panel's edit; after a cancelled new row the row current before comes back.
    void abbrechen(Dataset& list, const char* key, const QString& vorher);
    void buildBereiche(QWidget* panel);
    void buildLeistungen(QWidget* panel);
    void buildKurse(QWidget* panel);
    // Editing one panel (nullptr: all browse) and what it enables.
    void zustand(QWidget* bearbeitet);
    void anzeigen();
    void listenFuellen();
    void haken(QListWidgetItem* item);
    void leistungWaehlen(QListWidgetItem* item);
    void kursWaehlen(QListWidgetItem* item);
    void leistungFeld(const char* field, const QVariant& value);

    TDM_AZN& m_dm;
    AznBereichAenderungen m_aenderungen;
    QWidget* m_bearbeitet = nullptr;
    bool m_laedt = false;
    QString m_vorherBereich;  // the area current before "Neu"
    QString m_vorherLeistung; // the service current before "Neu"

    QWidget* m_bereichePanel;
    QWidget* m_leistungenPanel;
    QWidget* m_kursePanel;
    TZorvDevDbGrid* m_bereicheGrid = nullptr;
    QWidget* m_bereichFelder = nullptr;
    QLineEdit* m_bereichName = nullptr;
    QPushButton* m_bereichNeu = nullptr;
    QPushButton* m_bereichBearbeiten = nullptr;
    QPushButton* m_bereichSpeichern = nullptr;
    QPushButton* m_bereichAbbrechen = nullptr;
    QListWidget* m_leistungenListe = nullptr;
    QWidget* m_leistungFelder = nullptr;
    QLineEdit* m_leistungName = nullptr;
    QLineEdit* m_leistungMatchcode = nullptr;
    QCheckBox* m_standard = nullptr;
    QCheckBox* m_abzurechnen = nullptr;
    QCheckBox* m_anzTN = nullptr;
    QPushButton* m_leistungNeu = nullptr;
    QPushButton* m_leistungBearbeiten = nullptr;
    QPushButton* m_leistungSpeichern = nullptr;
    QPushButton* m_leistungAbbrechen = nullptr;
    QListWidget* m_kurseListe = nullptr;
    QLineEdit* m_kursName = nullptr;
    QDateEdit* m_kursStart = nullptr;
    QCheckBox* m_kursArchiv = nullptr;
    QLineEdit* m_kursMatchcode = nullptr;
};
