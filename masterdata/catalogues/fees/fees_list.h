#pragma once

// TFRAME_HMK_REHA_FKT_UDF ("Heilmittelkatalog Rehasport und Funktionstraining"; UDF has no meaning
// beyond the older program's name, kept as the rights' object): the fees list.

#include <QDate>

#include "data/dataset/ado_components.h"
#include "shell/lists/frame_list_ctrl.h"

class QAction;
class QCheckBox;
class QComboBox;
class QToolButton;

// "Heilmittelkatalog - Rehasport und Funktionstraining": the fees of rehabilitation sport and
// functional training, by default only the current and the announced ones. "Neuer
// Katalogeintrag" (for users whose group may maintain the catalogue) and "Folgeeintrag
// erzeugen" open the entry dialog; a double click or Enter opens the selected fee.
class TFRAME_HMK_REHA_FKT_UDF : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_HMK_REHA_FKT_UDF(QObject* owner = nullptr);
    ~TFRAME_HMK_REHA_FKT_UDF() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_HMK_REHA_FKT_UDF"); }
    QString ClassName() const override { return StaticClassName(); }

    // Registers "Neuer Katalogeintrag" with the rights and applies the user's group.
    void AfterConstruction() override;

    void SearchEntries(const QString& text);
    void OpenEntryDialog(bool isNew, bool followUp);
    void Action_HMK_NewExecute() { OpenEntryDialog(true, false); }
    void Action_HMK_FolgekatalogExecute() { OpenEntryDialog(false, true); }

    TZorvDevADODataSet& ADOQuery_HMK_Reha_Fkt() { return m_liste; }
    QAction* Action_HMK_New() const { return m_new; }
    QAction* Action_HMK_Folgekatalog() const { return m_followUp; }
    QCheckBox* CheckBox_OnlyActive() const { return m_onlyActive; }
    QComboBox* DBLookupComboBox_HMKKat() const { return m_katalog; }
    QComboBox* DBLookupComboBox_HMPosNr() const { return m_posNr; }

protected:
    void Action_SearchExecute() override;
    void Action_MasterData_FirstExecute() override { NavigateDataSet(&m_liste, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(&m_liste, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(&m_liste, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(&m_liste, 3); }
    void ExtRefreshExecute() override { Action_SearchExecute(); }

private:
    void applyRights();
    void refillFilter(QComboBox* box, const QString& sql);

    TZorvDevADODataSet m_liste;
    QCheckBox* m_onlyActive;
    QComboBox* m_katalog;
    QComboBox* m_posNr;
    QToolButton* m_menuButton;
    QAction* m_new;
    QAction* m_followUp;
};
