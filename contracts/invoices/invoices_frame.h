#pragma once

// TFRAME_VERTRAEGE_RECHNUNGEN ("Rechnungen der Verträge", contract invoices): the screen of the
// contract invoices.

#include <QDate>
#include <QIcon>
#include <QStringList>

#include "contracts/invoices/invoice_list_rules.h"
#include "contracts/invoices/invoices_sql.h"
#include "data/dataset/dataset.h"
#include "shell/lists/frame_list_ctrl.h"

class DatasetModel;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QToolButton;

// "Vertragsabrechnungen": the stored invoices of a provider's contracts beside the ones due at the
// billing date, filtered by status, payment kind, payment day and a search text. The status dialog
// stores or changes an invoice; selected direct debits of one account go into a SEPA or DTAUS file.
// Paid invoices are read only while "bezahlt" is checked: a provider collects them for years.
class TFRAME_VERTRAEGE_RECHNUNGEN : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_VERTRAEGE_RECHNUNGEN(QObject* owner = nullptr);
    ~TFRAME_VERTRAEGE_RECHNUNGEN() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_VERTRAEGE_RECHNUNGEN"); }
    QString ClassName() const override { return StaticClassName(); }

    void AfterConstruction() override;
    bool CanPrint() override;

    // Chooses a provider in the drop-down ("##########" for none); the list follows.
    void SelectDienstleister(const QString& dienstleisterId);
    void LoadDienstleister();
    // Reloads the stored and due invoices and applies the filter (Action_RefreshVertraegeRechnungen).
    void RefreshVertraegeRechnungen();
    // Applies the filter to the loaded rows (ActionRefreshFilter).
    void RefreshFilter();
    void UpdateExportActions();
    QDate GetAbrechnungsDatum() const;
    void SetAbrechnungsDatum(const QDate& datum);
    QString DienstleisterName() const;
    int AnzahlAusgewaehlt() const { return m_anzahlAusgewaehlt; }
    int TageImMonat() const { return m_tageImMonat; }
    // What the check boxes, the payment day and the search edit say now.
    RechnungsFilter Filter() const;

    // Turns the current row's mark over; while the filter allows no selection, says what it needs.
    void ToggleSelection();
    // What the filter needs before rows can be selected for a direct debit; empty when nothing.
    QString AuswahlHinweis() const;
    QLabel* Label_AuswahlHinweis() const { return m_auswahlHinweis; }
    void EditRechnung();
    // Opens the customer of the current row; with `vertrag`, with its contract chosen.
    void KundeAnzeigen(bool vertrag);
    // The direct-debit exports of the selected rows, through the export dialog.
    void ExportSEPA();
    void ExportDTA();

    Dataset& ADOQuery_Vertraege_Rechnungen() { return m_liste; }
    Dataset& ADOQuery_Dienstleister() { return m_providers; }
    QComboBox* DBLookupComboBoxDienstleister() const { return m_providerBox; }
    QCheckBox* CheckBox(const QString& objectName) const;
    QComboBox* ComboBox_Zahlungstag() const { return m_zahlungstag; }
    QDateEdit* DateTimePicker_AbrechnungsDatum() const { return m_datum; }
    QLabel* LabelSumme() const { return m_summe; }
    QToolButton* ToolButtonExportDTA() const { return m_exportButton; }
    QAction* Action(const char* objectName) const;

protected:
    void ExtRefreshExecute() override;
    void ExtSelectAllExecute() override;
    void Action_SearchExecute() override { RefreshFilter(); }
    void Action_MasterData_FirstExecute() override { NavigateDataSet(&m_liste, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(&m_liste, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(&m_liste, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(&m_liste, 3); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupFilterPanel();
    void setupGrid();
    void setupDetails();
    void setupActions();
    void applyRights();
    void rebuildZahlungstage();
    void applyFilter();
    void showDetails();
    void setExportEnabled(bool allowed);
    void showAuswahlHinweis();
    RechnungsAuswahl auswahl() const;
    void runExport(bool sepa);

    Dataset m_providers;
    Dataset m_target;
    Dataset m_liste;
    DatasetModel* m_providerList = nullptr;
    QComboBox* m_providerBox = nullptr;
    QDateEdit* m_datum = nullptr;
    QComboBox* m_zahlungstag = nullptr;
    QGroupBox* m_providerGroup = nullptr;
    QLabel* m_summe = nullptr;
    QLabel* m_abrechnung = nullptr;
    QLabel* m_dienstleister = nullptr;
    QLabel* m_vertrag = nullptr;
    QLabel* m_kunde = nullptr;
    QLabel* m_auswahlHinweis = nullptr;
    QToolButton* m_exportButton = nullptr;
    QToolButton* m_editButton = nullptr;
    // The export button's images: the export allowed by the list's filters, or not.
    QIcon m_exportErlaubt;
    QIcon m_exportGesperrt;
    QStringList m_konten{QString(), QString(), QString()};
    QDate m_geladenAm;
    bool m_bezahlteGeladen = false;
    bool m_loading = false;
    // What the user group's rights leave of the export action (the export rule comes on top).
    bool m_exportRechtSichtbar = true;
    bool m_exportRechtAktiv = true;
    int m_anzahlAusgewaehlt = 0;
    int m_tageImMonat = 31;
};
