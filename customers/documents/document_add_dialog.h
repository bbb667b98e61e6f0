#pragma once

#include <QDialog>
#include <QString>

#include <memory>

#include "customers/record/document_store.h"

class Dataset;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
namespace Ui {
class TForm_DLG_Dokument_Add;
}

// "Dokument hinzufügen" / "Dokument bearbeiten": a file becomes a document of the customer, or
// the information of a stored document changes (its file never does). Ends with OK when the
// document was saved; any failure is shown and leaves the dialog open with the input.
class TForm_DLG_Dokument_Add : public QDialog {
    Q_OBJECT
public:
    ~TForm_DLG_Dokument_Add() override;

    // A new document from the file; the description starts as the file name without extension.
    static std::unique_ptr<TForm_DLG_Dokument_Add> CreateForFile(QWidget* owner, const QString& kundenname,
                                                                 const QString& path, int standort,
                                                                 const QString& kundenId);
    // The stored document; throws DataError when it is not there.
    static std::unique_ptr<TForm_DLG_Dokument_Add> CreateForEdit(QWidget* owner, const QString& kundenname,
                                                                 const QString& dokumentId, int standort,
                                                                 const QString& kundenId);

    // The OK button: saves, and closes with OK when that worked.
    void ButtonOKClick();
    // Writes the new document; false when the type is missing or a write failed (then shown).
    bool InsertDokument();
    bool UpdateDokument();
    // The candidates of the link mode ("ohne" has none).
    void LoadLinkCandidates();
    void SetLinkMode(DokumentLink mode);
    DokumentLink LinkMode() const;
    // The FK_ID chosen in the link list; empty when none is.
    QString ChosenLink() const;
    void ChooseLink(const QString& fkId);

    bool IsEdit() const { return m_edit; }
    const QString& DokumentId() const { return m_dokumentId; }
    QComboBox* ComboBox_Bezeichnung() const;
    QComboBox* DBLookupComboBox_DocType() const;
    QComboBox* DBLookupComboBox_Verknuepfung() const;
    QCheckBox* CheckBox_DeleteFile() const;
    QPushButton* BitBtn_OK() const;
    // Chooses the document type by its id.
    void SetDocType(int docType);
    int DocType() const;
    Dataset& ADOQuery_Verknuepfung() const { return *m_candidates; }

private:
    TForm_DLG_Dokument_Add(QWidget* owner, const QString& kundenname, int standort, const QString& kundenId, bool edit);
    // False (with the message and the focus on the type) for "--- Bitte auswählen ---".
    bool CheckDocType();
    QRadioButton* RadioFor(DokumentLink mode) const;

    std::unique_ptr<Ui::TForm_DLG_Dokument_Add> m_ui;
    Dataset* m_candidates;
    QString m_kundenId;
    int m_standort = 0;
    bool m_edit = false;
    QString m_path;
    QString m_dokumentId;
};
