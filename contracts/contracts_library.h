#pragma once

// Registers the frames of the contracts library with the shell; the program calls it once at
// start-up.
void RegisterContractsLibrary();
