/*
 * Registers five catalogue frame classes with the shell's frame registry, one call per class; a
 * further catalogue frame needs its own call here and the header that declares it.
 */
#include "masterdata/catalogues/catalogues_library.h"

#include "masterdata/catalogues/categories/categories_list.h"
#include "masterdata/catalogues/fees/fees_list.h"
#include "masterdata/catalogues/insurers/insurers_list.h"
#include "masterdata/catalogues/positions/positions_list.h"
#include "masterdata/catalogues/templates/templates_list.h"
#include "shell/frames/frame_registry.h"

void RegisterCatalogueFrames()
{
    RegisterFrameClass<TFRAME_KKListe>();
    RegisterFrameClass<TFRAME_Heilmittelkatalog_LKListe>();
    RegisterFrameClass<TFRAME_Heilmittelkatalog_KKListe>();
    RegisterFrameClass<TFRAME_Heilmittelkatalog_KategorieListe>();
    RegisterFrameClass<TFRAME_HMK_REHA_FKT_UDF>();
}
