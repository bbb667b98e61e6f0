#pragma once

#include <QDate>
#include <QString>

#include <vector>

#include "billing/cases/billing_case.h"

// The rules of the prepared-cases list, without a window.

// "X" when bit 0 of the IK mode is set: the IK is billed through an external service.
QString ExternalMark(int ikModus);
// The number of stages followed by ".AR" for "bereitTA", "EAR" for "bereitEA", "<inv>" otherwise.
QString ArLabel(int ar, const QString& stufe);
// "R" for rehabilitation sport, "F" for functional training.
QString KindLetter(int rezeptArtId);
// "1" for a signature id that is not blank.
QString SignatureMark(const QString& signaturId);
// Empty without signed visits, "1" when every visit is signed, "2" when some are.
QString VisitSignatureMark(int countDSig, int countAR);

// The latest day a list may bill up to: whole days only, so yesterday.
QDate LatestBillingDay(const QDate& serverDate);

// A list row as the hand-over to the run reads it.
struct PreparedCase {
    QString rezeptId;
    int standort = 0;
    int kind = 0;
    int ikModus = 0;
    int ar = 0;
    int voUpload = 0;
    QString uel;
    QString leb;
    int countDSig = 0;
    int countAR = 0;
};

// The selected cases of the list for the run.
struct RunHandOver {
    std::vector<BillingCase> cases;
    int scannedCaseCount = 0;
    // A case with signed visits lacks the course leader's or the provider's signature.
    bool missingSignature = false;
};
// Every case must have the kind and the IK mode of the run and a 10-character id; raises
// DataError "Die VO-Art weicht ab", "Fehler im IK-Modus" or "Ungültige Rezept-ID" otherwise.
// The signatures are looked at only while digital signatures are on.
RunHandOver CollectRunCases(const std::vector<PreparedCase>& selected, int runKind, int ikModus, bool signaturesOn);
