#pragma once

#include <QString>

// Opens the user card "FRAME_User_" + id in the current location (node "Benutzerdaten " + id) and
// loads the user; "0" is a new user. A card already open comes to the front and is loaded again
// unless it holds unsaved changes. False when no card could be opened (no location, no
// administrator, empty id).
bool ShowUserCard(const QString& benutzerId);
