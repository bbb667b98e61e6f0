#pragma once

#include <QDateTime>
#include <QString>

// The statements of the customer remarks. A remark is identified by customer, location, author
// and time of writing; Erledigt is a bit set: 1 done, 2 internal task.

// The length of a remark's text column.
inline constexpr int MaxRemarkLength = 255;

// "Name, Vorname" of the current customer row: column Kunde.
QString SqlRemarksCustomerName(const QString& kundenId, int standort);
// Every remark of the customer at the location, open before done; open ones by due date
// ascending (no date first), done ones descending.
QString SqlRemarks(const QString& kundenId, int standort);
// Who can be responsible: users (supervisors and users of the location) or the location's user
// groups, as ID and Bezeichnung sorted by the text.
QString SqlResponsibleParties(bool groups, int standort);
// Deletes exactly one remark by its four-part key.
QString SqlDeleteRemark(const QString& kundenId, int standort, int erfasserId, const QDateTime& erfassDatum);
// Sets the done bit of one remark and keeps its other bits.
QString SqlMarkRemarkDone(const QString& kundenId, int standort, int erfasserId, const QDateTime& erfassDatum);
// The number of open remarks, column Anzahl: mode 1 open remarks and open internal tasks
// (Erledigt 0 or 2), mode 2 open remarks only (Erledigt 0).
QString SqlCountOpenRemarks(const QString& kundenId, int standort, int mode);

// The memo's hint while fewer than 50 of its 255 characters are left: "noch n Zeichen
// verfügbar"; empty otherwise.
QString RemarkRestText(int typedCharacters);
