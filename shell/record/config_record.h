#pragma once

class DbConnection;

// The configuration rows of the locations (systab_ini).

// Gives the location its configuration row in systab_ini when it has none: a copy of the first
// row of location 1 (its document and Terminal_ID). Workstations opening the same new location
// at once create one row between them: the copy runs under a named server lock. True when a row
// was created here. Database errors raise.
bool EnsureLocationConfigRow(DbConnection& db, int standortId);
