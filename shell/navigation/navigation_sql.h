#pragma once

#include <QString>

// The statements of the record openers.

// The customer's name as "Nachname, Vorname, Zusatz", empty parts left out.
QString SqlKundeName(const QString& kundenId, int standort);
