#pragma once

// TFORM_DLG_KRANKENKASSEN_KATEGORIE ("Krankenkassen einer Kategorie", insurers of a category): the
// dialog that assigns insurers to a billing category.

#include <QDialog>
#include <QString>

#include <memory>

#include "data/dataset/dataset.h"

namespace Ui {
class TFORM_DLG_KRANKENKASSEN_KATEGORIE;
}

// "Kassenzuordnungen des Leistungskatalogs": which insurers use a billing category. Insurers are
// marked in the pool and assigned or unassigned locally; "Übernehmen" writes all changes in one
// transaction. Only one user at a time edits a category's assignments.
class TFORM_DLG_KRANKENKASSEN_KATEGORIE : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_KRANKENKASSEN_KATEGORIE(QWidget* owner = nullptr);
    ~TFORM_DLG_KRANKENKASSEN_KATEGORIE() override;

    static QString StaticClassName() { return QStringLiteral("TFORM_DLG_KRANKENKASSEN_KATEGORIE"); }

    // Locks the category's assignments, shows the dialog modally and unlocks; Rejected without
    // showing anything when another user holds them.
    int EditAssignments(const QString& akId, const QString& name);
    // Prepares the dialog for the category (the lock is the caller's); true when loaded.
    bool LoadAssignments(const QString& akId, const QString& name);

    void ButtonAssignRecentClick();
    void ButtonAssignSelectionClick();
    void ButtonUnassignRecentClick();
    void ButtonUpdateClick();
    void SearchPool();
    bool HasPendingChanges() const;

    Dataset& ClientDataSet_Pool() { return m_pool; }
    Dataset& ClientDataSet_Assigned() { return m_assigned; }

    // Closing with pending changes asks whether to write them.
    void reject() override;

private:
    bool isAssigned(const QString& kassenNr) const;
    void assignCurrent();
    void clearMarks();
    void updateButtons();

    std::unique_ptr<Ui::TFORM_DLG_KRANKENKASSEN_KATEGORIE> m_ui;
    Dataset m_pool;
    Dataset m_assigned;
    QString m_akId;
    QString m_name;
};
