#pragma once

#include <QDate>
#include <QString>

// The doctor's extra data for heart groups (form version 1), kept in the text column
// tab_rezepte.HerzgruppenZusatzAngaben as name="value" lines separated by CR LF, in a fixed
// order: BFD (date of the finding, "yyyy-mm-dd", or "null"), EFR, MBL, MPL, MHG, DB1, DB2
// (numbers "0.0#########" with "."), ABR and MED (texts, inner quotes and backslashes doubled,
// line breaks replaced by blanks). Readers also take ";" for the line break after a value.
struct HeartGroupData {
    QDate bfd;      // date of the finding; invalid: none
    double efr = 0; // ejection fraction in %
    double mbl = 0; // maximum load in watt
    double mpl = 0; // maximum pulse per minute
    double mhg = 0; // maximum blood pressure in mmHg
    double db1 = 0; // continuous load in watt/kg
    double db2 = 0; // symptom-limited continuous load in watt/kg
    QString abr;    // reasons for stopping the bicycle ergometry
    QString med;    // medication

    bool operator==(const HeartGroupData&) const = default;

    QString toText() const;
    // Names missing from the text keep their empty values; unknown names are skipped.
    static HeartGroupData fromText(const QString& text);
};
