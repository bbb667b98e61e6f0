#pragma once

#include <QDate>
#include <QString>

class Dataset;

// New rows of a kind's prescription table (tab_rezepte, tab_rezepte_pt): a prescription entered
// anew and the copy of one; and what they take over.

// The IK_lfd of the only active IK of the kind at the location; 0 for none or several.
int GetDefaultIKlfd(int rezeptArtId, int location);
// The practice site number (BSNR) of the doctor's only practice site; empty for none or several.
QString GetArztBSNR(const QString& arztId);
// The visits of a prescription that count as used units (SqlUsedUnit).
int UsedVisits(const QString& rezeptId, int location);

// A prescription entered anew: the kind's creation column holds `erfasst`; form version, IK and
// practice site are written only when given (a form version only for rehabilitation kinds).
struct NewPrescriptionRow {
    QString rezeptId;
    int standort = 0;
    int rezeptArtId = 0;
    QString kundenId;
    QString arztId;
    QString erfasst; // "yyyy-MM-dd hh:mm:ss"
    QDate ausstellungsdatum;
    int formVersion = 0;
    int ikLfd = 0;
    QString bsnr;
};
// Writes the row in one INSERT; answers the rows the server inserted.
qint64 InsertNewPrescription(const NewPrescriptionRow& row);
// Writes every data column of the dataset's current row that holds a value into the table, in
// the order of the fields, but the visit summary and billing state, which start empty; the others
// keep their defaults. Answers the rows inserted.
qint64 InsertPrescriptionCopy(const QString& table, const Dataset& copy);
