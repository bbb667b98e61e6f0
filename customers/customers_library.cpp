#include "customers/customers_library.h"

#include "customers/card/customer_card.h"
#include "shell/frames/frame_registry.h"

void RegisterCustomersLibrary()
{
    RegisterFrameClass<TFRAME_Kundenstammdaten_ZorvDevCtrl>();
}
