#pragma once

#include <QString>

// The statements of the companion app's pairing.

// Password hash, lock and administrator flag of the user whose login name is bound to "?".
QString SqlUserPasswordCheck();
