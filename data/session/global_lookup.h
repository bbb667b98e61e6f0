#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

#include "data/dataset/dataset.h"
#include "data/dataset/dataset_model.h"

// The lookup data module "DM_GlobalLookup": the read-mostly lists that combo boxes and
// lookup fields of many screens share (places, salutations, kinds, insurers, ...), three
// small lists built in code and the locations the current user may open. Created next to
// the main data module at the first connect, loaded once at the login; every dataset has
// one item model that all its combo boxes use.
class TDM_GlobalLookup : public QObject {
    Q_OBJECT
public:
    // registerAsInstance: the program's own module (instance() answers it).
    explicit TDM_GlobalLookup(QObject* parent = nullptr, bool registerAsInstance = true);
    ~TDM_GlobalLookup() override;

    static TDM_GlobalLookup* instance();

    // Loads every list in a fixed order and stops at the first that fails; lastError() then
    // names the list (a failing statement is reported there as well, not raised).
    [[nodiscard]] bool LoadAll();
    const QString& lastError() const { return m_lastError; }

    // Each loader answers whether its dataset is open afterwards; a failing statement raises.
    [[nodiscard]] bool LoadOrte();
    [[nodiscard]] bool LoadAnreden();
    [[nodiscard]] bool LoadRezeptarten();
    [[nodiscard]] bool LoadTitel();
    [[nodiscard]] bool LoadIntervalleBez();
    [[nodiscard]] bool LoadZahlungsintervalle();
    [[nodiscard]] bool LoadAbrechnenAm();
    [[nodiscard]] bool LoadDienstleisterKonten();
    [[nodiscard]] bool LoadKostenGruende();
    [[nodiscard]] bool LoadKontaktarten();
    [[nodiscard]] bool LoadHmkRehakatalog();
    [[nodiscard]] bool LoadIkNummern();
    [[nodiscard]] bool LoadKassen();
    [[nodiscard]] bool LoadEtkKategorien();
    [[nodiscard]] bool LoadValueBounds();
    [[nodiscard]] bool LoadDoctypes();
    [[nodiscard]] bool ReloadOrte() { return LoadOrte(); }
    [[nodiscard]] bool ReloadEtkKategorien() { return LoadEtkKategorien(); }

    // The locations the user may open (all of them for a supervisor); nothing for a negative id.
    void LoadUserStandorte(int benutzerId);

    // The payment intervals of contracts and models (the rows of the list, placeholder first):
    // the code, the code in advance and the text.
    struct Zahlungsintervall {
        int jetzt;
        int voraus;
        QString text;
    };
    static const QList<Zahlungsintervall>& Zahlungsintervalle();

    // The values of the enum column tab_vertrag_leistungen.DPZ_Art, read once per run.
    QStringList GetDpzArten();

    // style 0 "Der Kunde ", 1 "er ", 2 "ihn " (and the female and company forms).
    static QString SalutationText(int anredeId, int style);

    Dataset& ADOQuery_Orte() { return *m_orte; }
    Dataset& ADOQuery_Anreden() { return *m_anreden; }
    Dataset& ADOQuery_Rezeptarten() { return *m_rezeptarten; }
    Dataset& ADOQuery_Titel() { return *m_titel; }
    Dataset& ADOQuery_intervalle_bez() { return *m_intervalleBez; }
    Dataset& ClientDataSet_Vertrag_Zahlungsintervall() { return *m_zahlungsintervall; }
    Dataset& ClientDataSet_Vertrag_AbrechnenAm() { return *m_abrechnenAm; }
    Dataset& ADOQueryDienstleisterKonten() { return *m_dienstleisterKonten; }
    Dataset& ADOQuery_Vertrag_KostenGruende() { return *m_kostenGruende; }
    Dataset& ADOQuery_Kontaktarten() { return *m_kontaktarten; }
    Dataset& ADOQuery_HMK_Rehakatalog() { return *m_hmkRehakatalog; }
    Dataset& ADOQuery_IK_Nummern() { return *m_ikNummern; }
    Dataset& ADOQuery_Kassen() { return *m_kassen; }
    Dataset& ADOQuery_ETK_Kategorien() { return *m_etkKategorien; }
    Dataset& ADOQuery_ValueBounds() { return *m_valueBounds; }
    Dataset& ClientDataSet_Doctypes() { return *m_doctypes; }
    Dataset& ADOQuery_BenutzerStandorte() { return *m_benutzerStandorte; }

    // The shared item model of a dataset (by the dataset's objectName); nullptr for none.
    DatasetModel* model(const QString& datasetName) const { return m_models.value(datasetName); }
    DatasetModel* model(const Dataset& dataset) const { return model(dataset.objectName()); }
    DatasetModel& DataSource_DM_BenutzerStandorte() { return *m_models.value(m_benutzerStandorte->objectName()); }
    DatasetModel& DataSource_Doctypes() { return *m_models.value(m_doctypes->objectName()); }
    QList<Dataset*> datasets() const { return m_datasets; }

private:
    Dataset* addDataset(const QString& name);
    bool loadQuery(Dataset& dataset, const QStringList& lines);

    QList<Dataset*> m_datasets;
    QHash<QString, DatasetModel*> m_models;
    Dataset* m_orte;
    Dataset* m_anreden;
    Dataset* m_rezeptarten;
    Dataset* m_titel;
    Dataset* m_intervalleBez;
    Dataset* m_zahlungsintervall;
    Dataset* m_abrechnenAm;
    Dataset* m_dienstleisterKonten;
    Dataset* m_kostenGruende;
    Dataset* m_kontaktarten;
    Dataset* m_hmkRehakatalog;
    Dataset* m_ikNummern;
    Dataset* m_kassen;
    Dataset* m_etkKategorien;
    Dataset* m_valueBounds;
    Dataset* m_doctypes;
    Dataset* m_benutzerStandorte;
    QStringList m_dpzArten;
    QString m_lastError;
    bool m_registered = false;
};
