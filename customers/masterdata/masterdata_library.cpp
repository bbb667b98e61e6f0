#include "customers/masterdata/masterdata_library.h"

void RegisterMasterdataFrames() {}
