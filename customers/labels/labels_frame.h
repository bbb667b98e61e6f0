#pragma once

// TFRAME_Etiketten ("Etiketten", labels): the screen that administers labels.

#include <memory>
#include <optional>

#include "shell/frames/frame_admin.h"

class Dataset;
class QAction;
class QComboBox;
class QToolButton;
class TZorvDevDbGrid;
namespace Ui {
class TFRAME_Etiketten;
}

// "Etiketten verwalten": the labels of an area, the categories they belong to, new labels and
// new categories. Administrators only (the base refuses everybody else). The ticks of the
// categories stay on screen until saved.
class TFRAME_Etiketten : public TFRAME_DEFAULT_ADMIN_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_Etiketten(QObject* owner = nullptr);
    ~TFRAME_Etiketten() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Etiketten"); }
    QString ClassName() const override { return StaticClassName(); }

    // The area list anew, the area at 0 ("--- Bereich auswählen ---").
    void RefreshBereiche();
    void SetBereich(int bereichId);
    int Bereich() const;
    // The labels of the chosen area; the categories follow the current label.
    void LoadEtiketten();
    // The categories with the ticks of the current label (closed without a label). Pending
    // ticks of other labels are asked for first.
    void LoadKategorien();
    // Flips the current category's tick for the current label.
    void ToggleKategorie();
    // Writes the changed ticks and shows the stored state of the current label.
    void SaveKategorien();
    void NeueEtikette();
    void NeueKategorie();
    // Enables the two "new" actions for the area and its labels.
    void UpdateActions();

    bool CanCloseFrame() override;

    Dataset& ClientDataSet_Etiketten_Bereiche() const { return *m_bereiche; }
    Dataset& ADOQuery_Etiketten() const { return *m_etiketten; }
    Dataset& ClientDataSet_Kategorien() const { return *m_kategorien; }
    QAction* Action_Neu_Etikette() const { return m_newLabel; }
    QAction* Action_Neu_Kategorie() const { return m_newCategory; }
    QAction* Action_Save_Kategorie_Etk() const { return m_save; }
    QComboBox* DBLookupComboBox_Bereich() const;
    TZorvDevDbGrid* ZorvDevDbGrid_Etiketten() const;
    TZorvDevDbGrid* ZorvDevDbGrid_Kategorien() const;

protected:
    void ExtRefreshExecute() override;
    void ExtSaveExecute() override { SaveKategorien(); }

private:
    QString CurrentEtkId() const;
    // Reloads the categories and lays the pending ticks of the same label over them again.
    void ReloadKategorienKeepingTicks();
    // The name of a new label or category; nullopt when the action may not run or was cancelled.
    std::optional<QString> AskNewName(QAction* action, const QString& caption, const QString& prompt);
    // Asks whether to write pending ticks before they would be dropped; false: stay.
    bool SettlePendingTicks();

    std::unique_ptr<Ui::TFRAME_Etiketten> m_ui;
    Dataset* m_bereiche;
    Dataset* m_etiketten;
    Dataset* m_kategorien;
    QAction* m_newLabel;
    QAction* m_newCategory;
    QAction* m_save;
    QToolButton* m_newButton;
    QString m_kategorienEtkId; // the label the category list shows
    bool m_loading = false;
};
