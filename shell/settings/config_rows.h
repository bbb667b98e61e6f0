#pragma once

class TDM;
class TZorvDevJingle;

// The check-in settings of a location, as the check-in engine reads them before each check-in.
// The values here are those in force when the location's configuration lacks a key.
struct TCheckInSettings {
    bool IgnoreKurszeit = true;
    int MaxMinVorKurs = 30;
    int MaxMinNachKurs = 30;
    bool AlwaysIntoInfopanel = false;
    bool AlwaysToFront = false;
    bool NoWarnQuery = false;
    bool InfoVRE = false;
    // The negation of "OnlyErrorJingles": tunes for successful check-ins and check-outs too.
    bool PlayAllJingles = true;
    bool ZertKursMsg = false;
    bool WarnOutOfUnits = true;
    bool WarnVisitsInWeek = true;

    bool operator==(const TCheckInSettings&) const = default;
};

// Loads the location's configuration (TKonfiguration): the sound output and volume from
// "Jingle" into the tune player (when given), the check-in keys from "CheckIn" into `settings`;
// a missing key gives its default, a value that is not readable keeps the default as well and
// makes the answer false. False too when there is no document.
bool LoadCheckInSettings(TDM* dm, int standortId, TCheckInSettings& settings, TZorvDevJingle* jingle);
