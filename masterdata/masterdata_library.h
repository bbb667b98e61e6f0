#pragma once

// Registers the master-data screens with the shell: locations, staff, doctors, the insurers and
// the remedies and fee catalogues, and the staff tasks. The program calls it once at start-up,
// before the business libraries.
void RegisterMasterdataLibrary();
