#pragma once

#include <QDateTime>
#include <QString>

// The billed stages of one invoice of a run, with their value AR_Wert (euros), payment, remark and
// key, and the payment and remark as read (the *_Alt columns) to tell what changed.
QString SqlBuildPayments(const QString& ikNummer, const QDateTime& runTime, const QString& rn);
