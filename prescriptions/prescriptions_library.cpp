#include "prescriptions/prescriptions_library.h"

void RegisterPrescriptionsLibrary()
{
    // Each screen of the library registers its frame classes here.
}
