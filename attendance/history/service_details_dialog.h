#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class Dataset;
class TZorvDevDbGrid;

namespace Ui {
class TForm_RezeptDetails;
}

// "Details zum Rezept": the visits of one prescription or contract week by week (absences too),
// with its validity, weekly counts and issue or signing date. Read-only; closes with Escape.
class TForm_RezeptDetails : public QDialog {
    Q_OBJECT
public:
    explicit TForm_RezeptDetails(QWidget* owner = nullptr);
    ~TForm_RezeptDetails() override;

    // Fills the dialog; the kind is the prescription kind (1, 2, 3, 5; anything else is a
    // contract). False for an empty record id (after "interner Fehler").
    bool LoadDetails(const QString& displayName, const QString& rkvId, int kind, int standort);
    // Loads and shows the dialog modally.
    void ShowDetails(const QString& displayName, const QString& rkvId, int kind, int standort);

    Dataset& ClientDataSet_Details() const { return *m_visits; }
    TZorvDevDbGrid* ZorvDevDbGrid_Details() const;

private:
    void fillVisits(const QString& rkvId, int standort);
    void fillFooter(const QString& rkvId, int standort, int kind);

    std::unique_ptr<Ui::TForm_RezeptDetails> m_ui;
    Dataset* m_visits;
};

// The colour of the details footer by kind (red + 256·green + 65536·blue values); invalid for
// contracts, which take the active caption colour.
QColor ServiceDetailsColor(int kind);
