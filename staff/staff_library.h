#pragma once

// Registers the frames and services of the staff library with the shell; the program calls it
// once at start-up.
void RegisterStaffLibrary();
