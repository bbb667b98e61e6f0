#pragma once

// TFRAME_Heilmittelkatalog_KategorieListe ("Heilmittelkatalog einer Kategorie", remedies catalogue
// of one category): the positions and prices of a billing category.

#include "data/dataset/ado_components.h"
#include "shell/lists/frame_list_ctrl.h"
#include "shell/navigation/frame_interfaces.h"

class QAction;
class QComboBox;
class TZorvDevTabsControl;

// "Heilmittelkatalog der Krankenkasse(n)": the positions of one billing category, priced or not
// yet, by provider group and first letter or by a search text. A double click opens the price
// of the position. One frame per category ("FRAME_Heilmittelkatalog_KategorieListe_" + AK_ID).
class TFRAME_Heilmittelkatalog_KategorieListe : public TFRAME_DEFAULT_LIST_ZorvDevCtrl, public CatalogueCategoryFrame {
    Q_OBJECT
    Q_INTERFACES(CatalogueCategoryFrame)
public:
    explicit TFRAME_Heilmittelkatalog_KategorieListe(QObject* owner = nullptr);
    ~TFRAME_Heilmittelkatalog_KategorieListe() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Heilmittelkatalog_KategorieListe"); }
    QString ClassName() const override { return StaticClassName(); }

    // The first load of a frame starts at the letter "A"; an empty letter lists every letter.
    bool LoadKategorie(const QString& akId, const QString& caption, const QString& letter);
    void LoadKategorie(const QString& akId, const QString& name) override
    {
        (void)LoadKategorie(akId, name, QString());
    }

    void TabSet_Filter_KatalogChange(int index);
    void Action_Edit_Kategorie_LeistungExecute();

    TZorvDevADODataSet& ADOQuery_HMK_Katalog() { return m_katalog; }
    QComboBox* ComboBox_Leistungsbereiche() const { return m_groups; }
    TZorvDevTabsControl* TabSet_Filter_Katalog() const { return m_tabs; }
    const QString& KategorieID() const { return m_akId; }

protected:
    void Action_SearchExecute() override;
    void Action_MasterData_FirstExecute() override { NavigateDataSet(&m_katalog, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(&m_katalog, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(&m_katalog, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(&m_katalog, 3); }

private:
    QString selectedLetter() const;

    TZorvDevADODataSet m_katalog;
    QComboBox* m_groups;
    TZorvDevTabsControl* m_tabs;
    QAction* m_edit;
    QString m_akId;
    QString m_caption;
    bool m_loaded = false;
};
