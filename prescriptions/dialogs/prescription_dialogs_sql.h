#pragma once

#include <QString>
#include <QStringList>

// The statements the prescription dialogs read with: a new prescription and the copy of one (their
// rows are written in prescriptions/record/new_prescriptions.h), and the two dialogs of past
// visits (they write through data/domain/visit_writers.h).

// Every doctor: Arzt_ID, Arzt (Name_1), by name.
QString SqlNewPrescriptionDoctors();
// No row, with the columns a new prescription is entered in.
QString SqlEmptyNewPrescription();
// The rehabilitation prescription to copy.
QString SqlPrescriptionToCopy(const QString& rezeptId, int location);

// The prescription whose past visits are entered: its dates and counts per week, TN_nach (the
// latest visit, else the start of its approval or its issue), ATN (used units), LetzteAR (the end
// of the last billed period) and Bereitgestellt (the latest provision).
QStringList SqlPastVisitsPrescription(int standort, const QString& rezeptId);
// Its visits that used a unit, with the day as DateofDatum, by time.
QStringList SqlPastVisitsOfPrescription(int standort, const QString& rezeptId);
// Units per week and approval period of a functional-training prescription.
QString SqlFunctionalTrainingPeriod(const QString& rezeptId, int standort);
// The visits of a rehabilitation prescription that used a unit, with the day as DateOfDatum.
QStringList SqlRehaVisits(const QString& rezeptId, int standort);
