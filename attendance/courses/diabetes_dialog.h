#pragma once

// TFORM_DLG_DIABETIKERKURS ("Diabetikerkurs", course for diabetics): the dialog of the blood-sugar
// values of one course date.

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <memory>

class Dataset;
class TZorvDevDbGrid;

namespace Ui {
class TFORM_DLG_DIABETIKERKURS;
}

// "Diabetesgruppe - Messungen verwalten": the blood-sugar values and sugar substitutions of the
// participants who came to one course date, one row per visit. "Übernehmen" writes every row of
// the list once anything was changed; an empty value is stored as 0.
class TFORM_DLG_DIABETIKERKURS : public QDialog {
    Q_OBJECT
public:
    static QString StaticClassName() { return QStringLiteral("TFORM_DLG_DIABETIKERKURS"); }

    explicit TFORM_DLG_DIABETIKERKURS(QWidget* owner = nullptr);
    ~TFORM_DLG_DIABETIKERKURS() override;

    // Opens the participants of the course date; false (with the message) when they could not be
    // read.
    bool Prepare(int standort, const QString& serienId, const QString& bezeichnung, const QDateTime& datum);
    // "Übernehmen": answers how many rows were written (0 without a change).
    int Save();

    Dataset& ClientDataSet_Diabetesgruppe() const { return *m_rows; }
    TZorvDevDbGrid* ZorvDevDbGrid_Kursteilnehmer() const;

private:
    std::unique_ptr<Ui::TFORM_DLG_DIABETIKERKURS> m_ui;
    Dataset* m_rows;
    QDate m_today;
};

// The dialog for the course date, when the table of the values exists; raises DataError
// "Tabelle tab_besuchsverlauf_diabwerte existiert nicht!" otherwise.
void ShowDiabetesGroup(QWidget* owner, int standort, const QString& serienId, const QString& bezeichnung,
                       const QDateTime& datum);
