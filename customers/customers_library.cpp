#include "customers/customers_library.h"

void RegisterCustomersLibrary()
{
    // Each screen of the library registers its frame classes here.
}
