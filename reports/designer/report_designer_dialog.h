#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include "reports/engine/report_definition.h"
#include "reports/ui/report_preview.h"

class DataTree;
class DesignScene;
class DesignView;
class PropertyEditor;
class QAction;
class QActionGroup;
class QMenuBar;
class QTabBar;
class ReportDesignModel;
class ReportDesigner;
class ScriptEditor;
class VariablesEditor;
class ZorvDevReport;

namespace Ui {
class ReportDesignerDialog;
}

// The report designer: the page canvas with bands and objects, the toolbox, the property editor,
// the frame's datasets with their fields, report variables, the function catalogue, the script
// and a preview on the frame's data. Saving goes through the report's save dialog.
class ReportDesignerDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportDesignerDialog(ZorvDevReport& report, QWidget* parent = nullptr);
    ~ReportDesignerDialog() override;

    ReportDesignModel& model() const { return *m_model; }
    DesignScene& scene() const { return *m_scene; }
    DesignView& view() const;
    PropertyEditor& properties() const { return *m_properties; }
    ScriptEditor& script() const { return *m_script; }
    VariablesEditor& variables() const { return *m_variables; }
    DataTree& dataTree() const;
    // The designer's commands by object name ("Action_Speichern", "Action_Band_MasterData", ...).
    QAction* action(const QString& objectName) const { return m_actions.value(objectName); }

    // Runs the definition on the frame's data in the preview tab; false when the frame cancelled
    // or the preparation failed (the reason has been shown).
    bool showPreview();
    ReportPreviewDialog* preview() const { return m_preview; }
    // The save dialog for the definition; true when it was stored in the database.
    bool save(bool saveAs);
    // Reads a definition file (ours, "*.fr3" or "*.mvr") in place of the one being designed.
    void loadFromFile();
    void copySelection();
    void cutSelection();
    void paste();
    void deleteSelection();
    void selectAll();
    // Inserts a band of the kind next to the selection and selects it.
    void insertBand(BandType type);
    // Puts an object of the kind into the current band where it covers nothing and selects it.
    void insertObject(ObjectType type);
    // The same for a text showing a dataset field (Enter in the data tree).
    void insertField(const QString& dataset, const QString& field);
    void setCurrentPage(int page);

public Q_SLOTS:
    // Closing asks what to do with unsaved changes.
    void reject() override;

private:
    void buildActions();
    void buildFileMenu(QMenuBar& menus);
    void buildEditMenu(QMenuBar& menus);
    void buildInsertMenus(QMenuBar& menus);
    void buildViewMenu(QMenuBar& menus);
    void buildMainToolBar();
    void buildToolbox();
    QAction* addAction(const QString& name, const QString& text, const QKeySequence& shortcut = {});
    void modelChanged();
    void selectionChanged();
    void updateTitle();
    void updatePageTabs();
    [[nodiscard]] bool confirmClose();
    // An editor still being typed in hands its value to the model (before saving or previewing).
    void commitPendingEdit();
    // The band new objects go into: the selection's, else the page's first data band, else its first band.
    QString targetBand() const;

    std::unique_ptr<Ui::ReportDesignerDialog> m_ui;
    ZorvDevReport& m_report;
    ReportDefinition m_original; // given back to the report unless the designer saved
    bool m_saved = false;
    std::unique_ptr<ReportDesignModel> m_model;
    DesignScene* m_scene = nullptr;
    QTabBar* m_pages = nullptr;
    PropertyEditor* m_properties = nullptr;
    ScriptEditor* m_script = nullptr;
    VariablesEditor* m_variables = nullptr;
    QPointer<ReportPreviewDialog> m_preview;
    QHash<QString, QAction*> m_actions;
    QActionGroup* m_tools = nullptr;
    bool m_closing = false;
};
