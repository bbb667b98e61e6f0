#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct SqlRows;

// The doctors' diagnoses of a customer as the anamnesis sheet lists them: per prescription a
// heading line (kind and issue date), then one bullet line per diagnosis.

struct DiagnosisLine {
    QString daten;
    QString rezeptId;
    int numOfColor = 0; // 0 or 1, alternating per prescription
    int lineBts = 0;    // 1 for a prescription's heading line
    bool operator==(const DiagnosisLine&) const = default;
};

// The diagnoses of the customer's prescriptions at the location, newest issue date first.
// Mode 2: Diagnose1 and Diagnose2 of rehabilitation-sport and functional-training
// prescriptions and Diagnose1 of the others; mode 3 adds the therapy goals (Diagnose3 and the
// others' Diagnose2).
QString SqlDiagnosen(const QString& kundenId, int standort, int mode);
// The lines of the statement's rows (Rezept_ID, RezeptArtID, Ausstellungsdatum, Diagnose);
// "Keine Diagnosen vorhanden..." when there is none.
QList<DiagnosisLine> BuildDiagnosisLines(const SqlRows& rows);
