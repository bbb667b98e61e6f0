#pragma once

// Registers the frames of the customers library with the shell; the program calls it once at
// start-up.
void RegisterCustomersLibrary();
