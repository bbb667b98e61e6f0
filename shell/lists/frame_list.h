#pragma once

// TFRAME_DEFAULT_LIST ("Liste", list): the older list base.

#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <memory>

#include "shell/frames/frame_default.h"

class Dataset;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TFORM_FILTEROPTIONS_DEFAULT_LIST;
class TZorvDevDbGrid;
class TZorvDevDynFrameSQL;

namespace Ui {
class TFRAME_DEFAULT_LIST;
}

// The older list base (insurers, locations, staff): title bar, search edit, a search-field menu
// with the archive search, the filter window, the grid and the record actions at the bottom.
// The search-field and filter buttons stay hidden until a screen shows them. Enter in the search
// edit clicks the search button, which the screen connects; Enter or a double click in the grid
// opens the selected record (Action_Open_Edit_SelectedRecord).
class TFRAME_DEFAULT_LIST : public TFRAME_DEFAULT {
    Q_OBJECT
public:
    explicit TFRAME_DEFAULT_LIST(QObject* owner = nullptr);
    ~TFRAME_DEFAULT_LIST() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_DEFAULT_LIST"); }
    QString ClassName() const override { return StaticClassName(); }

    TZorvDevDynFrameSQL* ListSql() const { return m_listSql; }
    // Its select fields are the search-field choice of the menu; empty searches every column.
    TZorvDevDynFrameSQL* SearchSql() const { return m_searchSql; }
    QStringList& SqlLines() { return m_sqlLines; }
    // Set by a screen while its search runs, so that it does not run twice at once.
    bool Busy() const { return m_busy; }
    void SetBusy(bool busy) { m_busy = busy; }
    // The archive search: current and archived rows are found.
    bool ArchiveSearch() const;

    static void NavigateDataSet(Dataset* query, int direction);
    // As the current list base, but the query stays where opening left it.
    bool OpenQuerySQL(Dataset* query, const QString& statement);
    // "Fehler!" without a query, else the result count, into Label_Abfragemenge.
    void ShowRecordCount(Dataset* query);
    static QString RecordCountText(const Dataset* query);

    // ---- search-field menu
    // Adds one tick item per field of the grid's open query not yet in the menu.
    void PopupMenu_SearchFieldsPopup();
    // The click of "Alle Felder durchsuchen" and of every field item.
    void Item_SearchFields_AllClick(QAction* sender);
    void ToggleSearchField(QAction* item);

    // ---- filter window (created on first use, kept by the frame)
    TFORM_FILTEROPTIONS_DEFAULT_LIST* FilterWindow();
    // Hands the window the grid's dataset and shows it, not modal, its top-left corner at the
    // point (global coordinates).
    void ShowFilterWindow(const QPoint& globalPos);
    void PopupMenu_FilterDummyPopup(const QPoint& globalPos) { ShowFilterWindow(globalPos); }

    QWidget* Panel_Toolbar() const;
    QLineEdit* Edit_Suchen() const;
    QToolButton* SpeedButton_Search() const;
    QWidget* ToolBar_SearchFields() const;
    QToolButton* ToolButton_SearchField() const;
    QToolButton* ToolButton_Filter() const;
    QWidget* GridPanel_Liste() const;
    TZorvDevDbGrid* ZorvDevDbGrid_Masterdata() const;
    QWidget* Panel_Toolbar_bottom() const;
    QLabel* Label_Abfragemenge() const;
    QWidget* ToolBar_Bottom() const;
    QToolButton* ToolButton_Edit_SelectedRecord() const;
    QMenu* PopupMenu_SearchFields() const { return m_searchFieldsMenu; }
    QMenu* PopupMenu_FilterDummy() const { return m_filterDummyMenu; }
    QAction* Item_SearchFields_All() const { return m_itemAll; }

    QAction* Action_SetArchivSuche() const { return m_actionArchive; }
    QAction* Action_MasterData_First() const { return m_actionFirst; }
    QAction* Action_MasterData_Prior() const { return m_actionPrior; }
    QAction* Action_MasterData_Next() const { return m_actionNext; }
    QAction* Action_MasterData_Last() const { return m_actionLast; }
    QAction* Action_Open_Edit_SelectedRecord() const { return m_actionOpenRecord; }

protected:
    void InitFrameExecute() override;
    // Empty here; the screens override them.
    virtual void Action_Open_Edit_SelectedRecordExecute() {}
    virtual void Action_SetArchivSucheExecute() {}
    virtual void Action_MasterData_FirstExecute() {}
    virtual void Action_MasterData_PriorExecute() {}
    virtual void Action_MasterData_NextExecute() {}
    virtual void Action_MasterData_LastExecute() {}
    virtual void ZorvDevDbGrid_MasterdataGridSortChange();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TFRAME_DEFAULT_LIST> m_ui;
    TZorvDevDynFrameSQL* m_listSql;
    TZorvDevDynFrameSQL* m_searchSql;
    QStringList m_sqlLines;
    bool m_busy = false;
    QMenu* m_searchFieldsMenu;
    QMenu* m_filterDummyMenu;
    QAction* m_itemAll;
    QAction* m_actionArchive;
    QAction* m_actionFirst;
    QAction* m_actionPrior;
    QAction* m_actionNext;
    QAction* m_actionLast;
    QAction* m_actionOpenRecord;
    QPointer<TFORM_FILTEROPTIONS_DEFAULT_LIST> m_filterWindow;
};
