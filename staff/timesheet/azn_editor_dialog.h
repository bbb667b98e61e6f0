#pragma once

// TFORM_AZN ("Arbeitszeitnachweis", working-time record): the editor of one entry.

#include <QDialog>
#include <QHash>
#include <QString>

#include <memory>

class AznEndzeitEdit;
class Dataset;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class TDM_AZN;
namespace Ui {
class TFORM_AZN;
}

// "AZN": the modal editor of one working-time entry. It edits the current row of the module's
// entry list in place (a new entry is appended to it), decides what makes an entry complete, asks
// about overlapping times, and saves with numbering, history and moves between locations. Entries
// of other employees are read-only for users who are no administrators, and such users save
// entries of their own employee only.
class TFORM_AZN : public QDialog {
    Q_OBJECT
public:
    TFORM_AZN(TDM_AZN& dm, bool neu, QWidget* parent = nullptr);
    ~TFORM_AZN() override;

    // ---- operations
    // Validates and saves; true when saved or when there was nothing to save.
    bool EintragSpeichern();
    // The lines of what is missing (empty: complete).
    QString VollstaendigkeitPruefen() const;
    // The changed parts of an edited entry; empty (and the edit cancelled) when nothing changed.
    QString AenderungenErmitteln();
    // Prepares a new entry; reset empties the quick entries and applies the user's defaults.
    void NeuerEintrag(bool reset);
    // A location picked in the editor (with the question for an entry that is not new).
    void StandortWechseln(int standort);
    // Mode 0 opening, 1 new entry, 2 the active box clicked.
    void AuswahlFilterSetzen(int mode);
    // Clicking the location's name: the customer list read again; says how many the picker offers.
    void KundenAktualisieren();
    bool ReadOnly() const { return m_readOnly; }
    bool VerlaufVorhanden() const { return m_verlaufVorhanden; }

    // ---- controls
    QWidget* Panel_Container() const;
    QLineEdit*
    QuickEdit(const QString& part) const;         // "Mitarbeiter", "Bereich", "Leistung", "Projekt", "Kunde", "Geraet"
    QComboBox* Picker(const QString& part) const; // the same parts and "Standort"
    QLabel* NameLabel(const QString& part) const;
    QDateEdit* DateTimePicker_Datum() const;
    QTimeEdit* DateTimePicker_Beginn() const;
    AznEndzeitEdit* DateTimePicker_Ende() const;
    QLabel* Label_Dauer() const;
    QPlainTextEdit* Memo_Taetigkeit() const;
    QPlainTextEdit* Memo_Bemerkung() const;
    QLabel* Label_ZeichenTaetigkeit() const;
    QLabel* Label_ZeichenBemerkung() const;
    QLineEdit* Edit_BelegNr() const;
    QLineEdit* Edit_BelegNrAbrechnung() const;
    QCheckBox* CheckBox_Abgerechnet() const;
    QCheckBox* CheckBox_Anfahrtpauschale() const;
    QCheckBox* CheckBox_NurAktive() const;
    QLineEdit* Edit_Teilnehmer() const;
    QPushButton* Button_SpeichernSchliessen() const;
    QPushButton* Button_SpeichernNeu() const;
    QPushButton* Button_Verlauf() const;
    QPushButton* Button_Abbrechen() const;
    QLabel* Image_Logo() const;
    // The customer picker's list shown while a customer is typed.
    QListView* ListView_KundeAuswahl() const { return m_kundenListe; }

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The parts' controls by part, their pick lists and first states.
    void setUpParts();
    void connectControls();
    void buildKundenListe();
    void kundenListeZeigen();
    void openExisting();
    void showEntry();
    void showNames();
    void showDuration();
    void showCounters();
    void receiptStates();
    void beginEdit();
    bool editing() const;
    void setField(const char* field, const QVariant& value);
    QString fieldText(const char* field) const;
    // What the entry holds and its time boxes show: a new entry is changed once it differs from
    // what "Neu" filled in itself.
    QVariantList entered() const;
    bool changed();
    void quickEntry(const QString& part, const QString& text);
    void picked(const QString& part);
    void areaChosen(const QString& bereichId);
    void memoChanged(QPlainTextEdit* memo, const char* field, const char* what, QLabel* counter);
    void saveAndClose();
    void saveAndNew();
    bool focusToFirst();

    std::unique_ptr<Ui::TFORM_AZN> m_ui;
    TDM_AZN& m_dm;
    Dataset& m_entry;
    std::unique_ptr<Dataset> m_kunden; // the editor's copy of the customer list
    QHash<QString, QLineEdit*> m_quick;
    QHash<QString, QComboBox*> m_pickers;
    QHash<QString, QLabel*> m_names;
    QListView* m_kundenListe = nullptr;
    bool m_neu = false;
    bool m_nurAktiveWert = false;
    bool m_readOnly = false;
    bool m_verlaufVorhanden = false;
    bool m_showing = false;
    int m_startStandort = 0;
    int m_startId = 0;
    QVariantList m_newEntryFilled;
};
