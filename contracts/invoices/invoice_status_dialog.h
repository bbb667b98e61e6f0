#pragma once

// TFORM_DLG_VERTRAG_RECHNUNG_EDIT ("Vertragsrechnung bearbeiten", edit a contract invoice): the
// status dialog of one invoice.

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

class Dataset;
namespace Ui {
class TFORM_DLG_VERTRAG_RECHNUNG_EDIT;
}

// "Abrechnung bearbeiten": the status of one invoice of the list at the billing date. The
// buttons close with OK and the chosen status (2 to 4, 5 for a storno after its question);
// the payment kind comes from the drop-down.
class TFORM_DLG_VERTRAG_RECHNUNG_EDIT : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_VERTRAG_RECHNUNG_EDIT(QWidget* parent = nullptr);
    ~TFORM_DLG_VERTRAG_RECHNUNG_EDIT() override;

    // Fills the texts and the offered payment kinds from the list's current row.
    void Load(const Dataset& liste, const QString& dienstleisterName, const QDate& abrechnungsDatum);

    int NeuerStatus() const { return m_neuerStatus; }
    // The kind whose text the drop-down shows (1 to 4); 0 for any other text.
    int GewaehlteZahlungsArt() const;

private:
    void choose(int status);

    std::unique_ptr<Ui::TFORM_DLG_VERTRAG_RECHNUNG_EDIT> m_ui;
    int m_neuerStatus = 0;
};

// Shows the dialog for the list's current row and stores what was chosen; answers whether
// anything was written (the caller refreshes the list in every case).
bool EditRechnungStatus(const Dataset& liste, const QString& dienstleisterName, const QDate& abrechnungsDatum,
                        QWidget* parent = nullptr);
