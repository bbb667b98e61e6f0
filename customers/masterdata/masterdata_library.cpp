#include "customers/masterdata/masterdata_library.h"

#include "customers/masterdata/doctors/doctor_frame.h"
#include "shell/frames/frame_registry.h"

void RegisterMasterdataFrames()
{
    RegisterFrameClass<TFRAME_AerzteStammdaten_ZorvDevCtrl>();
}
