#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The statements of the duplicate check of a new customer: candidates by insurance card (same
// number at the same insurer, archived card rows included) and by name or first name and birth
// date, at every location.

struct DuplicateSearch {
    QString name2;          // surname
    QString name1;          // first name
    QString versichertenNr; // of the card row being entered; empty when none
    QString kkNummer;
    QDate geburtsdatum; // invalid when none
};

QStringList SqlDuplicateCandidates(const DuplicateSearch& search);
// One candidate with its address, card and location; limited to one row.
QStringList SqlDuplicateDetail(const QString& kundenId, int standort);
