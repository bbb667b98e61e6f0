#pragma once

#include <QDialog>
#include <QString>

#include <memory>

#include "data/dataset/dataset.h"

namespace Ui {
class TForm_Heilmittelkatalog_Edit_Leistung;
}

// "HMK Basiskatalog - Leistung bearbeiten": one template of the remedies catalogue with its
// digits-only position number (unique over all templates), its name and its provider groups
// (at least one). A changed template sends only the columns that changed.
class TForm_Heilmittelkatalog_Edit_Leistung : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Heilmittelkatalog_Edit_Leistung(QWidget* owner = nullptr);
    ~TForm_Heilmittelkatalog_Edit_Leistung() override;

    static QString StaticClassName() { return QStringLiteral("TForm_Heilmittelkatalog_Edit_Leistung"); }

    // Mode 0 loads the template, mode 1 starts a new one. Unsaved changes are asked about first;
    // false when the user stays with them or their save failed.
    bool LoadLeistung(const QString& hmlId, int mode);
    bool NewLeistung() { return LoadLeistung(QStringLiteral("0"), 1); }
    // "&Speichern": true when nothing waits to be saved afterwards.
    bool SaveLeistung();
    // Something typed or posted is not written yet.
    bool HasChanges() const;

    void BitBtn_SaveClick() { (void)SaveLeistung(); }
    void BitBtn_NewClick() { (void)NewLeistung(); }
    // "OK": saves, and closes when that worked.
    void BitBtn_CloseClick();

    Dataset& ClientDataSet_HML_Edit() { return m_edit; }

private:
    bool checkTemplate();
    bool writeTemplate(Dataset& row, UpdateKind kind);

    std::unique_ptr<Ui::TForm_Heilmittelkatalog_Edit_Leistung> m_ui;
    Dataset m_edit;
};

// What the main window's "HMK - Leistung" does: the dialog for the template ("0": a new one),
// shown modally.
void ShowHmkLeistungDialog(QWidget* owner, const QString& hmlId);
