#pragma once

// Registers the master-data screens (places, locations, staff, doctors) with the shell.
void RegisterMasterdataFrames();
