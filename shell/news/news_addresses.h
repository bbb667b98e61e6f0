#pragma once

#include <QStringList>
#include <QUrl>

// The addresses the news frame may show. An entry allows a target with the same scheme, host
// and port, and, when the entry has a path, a path at or below that path. Empty entries allow
// nothing; a bare host name stands for its http and https addresses.
bool NavigationAllowed(const QUrl& target, const QStringList& allowed);
// The allowed addresses of the installation's setting (separated by ";" or line breaks).
QStringList AllowedNewsAddresses();
// The news page of the installation; invalid when none is set.
QUrl NewsAddress();
