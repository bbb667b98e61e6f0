#pragma once

class TZorvDevCardReader;

// The insurance-card reader of the workstation ("CTAPI\KVK" in its settings), the one the main
// window opened at start; nullptr without a main window.
TZorvDevCardReader* InsuranceCardReader();

// The card just read is still valid, or the user chose to ignore its expired date; true without
// a reader.
bool KvkCardValidOrIgnored();
