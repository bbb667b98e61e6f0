#pragma once

#include <QDate>
#include <QString>

#include <vector>

// The rules of the two dialogs that enter past attendances of a rehabilitation-sport or
// functional-training prescription afterwards: by typed dates (TFORM_DLG_REHAVERLAUF_EDIT) and by
// picked calendar days (TFORM_DLG_SIMULVERLAUF). Pure: the dialogs gather the limits and the
// list; nothing here reads the database. Invalid dates stand for "none".

// ---- typed dates

struct ListedDay {
    QString verlaufId;
    QDate day;
};

struct EntryDateCheck {
    QDate date;
    // The row being kept; its own date does not count against it.
    QString verlaufId;
    QDate billedUntil;
    // A corrected prescription: the day of its latest provision.
    QDate providedUntil;
    QDate issueDate;
    bool beforeIssueAllowed = false; // "Einträge vor Ausstellungsdatum"
    bool onePerDay = true;           // "Nur ein Eintrag pro Tag"
    bool watchPerWeek = true;        // "Anzahl pro Woche überwachen"
    int perWeek = 0;
    bool noneInAdvance = true; // "Keine Einträge im Voraus"
    QDate today;
    std::vector<ListedDay> rows;
};

// Why the date is refused (the dialog shows "Datum ungültig: " + reason); empty when accepted.
// Tested in this order: billed, provided, before or on the issue date, the same day, the week,
// in advance.
QString CheckEntryDate(const EntryDateCheck& check);

// ---- picked days

struct AddDayCheck {
    QDate day;
    // Rehabilitation sport counts the picks against the approved units; functional training not.
    bool rehasport = true;
    int approved = 0;
    QDate gueltigAb;
    QDate gueltigBis;
    QDate issueDate;
    // The end of the latest partly or finally billed period.
    QDate lastBilled;
    // A corrected prescription: the day of its latest provision.
    QDate correctedUntil;
    int perWeek = 0;
    bool checkPerWeek = true;      // "Anzahl der Teilnahmen pro Woche prüfen"
    bool notBeforeIssue = true;    // "keine Teilnahmen vor Ausstellungsdatum"
    bool notBeforeApproval = true; // "keine Teilnahmen vor Genehmigungsdatum"
    bool onePerDay = true;         // "nur 1 Teilnahme pro Tag erfassen"
    bool notInAdvance = true;      // "keine Teilnahmeerfassung im Voraus"
    QDate today;
    std::vector<QDate> listed; // the days of the list, stored and picked
};

enum class AddDayVerdict {
    Add,
    Refuse,   // `message` in an error box; the list stays as it is
    AskTwice, // the day is listed already: add it again only when `message` is answered Yes
};

struct AddDayResult {
    AddDayVerdict verdict = AddDayVerdict::Add;
    QString message;
};

// Whether a picked day may join the list: the approved units, the approval period, the billed
// and the corrected period refuse alone; the week, issue date, approval start and today are
// collected into one message; a day listed already is asked about.
AddDayResult AddDay(const AddDayCheck& check);

// ---- typed dates of the dialogs

// "dd.mm.yy" or "dd.mm.yyyy" as typed into a masked date field; a two-digit year below 70 is
// 20YY, any other 19YY. Invalid for anything that is no complete date.
QDate DateFromEntryText(const QString& text);
// The date as the masked fields show it ("dd.mm.yy").
QString EntryTextOfDate(const QDate& date);
