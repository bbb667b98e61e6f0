/*
 * Gives document lists a readable type column and a grey look for archived rows. The type name is
 * looked up in the shared document types, which are loaded on first need.
 */
#include "customers/documents/document_columns.h"

#include "components/grid/db_grid.h"
#include "data/dataset/dataset.h"
#include "data/session/global_lookup.h"

void AddDokumentTypeField(Dataset& dokumente, const QString& fieldName)
{
    TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance();
    // Without the lookup module no field is added.
    if (!lookup)
        return;
    if (!lookup->ClientDataSet_Doctypes().active())
        (void)lookup->LoadDoctypes();
    FieldDef type;
    type.name = fieldName;
    type.size = 50;
    type.kind = FieldKind::Lookup;
    type.lookupDataset = &lookup->ClientDataSet_Doctypes();
    type.keyFields = QStringLiteral("DocType");
    type.lookupKeyFields = QStringLiteral("Doctype_ID");
    type.lookupResultField = QStringLiteral("Bezeichnung");
    dokumente.addField(type);
}

void GreyArchivedDokumente(TZorvDevDbGrid* grid)
{
    // With default drawing off, the handler has to paint each cell itself; the colour must be set
    // before DefaultDrawColumnCell uses it.
    grid->SetDefaultDrawing(false);
    grid->OnDrawColumnCell = [grid](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                    TGridDrawState state) {
        if (grid->DrawingValue(QStringLiteral("Archiviert")).toInt() == 1)
            grid->Canvas().FontColor = QColor(Qt::gray);
        grid->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
}
