#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The statements that read a case of a billing run: one prescription with a provided stage
// ("bereitTA", "bereitEA") at one location. All of them read; none writes.

// Conditions on the stage rows of `alias`: billed ("TA", "EA") or provided.
QString SqlStageIsBilled(const QString& alias);
QString SqlStageIsProvided(const QString& alias);
// The greatest AR_Bis of the billed stages of the prescription of the stage `alias`; NULL when
// nothing was billed yet.
QString SqlLastBilledUntil(const QString& stageAlias);
// " WHERE" the stage `a` is the provided stage of the case.
QString PreparedCaseCondition(const QString& rezeptId, int standort);

// The billable visits of the prepared case in date order: Datum, TRS, Betrag (euros), WertInCent,
// Tarifbereich and, with signatures, Signatur_ID_UEL, Signatur_ID_LEB, DS, DSImage, DSImageUEL,
// DSImageLEB and DSExist.
QString SqlCaseVisits(const QString& rezeptId, int standort, bool signaturesOn);
// The same for several cases at once, each row ending with the case's key (CaseRezeptID,
// CaseStandortID), ordered by key and date.
QString SqlCaseVisitsOfCases(const std::vector<std::pair<QString, int>>& cases, bool signaturesOn);
// The rows as a table of the columns (each "name TYPE", filled in order) for a FROM or JOIN: a
// union of constant rows or a condition per row would cost the optimiser more than the work.
QString SqlJsonRows(const QJsonArray& rows, const QStringList& columns);
// A time for SqlJsonRows (as DATETIME); null when invalid.
QJsonValue SqlJsonDateTime(const QDateTime& value);

// The keys of the cases (id, location) as a derived table of Rezept_ID and StandortID for a
// statement to start from: thousands of OR-ed keys would be tested on every row instead.
QString SelectedCasesTable(const std::vector<std::pair<QString, int>>& cases);
// The provided stage's AR_Datum (ProvidedAt) and the mark of its visits (VisitsMark) of several
// cases, each row ending with the case's key.
QString SqlProvidedAtOfCases(const std::vector<std::pair<QString, int>>& cases);
// The mark of the visits of a case up to the end of its provided day (a subquery on the columns
// given): any visit entered, deleted, moved or given another service since changes it. An output
// reads it before the visits it carries, and its closing compares it.
QString SqlStageVisitsMark(const QString& rezeptColumn, const QString& standortColumn, const QString& providedAt);
// The insured person, prescription and doctor of a case in the column order the outputs read.
QString InsuredDataSql(const QString& rezeptId, int standort);
// The same for several cases at once, each row ending with the case's key (CaseRezeptID,
// CaseStandortID).
QString SqlInsuredDataOfCases(const std::vector<std::pair<QString, int>>& cases);
// The prepared stage with AR, Stufe, AR_Datum, IK and every column of the prescription.
QString PreparedStageSql(const QString& rezeptId, int standort);
// The columns of the card row (alias.KVK_ID ...) that InsuredPersonOf checks.
QString InsuranceCardColumns(const QString& alias);
// The card row CheckInsuredData checks.
QString SqlInsuranceCard(const QString& kvkId, int standort);
// "zertAngNr - zertAngebot" of the certified courses among the billable visits, one per number.
QString SqlCertifiedOffers(int standort, const QString& rezeptId);
// The same for several cases at once, each row ending with the case's key.
QString SqlCertifiedOffersOfCases(const std::vector<std::pair<QString, int>>& cases);
// The same for several cases at once, each row ending with the case's key.
QString SqlProviderNamesOfCases(const std::vector<std::pair<QString, int>>& cases);
// DS of a course-leader or provider signature.
QString SqlBillingSignature(const QString& signaturId);
// Every row of the fee catalogue.
QString SqlFeeCatalogue();
