#pragma once

// Registers the frames and services of the billing library with the shell and the prescription
// editor; the program calls it once at start-up.
void RegisterBillingLibrary();
