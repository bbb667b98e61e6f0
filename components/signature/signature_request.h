#pragma once

#include <QDateTime>
#include <QString>

#include "components/signature/signature_pad.h"

// The signature request in progress, held by the main window: which visit or billing stage
// the next captured signature belongs to and the names the pad shows. Screens read and write
// the fields directly.
struct ZorvDevDSData {
    QString RKV_ID;        // prescription of the visit ("RR" or "FR" prefix)
    int Standort_ID = 0;   // its location; 0 for none
    QString Leistungsart;  // service text shown on the pad
    QDateTime CheckInZeit; // check-in time of the visit; invalid for none
    int Zusatznummer = -1;
    QString Kundenname;
    QString UEL_Vorname;
    QString UEL_Nachname;
    QString LEB_Zusatz;
    QString LEB_Vorname;
    QString LEB_Nachname;
    QString Signatur_ID; // last stored course-leader or provider signature
    bool IstKartenCheckIn = false;
    TZorvDevSigPadGUI SigPadGUI = TZorvDevSigPadGUI::spsNone; // screen the request is signed on

    // Back to the empty request: texts empty, no location, no time, number -1; the screen stays.
    void Clear()
    {
        const TZorvDevSigPadGUI gui = SigPadGUI;
        *this = ZorvDevDSData();
        SigPadGUI = gui;
    }
    // A visit signature can be asked for: prescription, location and time are set.
    bool IsVisitRequest() const { return !RKV_ID.isEmpty() && Standort_ID > 0 && CheckInZeit.isValid(); }
};
