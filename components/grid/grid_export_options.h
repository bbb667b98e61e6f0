#pragma once

#include <QString>

#include "components/grid/grid_types.h"

// What the top-left menu may export and how the save dialog is titled.
struct TZorvDevDbGridExportOptions {
    // When not empty the save dialog is always shown, with this title.
    QString ExportDialogTitle;
    // Formats offered; an empty set disables the export entry.
    TZorvDevDbGridExportFormats ExportFileFormats;

    void Assign(const TZorvDevDbGridExportOptions& other)
    {
        ExportDialogTitle = other.ExportDialogTitle;
        ExportFileFormats = other.ExportFileFormats;
    }
};
