#pragma once

// TFORM_DLG_KUNDE_BANK_EDIT ("Bankverbindung des Kunden bearbeiten", a customer's bank account):
// the bank account dialog.

#include <QDialog>
#include <QString>

#include <memory>

class Dataset;
class QPushButton;
namespace Ui {
class TFORM_DLG_KUNDE_BANK_EDIT;
}

// "Kontodaten - [...]": edits one bank account of a customer or adds a new one; the IBAN is
// shown, never stored.
class TFORM_DLG_KUNDE_BANK_EDIT : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_KUNDE_BANK_EDIT(QWidget* parent = nullptr);
    ~TFORM_DLG_KUNDE_BANK_EDIT() override;

    // Mode 0 edits the account, mode 1 prepares a new one; true when the account is open.
    bool LoadKonto(const QString& bkId, const QString& klmId, int mode, const QString& displayName,
                   const QString& standort);
    // "&Speichern": closes with OK once the account is written or nothing changed.
    void Speichern();

    Dataset& Konto() const { return *m_konto; }
    QPushButton* BitBtn_Speichern() const;
    QString IbanText() const;

private:
    std::unique_ptr<Ui::TFORM_DLG_KUNDE_BANK_EDIT> m_ui;
    Dataset* m_konto;
};
