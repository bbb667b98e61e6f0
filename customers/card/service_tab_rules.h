#pragma once

#include <QString>

// The rules of the card's prescription and contract tabs, without windows.

// What an id handed to the card opens: prefix "RR" kind 1, "FR" kind 2, "PR" kind 3, "ER" kind 5
// (a prescription tab), "VG" a contract tab, anything else nothing.
struct RkvTarget {
    enum Kind { None, Rezept, Vertrag };
    Kind kind = None;
    int rezeptArtId = 0;
};
RkvTarget RkvTargetOf(const QString& rkvId);

// Kinds 1 and 2 are edited by the frame of their form version (1 or 2), kinds 3 and 5 by one frame
// (form version 0); any other pair has no editor.
bool HasEditorFormVersion(int rezeptArtId, int formVersion);
// Why a rehabilitation prescription of an unknown form version opens no tab.
QString UnknownFormVersionText(const QString& rezeptId, int formVersion);

// Title, subtitle and tab caption of a prescription frame by kind.
struct RezeptTabTexts {
    QString title;
    QString subtitle; // empty: hidden
    QString tab;      // the issue date follows once the prescription is loaded
};
RezeptTabTexts RezeptTabTextsFor(int rezeptArtId);

// A new prescription's frame gets the defaults of its kind (the IK) unless it is the
// form-version-2 frame, which only takes the insurer data.
bool AppliesNewRezeptDefaults(int rezeptArtId, int formVersion);

// The tab selected after closing tab `closedIndex`, with `countAfter` tabs (the overview
// included) left: the old index, at most the last one; with two left the remaining frame's.
int TabIndexAfterClosing(int closedIndex, int countAfter);

// The question before the insurer data of the card go into a prescription.
QString KassenDatenFrage(const QString& kassenname, const QString& kassennummer);
