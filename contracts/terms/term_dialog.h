#pragma once

// TFORM_DLG_VERTRAG_LAUFZEIT ("Vertragslaufzeit", contract term): the term dialog of a contract.

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

#include "contracts/terms/term_dialog_rules.h"
#include "data/dataset/dataset.h"

namespace Ui {
class TFORM_DLG_VERTRAG_LAUFZEIT;
}
class QCheckBox;
class QComboBox;
class QLineEdit;

// "Vertragslaufzeit bearbeiten": the term of one contract in one row kept in memory. Opened on a
// stored contract (EditVertragLaufzeit writes what it confirms) or on an empty template the
// contract editor fills and reads back.
class TFORM_DLG_VERTRAG_LAUFZEIT : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_VERTRAG_LAUFZEIT(QWidget* owner = nullptr);
    ~TFORM_DLG_VERTRAG_LAUFZEIT() override;

    // On: InitLaufzeit reads the stored contract; off: it opens the empty template.
    void SetLoadStored(bool on) { m_loadStored = on; }
    void InitLaufzeit(const QString& vertragId, int standortId, const QDate& abgerechnetBis);
    // Fills the template with the fields of the same name from `source` (the editor's unsaved
    // contract), as loaded values: no check of a user's change runs on them.
    void TakeValues(const Dataset& source);
    // Sets up the interval boxes and the state and forgets earlier changes.
    void PrepareShow();
    // PrepareShow, then shows the dialog.
    int ShowModal();

    // The dialog's row (ADOQueryLaufzeit) and its values.
    Dataset& ADOQueryLaufzeit() { return m_row; }
    LaufzeitWerte Werte() const;
    // The state the row had when it was loaded.
    int StatusVorher() const { return m_statusVorher; }
    bool Changed() const { return m_changed; }
    bool Reaktiviert() const { return m_reaktiviert; }
    Ui::TFORM_DLG_VERTRAG_LAUFZEIT& ui() { return *m_ui; }

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setUpRow();
    void rememberLoaded();
    void setWerte(const LaufzeitWerte& werte);
    void fieldChanged(Field* field);
    void checkGueltigAb();
    void CheckGueltigBis();
    void ShowStatus();
    void EnableLaufzeitControls();
    void syncIntervall(QCheckBox* box, QLineEdit* edit, QComboBox* unit, const QString& fieldName);
    void showIntervall(QCheckBox* box, QLineEdit* edit, QComboBox* unit, const QString& text);
    void tickIntervall(QCheckBox* box, QLineEdit* edit, QComboBox* unit, const QString& fieldName, int anzahl,
                       int einheit);
    void ButtonStatusClick();
    void okClicked();

    std::unique_ptr<Ui::TFORM_DLG_VERTRAG_LAUFZEIT> m_ui;
    Dataset m_row;
    Dataset m_pausenGruende;
    QString m_vertragId;
    int m_standortId = 0;
    QDate m_abgerechnetBis;
    bool m_loadStored = false;
    bool m_changed = false;
    bool m_reaktiviert = false;
    bool m_busy = false;
    bool m_controlsOff = true;
    int m_statusVorher = 0;
    // The begin and end last accepted, which a refused change returns to.
    QDate m_ab;
    QDate m_bis;
};

// Shows the term dialog of a stored contract and writes a confirmed change in one transaction:
// the end of a running pause, a new run-time row and the contract's term. True when written.
bool EditVertragLaufzeit(QWidget* owner, const QString& vertragId, int standortId, const QString& caption = {});
