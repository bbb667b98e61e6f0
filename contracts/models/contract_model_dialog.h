#pragma once

// TFORM_DLG_NEW_VERTRAGSMODELL ("neues Vertragsmodell", new contract model; it edits stored ones
// too): the contract model dialog.

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

#include "data/dataset/dataset.h"

class DatasetModel;
class FieldLink;

namespace Ui {
class TFORM_DLG_NEW_VERTRAGSMODELL;
}

// "Vertragsmodell": a contract model with its services and cost rows, new or stored. The model
// row, the services and the cost rows are written together in one transaction when saved; a
// failure writes nothing and keeps every change for another try.
class TFORM_DLG_NEW_VERTRAGSMODELL : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_NEW_VERTRAGSMODELL(QWidget* owner = nullptr);
    ~TFORM_DLG_NEW_VERTRAGSMODELL() override;

    static QString StaticClassName() { return QStringLiteral("TFORM_DLG_NEW_VERTRAGSMODELL"); }

    // A new model of the provider (none when empty), or the stored model; false when the lists
    // or the model cannot be read (the dialog is then not shown).
    bool LoadVertragsmodell(const QString& vmId, const QString& dienstleisterId, bool isNew);
    // Writes the model, its services and its cost rows; true when all of it is stored.
    bool SaveVertragsmodell();

    // Assigns the chosen available service; replace: it takes the place of the selected one.
    void AddLeistung(bool replace);
    void RemoveLeistung();

    QString VmId() const { return m_vmId; }
    bool IsNewModel() const { return m_isNew; }
    // How often the dialog beeped (a refused assignment).
    int BeepCount() const { return m_beeps; }

    Dataset& ADOQuery_Vertragsmodell() { return m_model; }
    Dataset& ClientDataSet_VM_Leistungen() { return m_leistungen; }
    Dataset& ClientDataSet_VM_Kosten() { return m_kosten; }
    Dataset& ADOQuery_All_Vertragsleistungen() { return m_available; }

    // The cost page's buttons.
    void NewKostenEintrag();
    void DeleteKostenEintrag();

private:
    void setUpModel();
    void setUpServices();
    void setUpCosts();
    void showMoney(bool geld);
    bool moneyChanged() const;
    void openCostRows(const QString& vmId);
    void applyColumnDefaults();
    void updateCaption();
    void filterAccounts();
    void updateAvailability();
    void updateWochentage();
    void applyDpzRule();
    void costIntervalChanged();
    void lockCostFlags();
    bool checkModelRow();
    void writeModelRow(bool isNew);
    bool writeServiceRow(Dataset& rows, UpdateKind kind);
    bool writeCostRow(Dataset& rows, UpdateKind kind);
    void beep();
    void saveAndThen(bool reload);

    std::unique_ptr<Ui::TFORM_DLG_NEW_VERTRAGSMODELL> m_ui;
    Dataset m_model;
    Dataset m_providers;
    Dataset m_available;
    Dataset m_leistungen;
    Dataset m_kosten;
    DatasetModel* m_providerList = nullptr;
    DatasetModel* m_accountList = nullptr;
    DatasetModel* m_intervalList = nullptr;
    DatasetModel* m_dayList = nullptr;
    DatasetModel* m_reasonList = nullptr;
    std::vector<FieldLink*> m_weekdayLinks;
    QString m_vmId;
    bool m_isNew = false;
    bool m_geld = false;
    int m_beeps = 0;
};
