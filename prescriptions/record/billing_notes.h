#pragma once

#include <QDate>
#include <QString>

// The additional notes for billing (tab_rezepte_ar_zusatzinfos, keyed by Info_ID and
// Standort_ID): for one prescription or customer (RK_ID), or global at the location.

struct BillingNote {
    QString infoId;
    int standort = 0;
    QString zusatzinfo;
    QDate gueltigAb;
    QDate gueltigBis;
    QString rkId; // empty for a global note
    bool global = false;
};

// Writes the note: a new row, or the text, period and scope of the stored one.
void WriteBillingNote(const BillingNote& note, bool isNew);
void DeleteBillingNote(const QString& infoId, int standort);
