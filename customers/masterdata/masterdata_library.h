#pragma once

// Registers the master-data screens (locations, staff, doctors) with the shell and installs the
// places dialog as the main window's "Orteverwaltung".
void RegisterMasterdataFrames();
