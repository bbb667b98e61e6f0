#pragma once

// TFORM_DLG_NEW_REZEPT ("neues Rezept", new prescription): the dialog that creates a prescription.

#include <QDialog>
#include <QString>

#include <memory>

class Dataset;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
namespace Ui {
class TFORM_DLG_NEW_REZEPT;
}

// "Neues Rezept anlegen": the only way a prescription comes into being. The user picks the kind,
// the issuing doctor and the issue date; the dialog writes one row with a fresh id, the form
// version of the issue date, the location's IK of the kind and the doctor's practice site when
// each is unambiguous. Everything else is filled in afterwards in the prescription's frame.
class TFORM_DLG_NEW_REZEPT : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_NEW_REZEPT(QWidget* parent = nullptr);
    ~TFORM_DLG_NEW_REZEPT() override;

    static QString StaticClassName() { return QStringLiteral("TFORM_DLG_NEW_REZEPT"); }

    // Opens the doctors and one unsaved row for the customer at the location; throws DataError.
    void InitNewRezept(const QString& kundenId, const QString& location);
    // Chooses the kind (1 or 2) as the radio group does.
    void SetRezeptArt(int rezeptArtId);

    // "Rezept an&legen": the checks, then the row; the dialog closes with OK once it is written.
    void BitBtn_AnlegenClick();
    // The missing or wrong input, shown in one box; false when something was shown.
    bool CheckInput();
    // Writes the row in one INSERT; the reservation of the new id ends in every case. A failure
    // is shown with the server's text and leaves the dialog open. True when the row was written.
    bool CreateRezept();

    // The id of the written row; empty until then.
    QString NewRezeptID() const { return m_newId; }
    Dataset& ClientDataSet_Rezept() const { return *m_rezept; }
    QLabel* Label_Person() const;
    QLabel* Label_Anschrift() const;
    QComboBox* DBLookupComboBox_Arzt() const;
    QLineEdit* DBEdit_Datum() const;

private:
    // False (after the message) when the typed date is no complete date.
    bool TakeOverDate();
    // An issue date more than a year back is confirmed by the user; No leaves him in the date.
    bool ConfirmIssueDate();

    std::unique_ptr<Ui::TFORM_DLG_NEW_REZEPT> m_ui;
    Dataset* m_rezept = nullptr;
    Dataset* m_aerzte = nullptr;
    QString m_newId;
};
