#pragma once

#include <QString>

#include "data/core/money.h"

// The statements of the contract models: the model dialog and the models list.

inline const QString kVertragsmodelle = QStringLiteral("tab_vertragsmodelle");
inline const QString kVertragsmodelleKosten = QStringLiteral("tab_vertragsmodelle_kosten");
inline const QString kVmDienstleistungen = QStringLiteral("tab_vm_dienstleistungen");
// The pick-list placeholder "--- Dienstleister auswählen ---"; never stored.
inline const QString kKeinDienstleister = QStringLiteral("#");

// ---- the model dialog
QString SqlModelProviders();
// The model row; none for a new model.
QString SqlModelRow(const QString& vmId, bool isNew);
// Services offered to contracts and models (Typ 0), with the SEL column of the list.
QString SqlAvailableServices();
// The model's cost rows split for the grid (base interval, iv, ig) with the columns the dialog
// fills in (Kosten_IntervallArt, Kosten_LFN_calc, VM_ID_calc).
QString SqlModelCostRows(const QString& vmId);
// The model's services with their names.
QString SqlModelServiceRows(const QString& vmId);
// The column defaults of a table (name, default as the server writes it).
QString SqlColumnDefaults(const QString& table);
// " WHERE 1 AND VM_ID = <id>" for the UPDATE of the model row.
QString ModelRowWhere(const QString& vmId);

// Cost rows: the next running number and the writes.
QString SqlNextCostLfn(const QString& vmId);
struct ModelCostValues {
    int grund = 0;
    QString bezeichnung;
    Money betrag;
    int intervall = 0;
};
QString SqlInsertModelCost(const QString& vmId, int lfn, const ModelCostValues& values);
QString SqlUpdateModelCost(const QString& vmId, int lfn, const ModelCostValues& values);
QString SqlDeleteModelCost(const QString& vmId, int lfn);

// Services: the row's key as it was read.
QString ModelServiceWhere(const QString& vmId, int dienstleistungId);
QString SqlDeleteModelService(const QString& vmId, int dienstleistungId);

// ---- the models list
QString SqlProviderPickList();
// The one row holding the provider chosen in the pick list, at first kKeinDienstleister.
QString SqlProviderChoice();
QString SqlModelList(const QString& dienstleisterId);
QString SqlModelServiceDetails(const QString& vmId);
QString SqlModelCostDetails(const QString& vmId);
// c: running contracts of the model over all locations, cStID: their locations.
QString SqlModelUseCount(const QString& vmId);
// The model with its cost rows and services, in one statement.
QString SqlDeleteModel(const QString& vmId);
