#pragma once

// TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl ("Leistungsübersicht", services overview): the screen of
// the customers' services.

#include <QSet>
#include <QString>

#include <memory>
#include <vector>

#include "customers/overview/services_overview_rules.h"
#include "customers/overview/services_overview_sql.h"
#include "data/dataset/ado_components.h"
#include "shell/lists/frame_list_ctrl.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class TFrame_FilterTabSet;
class TZorvDevChevronPanel;
namespace Ui {
class TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl;
}

// "Leistungsübersicht der Kunden": the active customers of the location with each of their
// services (rehabilitation-sport and functional-training prescriptions, contracts), one row per
// service, grouped by customer in alternating bands. Filters choose the kind, the contract provider
// and the model; the letter tabs and the search narrow the customers. The collapsible details show
// the selected service's validity, last visit, remaining visits, insurance card, address and
// contacts.
class TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl(QObject* owner = nullptr);
    ~TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl"); }
    QString ClassName() const override { return StaticClassName(); }

    void AfterConstruction() override;
    void FrameShown() override;
    bool CanPrint() override;

    // The filter lists, then the list.
    void RefreshAll();
    void LoadFilterLists();
    // The list statement; the selected service stays selected when it is listed again.
    void LoadList();
    // The details of the selected service (only while the details are expanded).
    void LoadDetails();

    // ---- actions
    void ShowKundendaten();
    void OpenLeistung();
    void PrintEinverstaendnis();
    void PrintBelegnummer();
    void EditVertragLaufzeit();
    void CheckInKunde();

    TZorvDevADODataSet& ADOQuery_Liste() { return m_liste; }
    TZorvDevADODataSet& ADOQuery_Details() { return m_details; }
    Dataset& ClientDataSet_Filter() { return m_filter; }
    TFrame_FilterTabSet* FilterTabSet() const { return m_tabs; }
    QCheckBox* CheckBox_Abgeschlossen() const { return m_finished; }
    QComboBox* DBLookupComboBox_Leistungsart() const;
    QComboBox* DBLookupComboBox_Dienstleister() const;
    QComboBox* DBLookupComboBox_Vertragsmodell() const;
    TZorvDevChevronPanel* ZorvDevChevronPanel_Kundendetails() const;
    QPlainTextEdit* Memo_Kontakt() const;
    // The value label of detail pair 0 to 4.
    QLabel* DetailValue(int pair) const;
    QMenu* PopupMenu_Grid() const { return m_menu; }
    const QSet<QString>& BandCustomers() const { return m_band; }
    const std::vector<OverviewRowLook>& RowLooks() const { return m_looks; }
    // The filter record as the statement reads it.
    ServicesOverviewFilter Filter() const;

    QAction* Action_Kundendaten() const { return m_showKunde; }
    QAction* Action_LeistungOeffnen() const { return m_openLeistung; }
    QAction* Action_Einverstaendnis() const { return m_consent; }
    QAction* Action_Belegnummer() const { return m_receipt; }
    QAction* Action_VertragLaufzeit() const { return m_term; }
    QAction* Action_Einchecken() const { return m_checkIn; }

protected:
    void Action_SearchExecute() override { LoadList(); }
    void Action_MasterData_FirstExecute() override { NavigateDataSet(&m_liste, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(&m_liste, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(&m_liste, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(&m_liste, 3); }
    void ExtRefreshExecute() override { RefreshAll(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpList();
    void setUpFilters();
    void setUpDetails();
    void setUpActions();
    void fillFilterCombo(QComboBox* box, const QStringList& sql, const QString& field, const QString& nullItem);
    void filterChosen(QComboBox* box, const QString& field);
    void updateActions();
    void detailsExpanded(bool expanded);
    void showDetails();
    QString listValue(const char* field) const;

    std::unique_ptr<Ui::TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl> m_ui;
    TZorvDevADODataSet m_liste;
    TZorvDevADODataSet m_details;
    Dataset m_filter;
    TFrame_FilterTabSet* m_tabs = nullptr;
    QCheckBox* m_finished = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_showKunde = nullptr;
    QAction* m_openLeistung = nullptr;
    QAction* m_consent = nullptr;
    QAction* m_receipt = nullptr;
    QAction* m_term = nullptr;
    QAction* m_checkIn = nullptr;
    QSet<QString> m_band;
    std::vector<OverviewRowLook> m_looks;
    int m_standort = 0;
    bool m_shownOnce = false;
    bool m_loading = false;
};
