#pragma once

// TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl ("Administration", the base of its lists): the base of the
// administration lists.

#include <memory>

#include "shell/frames/frame_admin.h"

class Dataset;
class QAction;
class QLabel;
class QLineEdit;
class QToolButton;
class TZorvDevDbGrid;

namespace Ui {
class TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl;
}

// Base of the administration lists (users): a search edit, the grid, first/prior/next/last and
// the result count. Only administrators can open it. A screen supplies the search.
class TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl : public TFRAME_DEFAULT_ADMIN_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl(QObject* owner = nullptr);
    ~TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl"); }
    QString ClassName() const override { return StaticClassName(); }

    // " Ergebnis der Abfrage: n Datensätze " (" Fehler! " without a dataset) at the right of the
    // tool bar.
    void RefreshAbfragemenge(Dataset* dataset);
    static QString AbfragemengeText(const Dataset* dataset);

    QLineEdit* Edit_Suchen() const;
    QToolButton* SpeedButton_Suchen() const;
    TZorvDevDbGrid* ZorvDevDbGrid_Masterdata() const;
    QLabel* StaticText_Anzahl_DS() const { return m_countText; }
    QAction* Action_MasterData_First() const { return m_actionFirst; }
    QAction* Action_MasterData_Prior() const { return m_actionPrior; }
    QAction* Action_MasterData_Next() const { return m_actionNext; }
    QAction* Action_MasterData_Last() const { return m_actionLast; }
    QAction* Action_MasterData_Search() const { return m_actionSearch; }

protected:
    virtual void Action_MasterData_SearchExecute() = 0;

private:
    void navigate(int direction);

    std::unique_ptr<Ui::TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl> m_ui;
    QLabel* m_countText;
    QAction* m_actionFirst;
    QAction* m_actionPrior;
    QAction* m_actionNext;
    QAction* m_actionLast;
    QAction* m_actionSearch;
};
