#pragma once

// Registers the frames and services of the prescriptions library with the shell; the program calls it
// once at start-up.
void RegisterPrescriptionsLibrary();
