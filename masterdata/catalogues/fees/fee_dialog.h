#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

#include "data/dataset/dataset.h"

namespace Ui {
class TForm_DLG_HMK_Reha_Fkt;
}

// One fee of the rehabilitation fee catalogue: a new entry (in a new catalogue, too), a
// follow-up entry of a shown one (same catalogue, position and name from a new date on) or the
// shown entry itself. A row is written by its catalogue, position and start date; WertInCent
// is computed from the amount as typed.
class TForm_DLG_HMK_Reha_Fkt : public QDialog {
    Q_OBJECT
public:
    explicit TForm_DLG_HMK_Reha_Fkt(QWidget* owner = nullptr);
    ~TForm_DLG_HMK_Reha_Fkt() override;

    static QString StaticClassName() { return QStringLiteral("TForm_DLG_HMK_Reha_Fkt"); }

    // true when the entry could be read.
    bool LoadEntry(int rehaKatNr, int rehaPosNr, bool followUp, bool isNew, const QDate& gueltigAb);
    // "Übernehmen": checks and writes; true when written (the dialog then shows the saved row).
    bool SaveEntry();
    // "Schließen": a pending edit is asked about; the dialog closes after "Nein" or a save that
    // worked.
    void BitBtn_CloseClick();

    bool Editing() const;
    Dataset& ClientDataSet_HMK() { return m_entry; }

private:
    void fillCatalogues();
    void showEntry();
    void startEditing();
    int chosenCatalogue() const;

    std::unique_ptr<Ui::TForm_DLG_HMK_Reha_Fkt> m_ui;
    Dataset m_entry;
    bool m_showing = false;
};
