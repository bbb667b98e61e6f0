#pragma once

#include <QString>
#include <QStringList>

class TZorvDevDynFrameSQL;

// The statements of the doctors' list, a doctor's frame and the dialog of a practice site. Rows
// are written through the datasets by their keys.

// The list's columns for the list statement builder, and the list searched for the text.
QStringList DoctorListFields();
QString SqlDoctorList(TZorvDevDynFrameSQL& builder, const QStringList& searchFields, const QString& text);
// The doctor's row; with `isNew` none, for a new one.
QStringList SqlDoctor(const QString& arztId, bool isNew);
// The doctor's practice sites with their address as one text, by site number.
QStringList SqlPracticeSitesOfDoctor(const QString& arztId);
// The other doctors with the contract-doctor number: Name_1, by name.
QString SqlDoctorsWithLanr(const QString& lanr, const QString& arztId);
// The doctor's name (Name_1).
QString SqlDoctorName(const QString& arztId);
// The practice site of the doctor; with `isNew` none, for a new one.
QStringList SqlDoctorSite(const QString& arztId, const QString& betriebsstaetteId, bool isNew);
