#pragma once

// TFORM_Dlg_AR_Kuerzungen ("Abrechnung: Kürzungen", reductions of a billing): the dialog of the
// payments and reductions of one invoice.

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QVariantList>

#include <memory>

#include "data/domain/check_ar.h"

class DbConnection;
class QDateEdit;
class QLineEdit;
class QLabel;
class QPushButton;
class TZorvDevADODataSet;
class TZorvDevDbGrid;
namespace Ui {
class TFORM_Dlg_AR_Kuerzungen;
}

// Payments and reductions of one invoice of a billing run: per billed stage the date and amount
// the insurer paid (less than the value is a reduction) and a free remark. Every edit stays in
// the list until "Übernehmen" writes it.
class TFORM_Dlg_AR_Kuerzungen : public QDialog {
    Q_OBJECT
public:
    ~TFORM_Dlg_AR_Kuerzungen() override;

    static QString StaticClassName() { return QStringLiteral("TFORM_Dlg_AR_Kuerzungen"); }

    // Only for users holding the receivables right (change right 0); others are told so and get
    // no dialog (nullptr). Opens the list of the run's stages with that invoice number.
    static std::unique_ptr<TFORM_Dlg_AR_Kuerzungen> Create(QWidget* owner, const QString& ikNummer,
                                                           const QDateTime& runTime, const QString& rn);

    // Reads the stages again (local changes are gone), keeps the search, shows count and sums.
    void OpenList();
    // "Suche Kunde oder Beleg": rows whose customer or receipt number holds the text.
    void SetSearch(const QString& text);
    // Flips the current row's tick (a click into "X") and enables the booking or the remark.
    void ToggleRow();
    // Ctrl+A or a click on a title: flips every tick.
    void ToggleAll();
    // "Zahlungseingang verbuchen": every ticked row paid in full on the picker's date, unticked.
    void BookPayments();
    // Ctrl+Del: clears the current row's payment date and amount after the question.
    void ClearPayment();
    // "Übernehmen": writes the changed remarks and payments row by row, then reads the list again.
    void ApplyChanges();
    // "Verwerfen": drops every local change.
    void Discard();
    // "Schließen": asks before dropping a row being edited; closes unless told to stay.
    void CloseClicked();
    // The paid amount can be edited only on a row with a payment date.
    void UpdateEditing();

    // Passes over all rows keep the current row and hold the screen; they may not nest.
    void BeginIteration();
    void EndIteration();

    TZorvDevADODataSet& ADOQueryListe() const { return *m_list; }
    TZorvDevDbGrid* ZorvDevDbGrid() const;
    QDateEdit* DateTimePicker_ZahlungAm() const;
    QLineEdit* DBEditBemerkung() const;
    QLineEdit* Edit_Suche() const;
    QPushButton* Button_Verbuchen() const;
    QString CountText() const;
    // The three panels of StatusBar_Summen.
    QString SumText(int panel) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    TFORM_Dlg_AR_Kuerzungen(QWidget* owner, const QString& ikNummer, const QDateTime& runTime, const QString& rn);
    void SetUpGrid();
    void ShowCount();
    void ShowSums();
    bool AnyTicked() const;
    void EnableSelectionControls(bool remarkWhenTicked);
    bool IsRecordModified() const;
    // Writes the current row's changed payment and remark while its billing and the stage hold
    // them as the list read them; otherwise nothing of it is written.
    [[nodiscard]] ShownWrite ApplyRow(DbConnection& db);

    std::unique_ptr<Ui::TFORM_Dlg_AR_Kuerzungen> m_ui;
    TZorvDevADODataSet* m_list = nullptr;
    QLabel* m_sums[3] = {};
    QString m_ikNummer;
    QDateTime m_runTime;
    QString m_rn;
    QString m_search;
    int m_allRows = 0;
    bool m_iterating = false;
    QVariantList m_editStart;
};
