#pragma once

#include <QObject>
#include <QString>

class DbConnection;

// The export of a customer's data for the customer ("DSGVO"): master data, insurance data, one
// bank account, the first telephone, mobile and e-mail contact, and the open rehabilitation-sport
// and functional-training prescriptions with the units used, as one XML file.

struct KundeExport {
    QString xml; // empty when the customer is not found at the location
    QString vorname;
    QString nachname;
};
// bankdaten: the user holds the money right; without it the element "Bankverbindung" stays empty,
// as for a customer without an account.
KundeExport KundeExportXml(DbConnection& db, const QString& kundenId, int standort, bool bankdaten);
// Vorname + "_" + Nachname + "_Movanta-Export.xml", with characters that a file name cannot
// hold (folder separators and the like) replaced by "_".
QString KundeExportFileName(const QString& vorname, const QString& nachname);

class TMovantaKunde : public QObject {
    Q_OBJECT
public:
    explicit TMovantaKunde(QObject* owner = nullptr);

    // Builds the document and offers to save it; nothing happens for a customer not found.
    // Answers whether a file was written.
    bool ExportXml(const QString& kundenId, int standort);
};
