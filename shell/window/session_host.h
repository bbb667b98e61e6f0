#pragma once

class TZorvBenutzerClass;
class TZorvDevStandorte;
class TZorvHelperClass;

// What the session reads of the running main window besides its services: the logged-in user,
// the opened locations, the helper for ids, locks and the server clock, and the signature switch.
// Only the shell reaches for it; a business screen asks Session().
class SessionHost {
public:
    virtual ~SessionHost() = default;

    // The logged-in user's Benutzer_ID: the user of locks and the editor of changed rows.
    virtual int GetBenutzerID() const = 0;
    // The current user (refilled by the login and the user switch).
    virtual TZorvBenutzerClass& Benutzer() = 0;
    // The opened locations; the current one gives the location id and its frame manager.
    virtual TZorvDevStandorte& ZorvDevStandorte() = 0;
    // Server clock, record ids and locks.
    virtual TZorvHelperClass& ZorvHelper() = 0;
    // Digital signatures are on at the current location.
    virtual bool DigitalSignaturesOn() const = 0;
};

// The running main window as the session's host; nullptr without one.
SessionHost* RunningSessionHost();
