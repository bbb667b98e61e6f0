#pragma once

// TFORM_DLG_IntervallKosten ("Intervallkosten", costs per interval): the dialog of a contract's
// running costs per period.

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

#include "contracts/record/contract_costs.h"
#include "data/dataset/dataset.h"

class QDateEdit;

namespace Ui {
class TFORM_DLG_IntervallKosten;
}

// One row of "Laufende Kosten pro Bezugszeitraum": an interval kind with the period that holds
// the reference date and what the cost rows amount to over it.
struct IntervallKostenZeile {
    int code = 0;
    QString text;     // DTXT
    QString zeitraum; // DTVB
    QString summe;    // DSUM, "#,##0.00 EUR"
    bool operator==(const IntervallKostenZeile&) const = default;
};
// The rows for the reference date; kinds whose sum is 0 are left out. Contract years and two-
// and four-week steps count from the contract begin (a year before the date without one).
QList<IntervallKostenZeile> IntervallKosten(const QList<KostenZeile>& kosten, const QDate& bezugsBeginn,
                                            const QDate& bezugsDatum);

// "Laufende Kosten pro Bezugszeitraum": works on the cost rows the editor holds, reads nothing.
class TFORM_DLG_IntervallKosten : public QDialog {
    Q_OBJECT
public:
    TFORM_DLG_IntervallKosten(const QList<KostenZeile>& kosten, const QDate& gueltigAb, QWidget* owner = nullptr);
    ~TFORM_DLG_IntervallKosten() override;

    void FillKosten();
    QDateEdit* DateTimePickerBezugsDatum() const;
    Dataset& ADOQuery_GesamtKosten() { return m_gesamt; }

private:
    std::unique_ptr<Ui::TFORM_DLG_IntervallKosten> m_ui;
    QList<KostenZeile> m_kosten;
    QDate m_bezugsBeginn;
    Dataset m_gesamt;
};

// Shows the dialog modally for the cost rows (Kosten_Betrag, Kosten_Von, Kosten_Bis,
// Kosten_Intervall) and the contract's begin.
void ShowIntervallKosten(Dataset& kosten, const QDate& gueltigAb, QWidget* owner = nullptr);
