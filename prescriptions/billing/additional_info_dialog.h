#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class Dataset;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class TZorvDevADODataSet;
class TZorvDevDbDateTimePicker;
class TZorvDevDbGrid;
namespace Ui {
class TForm_DLG_AR_Zusatzinfos;
}

// "Zusatzinformationen für die Abrechnung ...": the notes the billing prints for the insurer,
// each with its printing period and its scope: this prescription, every prescription of the
// customer, or every prescription of the location (global). Lists the notes that apply to the
// prescription, edits, creates and deletes them (tab_rezepte_ar_zusatzinfos).
class TForm_DLG_AR_Zusatzinfos : public QDialog {
    Q_OBJECT
public:
    TForm_DLG_AR_Zusatzinfos(QWidget* owner, const QString& kundenId, int standort, const QString& rezeptId);
    ~TForm_DLG_AR_Zusatzinfos() override;

    static QString StaticClassName() { return QStringLiteral("TForm_DLG_AR_Zusatzinfos"); }

    // Reads the list (with the current-notes box: notes printed today or later, or open-ended)
    // and shows its current note.
    void LoadList();
    // A note is being edited or entered.
    bool Editing() const;
    // "Neue Zusatzinfo ": refused while a note is being edited.
    void NewInfo();
    // "Übernehmen": writes the note being edited; false when nothing was written (told to the
    // user, the edit stays open). A new note's id is reserved only for the write.
    bool SaveInfo();
    // Ctrl+Del in the list: deletes the current note after the question.
    void DeleteInfo();
    // "Schließen": asks about a note being edited (Yes saves, No discards, Abort stays).
    void CloseClicked();
    // "Abbrechen": discards a note being edited and closes.
    void CancelClicked();

    TZorvDevADODataSet& ADOQuery_Zusatzinfos() const { return *m_liste; }
    // The note shown in the fields.
    Dataset& ClientDataSet_Zusatzinfo() const { return *m_info; }
    TZorvDevDbGrid* DBGrid_Zusatzinfos() const;
    QCheckBox* CheckBox_Aktuelle() const;
    QCheckBox* CheckBox_Kunde() const;
    QCheckBox* DBCheckBox_GlobaleInfo() const;
    QPlainTextEdit* DBMemo_Zusatzinfo() const;
    TZorvDevDbDateTimePicker* DBDateTimePicker_GueltigAb() const;
    TZorvDevDbDateTimePicker* DBDateTimePicker_GueltigBis() const;
    QPushButton* Button_Neu() const;
    QPushButton* Button_Uebernehmen() const;

protected:
    void reject() override;

private:
    void LoadDetail();
    void KundeClicked(bool checked);
    void GlobalClicked(bool checked);
    void UpdateButtons();
    void Discard();
    void StartEdit();

    std::unique_ptr<Ui::TForm_DLG_AR_Zusatzinfos> m_ui;
    QString m_kundenId;
    int m_standort = 0;
    QString m_rezeptId;
    TZorvDevADODataSet* m_liste = nullptr;
    Dataset* m_info = nullptr;
    bool m_loading = false;
};
