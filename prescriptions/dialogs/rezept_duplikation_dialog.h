#pragma once

// TFORM_DLG_Rezeptduplikation ("Rezeptduplikation", copying a prescription): the copy dialog.

#include <QDialog>
#include <QString>

#include <memory>

class Dataset;
namespace Ui {
class TFORM_DLG_Rezeptduplikation;
}

// "Rezeptduplikation": copies a rehabilitation-sport or functional-training prescription into a
// new prescription of the same customer, to be billed under another IK. The copy starts without
// an IK; a rehabilitation-sport copy takes over only the units its source has not used yet. The
// source stays as it is; nothing is written before "Verordnung A&nlegen".
class TFORM_DLG_Rezeptduplikation : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_Rezeptduplikation(QWidget* parent = nullptr);
    ~TFORM_DLG_Rezeptduplikation() override;

    static QString StaticClassName() { return QStringLiteral("TFORM_DLG_Rezeptduplikation"); }

    // Reads the source row; true when exactly one was found. Mode 1 (the customer card's)
    // prepares the copy: no IK, and for "RR" the units left and the free unit count code when
    // units were used. Throws DataError.
    bool LoadSource(const QString& rezeptId, int location, int mode, const QString& kundenName);
    // Writes the copy with a new id and today's capture date: one INSERT of its columns that
    // hold a value, in the order of the table. The reservation of the id ends in every case.
    // True when one row was inserted.
    bool InsertCopy();

    // The copy (its Rezept_ID is the new id once written).
    Dataset& ClientDataSet_Kopie() const { return *m_copy; }
    QString NewRezeptID() const { return m_newId; }

private:
    void PrepareCopy(int location);

    std::unique_ptr<Ui::TFORM_DLG_Rezeptduplikation> m_ui;
    Dataset* m_copy = nullptr;
    QString m_newId;
};
