#pragma once

// TFRAME_Verordnungen ("Verordnungen", prescriptions): the prescriptions overview.

#include <QDate>
#include <QPointer>

#include "data/dataset/ado_components.h"
#include "prescriptions/lists/verordnungen_archive.h"
#include "prescriptions/lists/verordnungen_sql.h"
#include "shell/lists/frame_list_ctrl.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

// "Übersicht Verordnungen": the rehabilitation-sport and functional-training prescriptions of
// the current location under one of 18 working filters, whose last column ("Flex") and typed
// parameter depend on the filter. Opens the customer card, the prescription or the customer's
// remarks, prints the list ("UebersichtVO") and archives prescriptions done with billing.
class TFRAME_Verordnungen : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_Verordnungen(QObject* owner = nullptr);
    ~TFRAME_Verordnungen() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Verordnungen"); }
    QString ClassName() const override { return StaticClassName(); }

    bool CanPrint() override;
    void ReportFinished() override;

    // Reads the list with the current choices, applies the grid's sort and shows the count.
    void LoadList();
    // The choices of the controls as the statement reads them (a bad number back to its default).
    VerordnungenQuery CurrentQuery();

    // "Kundenformular öffnen" (with Ctrl held: "Verordnung Öffnen"), "Verordnung Öffnen",
    // "Bemerkungen Öffnen".
    void OpenKunde(Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void OpenVerordnung();
    void OpenBemerkungen();
    // "Verordnungen archivieren": every row of the list, for administrators with change right
    // bit 1, after the question; runs in slices and reloads at the end.
    void ArchiveList();
    bool Archiving() const;

    TZorvDevADODataSet& ADOQuery_Verordnungen() { return m_liste; }
    QComboBox* ComboBox_Filter_Verordnungen() const { return m_filter; }
    QComboBox* ComboBox_Filter_Art_VO() const { return m_art; }
    QLabel* Label_Flex() const { return m_flexLabel; }
    QLineEdit* Edit_Flex() const { return m_flex; }
    QCheckBox* CheckBox_Inaktive() const { return m_inaktive; }
    QCheckBox* CheckBox_Archivierte() const { return m_archivierte; }
    QAction* Action_Archivieren() const { return m_archive; }
    QAction* Action_Kundenformular() const { return m_openKunde; }
    QAction* Action_Bemerkungen() const { return m_openRemarks; }
    QAction* Action_Verordnung() const { return m_openRezept; }
    TVerordnungenArchivierung* Archivierung() const { return m_archiving; }

protected:
    void InitFrameExecute() override { LoadList(); }
    void ExtRefreshExecute() override { LoadList(); }
    void Action_SearchExecute() override { LoadList(); }
    void Action_MasterData_FirstExecute() override { NavigateDataSet(&m_liste, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(&m_liste, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(&m_liste, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(&m_liste, 3); }

private:
    void SetupControls();
    void SetupGrid();
    void FilterChanged();
    void UpdateActions();
    void CalcFields(Dataset& liste);
    QDate Today() const;

    TZorvDevADODataSet m_liste;
    QComboBox* m_filter = nullptr;
    QComboBox* m_art = nullptr;
    QLabel* m_flexLabel = nullptr;
    QLineEdit* m_flex = nullptr;
    QCheckBox* m_inaktive = nullptr;
    QCheckBox* m_archivierte = nullptr;
    QProgressBar* m_progress = nullptr;
    QAction* m_archive = nullptr;
    QAction* m_openKunde = nullptr;
    QAction* m_openRemarks = nullptr;
    QAction* m_openRezept = nullptr;
    QPointer<TVerordnungenArchivierung> m_archiving;
    VerordnungenQuery m_shownQuery; // what the shown rows were read with
    QDate m_today;
    bool m_opening = false;
    bool m_loading = false;
};
