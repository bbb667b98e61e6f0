#pragma once

#include <QString>

class DbConnection;

// The stored signature of a visit as a PNG data URL ("data:image/png;base64,..."), which
// picture objects show; empty when there is none or it cannot be read.
QString SignatureDataUrl(DbConnection& connection, const QString& verlaufId, int standortId);
