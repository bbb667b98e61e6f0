#pragma once

#include <QDialog>
#include <QString>

#include <memory>

#include "data/dataset/ado_components.h"

class DatasetModel;

namespace Ui {
class TForm_Heilmittelkatalog_Edit_Katalog_Kategorie;
}

// "Heilmittelkatalog - Kategorie": a billing category of the remedies catalogue, new or stored,
// optionally the successor of an older one. A new successor may take over the insurers of its
// predecessor. A stored category is locked from the first change and updated in place.
class TForm_Heilmittelkatalog_Edit_Katalog_Kategorie : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Heilmittelkatalog_Edit_Katalog_Kategorie(QWidget* owner = nullptr);
    ~TForm_Heilmittelkatalog_Edit_Katalog_Kategorie() override;

    static QString StaticClassName() { return QStringLiteral("TForm_Heilmittelkatalog_Edit_Katalog_Kategorie"); }

    // An empty id prepares a new category.
    bool LoadCategory(const QString& akId);
    // Checks and writes; true when saved (the dialog then closes with OK).
    bool SaveCategory();

    // The category shown; a new one has its id once saved.
    QString CategoryID() const;
    TZorvDevADODataSet& ADOQuery_Kategorie() { return m_category; }
    Dataset& ADOQuery_Vorgaenger() { return m_parents; }

protected:
    void reject() override;

private:
    void showParentText();
    void releaseLock();

    std::unique_ptr<Ui::TForm_Heilmittelkatalog_Edit_Katalog_Kategorie> m_ui;
    TZorvDevADODataSet m_category;
    Dataset m_parents;
    DatasetModel* m_parentModel = nullptr;
    QString m_lockedId;
};
