#pragma once

// TFRAME_Rezepte_Statistik ("Rezeptestatistik", prescription statistics): the statistics screen.

#include "data/dataset/ado_components.h"
#include "prescriptions/lists/rezepte_statistik_sql.h"
#include "shell/lists/frame_list_ctrl.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;

// "Statistik - Rezepte": rehabilitation-sport and functional-training prescriptions by issue
// date with doctor, kind, location, prescribed quantity and attended visits, filtered by period,
// doctor, kind and location and searched by the customer's name; printed as "Rezeptestatistik".
class TFRAME_Rezepte_Statistik : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_Rezepte_Statistik(QObject* owner = nullptr);
    ~TFRAME_Rezepte_Statistik() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Rezepte_Statistik"); }
    QString ClassName() const override { return StaticClassName(); }

    // Fills the filter lists (first doctor and kind chosen), sets the current month and loads.
    void AfterConstruction() override;

    bool CanPrint() override;
    void RegisterScriptFunctions(ZorvDevReport& report) override;
    // "SORTREPORTBYFIELD" and "SORT" sort the list anew and answer true.
    void CallScriptFunction(const QString& functionName, const QVariantList& params, QVariant& answer) override;
    void ReportFinished() override;

    // Reads the list with the current filters and search text.
    void LoadStatistics();
    // The filters as the statement reads them.
    RezepteStatistikQuery CurrentQuery() const;
    // Reads the doctors anew, keeping the chosen one (the first on the first load).
    void LoadDoctors();

    TZorvDevADODataSet& ADOQuery_Statistik() { return m_liste; }
    QDateTimeEdit* DateTimePicker_Von() const { return m_von; }
    QDateTimeEdit* DateTimePicker_Bis() const { return m_bis; }
    QCheckBox* CheckBox_OhneZeit() const { return m_ohneZeit; }
    QComboBox* ComboBox_Arzt() const { return m_arzt; }
    QCheckBox* CheckBox_AlleAerzte() const { return m_alleAerzte; }
    QComboBox* ComboBox_Rezeptart() const { return m_art; }
    QCheckBox* CheckBox_AlleRezeptarten() const { return m_alleArten; }
    QComboBox* ComboBox_Standort() const { return m_standort; }
    QCheckBox* CheckBox_AlleStandorte() const { return m_alleStandorte; }

protected:
    void ExtRefreshExecute() override { LoadStatistics(); }
    void Action_SearchExecute() override { LoadStatistics(); }
    void Action_MasterData_FirstExecute() override { NavigateDataSet(&m_liste, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(&m_liste, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(&m_liste, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(&m_liste, 3); }

private:
    void SetupFilters();
    void SetupGrid();
    void LoadKinds();
    void LoadLocations();
    void OpenKunde();
    void OpenVerordnung();

    TZorvDevADODataSet m_liste;
    QDateTimeEdit* m_von = nullptr;
    QDateTimeEdit* m_bis = nullptr;
    QCheckBox* m_ohneZeit = nullptr;
    QComboBox* m_arzt = nullptr;
    QCheckBox* m_alleAerzte = nullptr;
    QComboBox* m_art = nullptr;
    QCheckBox* m_alleArten = nullptr;
    QComboBox* m_standort = nullptr;
    QCheckBox* m_alleStandorte = nullptr;
    bool m_loading = false;
};
