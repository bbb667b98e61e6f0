#pragma once

// Registers the frames and services of the attendance library with the shell; the program calls it
// once at start-up.
void RegisterAttendanceLibrary();
