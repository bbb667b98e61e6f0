#pragma once

// TFRAME_MA_Aufgaben ("Mitarbeiter-Aufgaben", staff tasks): the tasks screen.

#include <QDateTime>
#include <QString>

#include <memory>

#include "data/dataset/ado_components.h"
#include "shell/frames/frame_form_ctrl.h"
#include "staff/tasks/staff_tasks_sql.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class TZorvDevDbGrid;
namespace Ui {
class TFRAME_MA_Aufgaben;
}

// "Aufgabenverwaltung": customer remarks with a due date as tasks of the staff, across the
// locations the user may open. The period and the options are the main window's controls on its
// workplace page ("Aufgaben"), whose changes refresh this list; the list itself holds the search.
class TFRAME_MA_Aufgaben : public TFRAME_DEFAULT_FORM_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_MA_Aufgaben(QObject* owner = nullptr);
    ~TFRAME_MA_Aufgaben() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_MA_Aufgaben"); }
    QString ClassName() const override { return StaticClassName(); }

    void FrameShown() override;

    // Reads the main window's controls and the search; the task that was selected stays selected
    // when it is listed again.
    void LoadList();
    // The filter the main window's controls and the search give now.
    StaffTaskFilter CurrentFilter() const;

    // "Bemerkungen zum Kunden" with the task's remark selected, then the list again.
    void ShowBemerkungen();
    // "Kundendaten anzeigen".
    void ShowKundendaten();

    TZorvDevADODataSet& ADOQuery_Aufgaben() { return m_aufgaben; }
    QLineEdit* Edit_Suchen() const;
    QComboBox* ComboBox_Suchfeld() const;
    TZorvDevDbGrid* ZorvDevDbGrid_Aufgaben() const;
    QMenu* PopupMenu_Grid() const { return m_menu; }
    QAction* Action_Bemerkungen() const { return m_remarks; }
    QAction* Action_Kundendaten() const { return m_customer; }

protected:
    void ExtRefreshExecute() override { LoadList(); }

private:
    void updateActions();

    std::unique_ptr<Ui::TFRAME_MA_Aufgaben> m_ui;
    TZorvDevADODataSet m_aufgaben;
    QMenu* m_menu = nullptr;
    QAction* m_remarks = nullptr;
    QAction* m_customer = nullptr;
};

// Fills the main window's period list with its entries ("am heutigen Tag" chosen) and sets the
// calendar to the server's date, once; the controls stay as the user set them afterwards.
void PrepareTaskControls(const QDate& today);
