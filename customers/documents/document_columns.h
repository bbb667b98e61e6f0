#pragma once

#include <QString>

class Dataset;
class TZorvDevDbGrid;

// What the document lists of the card and of the overview share.

// A lookup field with the name of the document type (DocType) from the global document types.
void AddDokumentTypeField(Dataset& dokumente, const QString& fieldName);
// Archived documents (Archiviert = 1) are drawn grey.
void GreyArchivedDokumente(TZorvDevDbGrid* grid);
