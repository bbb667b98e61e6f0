#pragma once

#include <QString>
#include <QStringList>

// The warning before a doctor's lifelong doctor number (LANR) is saved: the doctors who already
// have it, and a number that is not 9 characters long. Empty when there is nothing to warn of.
QString LanrWarning(const QString& lanr, const QStringList& namesWithSameLanr);

// The doctor frame's title and node caption.
QString DoctorTitle(bool isNew, const QString& name1, const QString& name2, const QString& arztId);
