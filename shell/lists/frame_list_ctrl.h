#pragma once

// TFRAME_DEFAULT_LIST_ZorvDevCtrl ("Liste", list): the list base on the page container.

#include <QStringList>

#include <memory>

#include "shell/frames/frame_default.h"

class Dataset;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QToolButton;
class TZorvDevDbGrid;
class TZorvDevDynFrameSQL;
class TZorvDevPCPanel;
class TZorvDevPanelControl;

namespace Ui {
class TFRAME_DEFAULT_LIST_ZorvDevCtrl;
}

// Base of the list screens laid out on the page container: a search edit with its search
// action, the data grid, the first/prior/next/last actions and the result count at the bottom.
// The screens override Action_SearchExecute to build their statement (ListSql, SearchSql,
// SqlLines), open it with OpenQuerySQL and show ShowRecordCount; the navigation handlers usually
// call NavigateDataSet with the screen's query. The filter panel and the two buttons beside the
// search edit stay hidden until a screen gives them something to do.
class TFRAME_DEFAULT_LIST_ZorvDevCtrl : public TFRAME_DEFAULT {
    Q_OBJECT
public:
    explicit TFRAME_DEFAULT_LIST_ZorvDevCtrl(QObject* owner = nullptr);
    ~TFRAME_DEFAULT_LIST_ZorvDevCtrl() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_DEFAULT_LIST_ZorvDevCtrl"); }
    QString ClassName() const override { return StaticClassName(); }

    void AfterConstruction() override;
    // The caption of the page container's active page.
    void SetFrameTitle(const QString& text) override;
    // That caption, not the hidden title bar's, heads the report list.
    QString ReportAreaCaption() const override;

    // The select list of the screen's main statement.
    TZorvDevDynFrameSQL* ListSql() const { return m_listSql; }
    // The fields the search text is looked for in (names or aliases of concatenated columns).
    TZorvDevDynFrameSQL* SearchSql() const { return m_searchSql; }
    // Where a screen assembles its statement line by line.
    QStringList& SqlLines() { return m_sqlLines; }
    // Starts SqlLines with ListSql's statement searching the text of Edit_Suchen in the fields of
    // SearchSql (every column when it has none); the screen appends its own lines.
    QStringList& BuildSearchLines(const QString& table, const QString& joins, bool archiveSearch = false);
    // OpenQuerySQL with SqlLines.
    bool OpenSqlLines(Dataset* query);

    // Moves an open dataset: 0 first, 1 prior, 2 next, 3 last; nothing for a missing or closed one.
    static void NavigateDataSet(Dataset* query, int direction);
    // Closes the query, gives it the statement, opens it and moves to the first record; answers
    // whether it is open (false for a missing query). Errors of the statement reach the caller.
    bool OpenQuerySQL(Dataset* query, const QString& statement);
    // " Ergebnis der Abfrage: n Datensätze " without the notCounted rows (a summary row, say);
    // " Keine Datensätze verfügbar! " for a missing or closed dataset or no counted row.
    void ShowRecordCount(Dataset* dataset, int notCounted = 0);
    // The text ShowRecordCount shows, without the blanks around it.
    static QString RecordCountText(const Dataset* dataset, int notCounted);
    // "LIKE '<value>'" with "%" by mode: 4 before and after, 1 before, 2 after.
    static QString BuildLikeCondition(const QString& value, int mode);
    // Keeps the count text at the right edge of the tool bar.
    void PlaceRecordCount();

    TZorvDevPanelControl* ZorvDevPanelControl_Default() const;
    TZorvDevPCPanel* ZorvDevPCPanel_Default() const;
    QWidget* GridPanel_Default() const;
    QWidget* Panel_Suchen_Buttons() const;
    QLineEdit* Edit_Suchen() const;
    QToolButton* SpeedButton_Suchen() const;
    QToolButton* SpeedButton_Feldliste() const;
    QToolButton* SpeedButton_Suchen_InFeldern() const;
    QWidget* Panel_MasterGridContainer() const;
    TZorvDevDbGrid* ZorvDevDbGrid_Masterdata() const;
    QSplitter* Splitter_Filterpanel() const;
    QWidget* Panel_Filter() const;
    QCheckBox* CheckBox_Filter_Enabled() const;
    QWidget* ToolBar_Buttons() const;
    QToolButton* ToolButton_First() const;
    QToolButton* ToolButton_Prior() const;
    QToolButton* ToolButton_Next() const;
    QToolButton* ToolButton_Last() const;
    QLabel* StaticText_Anzahl_DS() const;

    QAction* Action_MasterData_First() const { return m_actionFirst; }
    QAction* Action_MasterData_Prior() const { return m_actionPrior; }
    QAction* Action_MasterData_Next() const { return m_actionNext; }
    QAction* Action_MasterData_Last() const { return m_actionLast; }
    QAction* Action_Search() const { return m_actionSearch; }

protected:
    // Empty here; the screens override them.
    virtual void Action_SearchExecute() {}
    virtual void Action_MasterData_FirstExecute() {}
    virtual void Action_MasterData_PriorExecute() {}
    virtual void Action_MasterData_NextExecute() {}
    virtual void Action_MasterData_LastExecute() {}
    // An open query takes the grid's sort; datasets built in code keep theirs.
    virtual void ZorvDevDbGrid_MasterdataGridSortChange();

private:
    std::unique_ptr<Ui::TFRAME_DEFAULT_LIST_ZorvDevCtrl> m_ui;
    TZorvDevDynFrameSQL* m_listSql;
    TZorvDevDynFrameSQL* m_searchSql;
    QStringList m_sqlLines;
    QAction* m_actionFirst;
    QAction* m_actionPrior;
    QAction* m_actionNext;
    QAction* m_actionLast;
    QAction* m_actionSearch;
};
