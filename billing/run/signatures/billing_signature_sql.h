#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The signers of the course leader's and the provider's confirmation, and the statements that
// attach one signature to the provided stages of the chosen cases.

// Course leaders: Mitarbeiter_ID, Nachname, Vorname, by surname.
QString SqlCourseLeaders();
// Program users with a change right (Aenderrechte & 126): Benutzer_ID, Nachname, Vorname.
QString SqlProviderUsers();
// One UPDATE per 50 cases (id, location) setting `column` to the signature id on their provided
// stages.
QStringList SqlAttachSignature(const QString& column, const QString& signaturId,
                               const std::vector<std::pair<QString, int>>& cases);
