#pragma once

// TFRAME_Vertraege ("Verträge", contracts): the contracts overview.

#include <QDate>

#include "contracts/overview/vertraege_sql.h"
#include "data/core/money.h"
#include "data/dataset/dataset.h"
#include "shell/lists/frame_list_ctrl.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class TZorvDevChevronPanel;

// "Übersicht der Verträge": the contracts of the locations the user may see, chosen by one of
// seven modes with one column that follows the mode, a name search, the customer's details and
// the actions that open the customer, the contract, the remarks and the term dialog.
class TFRAME_Vertraege : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_Vertraege(QObject* owner = nullptr);
    ~TFRAME_Vertraege() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Vertraege"); }
    QString ClassName() const override { return StaticClassName(); }

    void AfterConstruction() override;
    bool CanPrint() override;
    void BeforeReport(ZorvDevReport& report) override;

    // The search: reads the contracts again and returns to the contract (else the customer)
    // that was selected.
    void LoadVertraege();
    void LoadDetails();
    void LoadStandorte();
    // The grid's sort as the list's index.
    void BuildSortIndex();
    // Chooses the mode (emptying Edit_Flex; a mode the drop-down does not offer is ignored), a
    // location (0: "alle Standorte") or the period; the list follows.
    void ChooseModus(VertraegeModus modus);
    void ChooseStandort(int standortId);
    void SetZeitraum(const QDate& von, const QDate& bis);
    // A shortcut of Panel_DateRange's menu (0 to 3), then the search.
    void ChooseZeitraum(int shortcut);
    VertraegeModus Modus() const;
    // The open items of every listed contract.
    Money SummeOP() const;

    void KundeOeffnen();
    void VertragOeffnen();
    void BemerkungenZeigen();
    void LaufzeitBearbeiten();

    Dataset& ClientDataSet_VG() { return m_vg; }
    Dataset& ADOQuery_Details() { return m_details; }
    QComboBox* ComboBox_Standorte() const { return m_standortBox; }
    QComboBox* ComboBox_Selektion() const { return m_selektion; }
    QLineEdit* Edit_Flex() const { return m_flex; }
    QLabel* Label_Flex() const { return m_flexLabel; }
    QWidget* Panel_DateRange() const { return m_dateRange; }
    QWidget* Panel_SummeOP() const { return m_summePanel; }
    QWidget* Panel_OP() const { return m_opPanel; }
    QPlainTextEdit* Memo_Kontakt() const { return m_kontakt; }
    TZorvDevChevronPanel* ZorvDevChevronPanel_Details() const { return m_detailsPanel; }
    QTimer* Timer_RefreshDetails() const { return m_timer; }
    QAction* Action(const char* objectName) const;

protected:
    void Action_SearchExecute() override { LoadVertraege(); }
    void ExtRefreshExecute() override;
    void InitFrameExecute() override { ExtRefreshExecute(); }
    void Action_MasterData_FirstExecute() override { navigate(0); }
    void Action_MasterData_PriorExecute() override { navigate(1); }
    void Action_MasterData_NextExecute() override { navigate(2); }
    void Action_MasterData_LastExecute() override { navigate(3); }
    void ZorvDevDbGrid_MasterdataGridSortChange() override { BuildSortIndex(); }

private:
    void setupSearchBar();
    void setupGrid();
    void setupDetails();
    void setupActions();
    void setupFlexColumn();
    void loadModelle();
    void moved();
    void navigate(int direction);
    void updateActions();
    void showCaption();
    QString listText(const char* field) const;
    int listStandort() const;
    bool leer() const;

    Dataset m_vg;
    Dataset m_standorte;
    Dataset m_modelle;
    Dataset m_details;
    QComboBox* m_standortBox = nullptr;
    QComboBox* m_selektion = nullptr;
    QLabel* m_flexLabel = nullptr;
    QLineEdit* m_flex = nullptr;
    QWidget* m_dateRange = nullptr;
    QLabel* m_periodHint = nullptr;
    QDateEdit* m_von = nullptr;
    QDateEdit* m_bis = nullptr;
    QWidget* m_summePanel = nullptr;
    QLabel* m_summe = nullptr;
    TZorvDevChevronPanel* m_detailsPanel = nullptr;
    QLabel* m_strasse = nullptr;
    QLabel* m_ort = nullptr;
    QPlainTextEdit* m_kontakt = nullptr;
    QWidget* m_opPanel = nullptr;
    QLabel* m_op = nullptr;
    QTimer* m_timer = nullptr;
    // The user holds the money right (read once the frame is built).
    bool m_geld = false;
    // The mode the list was read in: flex follows it, not the drop-down.
    VertraegeModus m_geladen = VertraegeModus::Abschluss;
    QString m_flexCaption;
    bool m_busy = false;
    bool m_loading = false;
    // The next details refresh runs at once (a click or a tool bar move).
    bool m_sofort = false;
};
