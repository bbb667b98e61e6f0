/*
 * Exports one customer with their prescriptions as an XML file chosen by the user. ExportXml gets
 * the document as a string from KundeExportXml, proposes a file name built from the customer's
 * name, and writes the file only after a path was picked. Database values pass through Text, so
 * dates look the same everywhere in the document. An empty xml string is the sign that there is
 * nothing to export.
 */
#include "customers/export/customer_export.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include "customers/export/export_sql.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/user_only_file.h"
#include "data/domain/prescription_kinds.h"
#include "shell/session/session_context.h"

namespace {

// The display text of a value: dates as "dd.MM.yyyy", NULL as empty text.
QString Text(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    return value.toString();
}

// Each name serves as the column name and as the XML attribute name, so renaming a column in the
// SQL means changing it here and alters the file format. NULL and an empty result still write the
// attribute, with an empty value. Must be called directly after an element was begun, before
// anything else is written.
void Attributes(QXmlStreamWriter& xml, const SqlRows& rows, size_t row, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const QString column = QLatin1String(name);
        xml.writeAttribute(column, rows.isEmpty() ? QString() : Text(rows.value(row, column)));
    }
}

} // namespace

KundeExport KundeExportXml(DbConnection& db, const QString& kundenId, int standort, bool bankdaten)
{
    const SqlRows verordnungen = db.select(SqlExportVerordnungen(kundenId, standort));
    const SqlRows kunde = db.select(SqlExportKunde(kundenId, standort, bankdaten));
    // Anything but exactly one customer row returns an empty export, which ExportXml recognises by
    // its empty xml.
    if (kunde.rows.size() != 1)
        return {};
    KundeExport result;
    result.vorname = kunde.value(0, QStringLiteral("Vorname")).toString();
    result.nachname = kunde.value(0, QStringLiteral("Nachname")).toString();
    // Writes straight into result.xml, so the string grows with each call below.
    QXmlStreamWriter xml(&result.xml);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("Kunde"));
    const int anrede = kunde.value(0, QStringLiteral("Anrede_ID")).toInt();
    // 1 gives "Herr", 2 gives "Frau"; any other number, and NULL, which toInt() turns into 0,
    // gives an empty attribute.
    xml.writeAttribute(QStringLiteral("Anrede"),
                       anrede == 1 ? QStringLiteral("Herr") : (anrede == 2 ? QStringLiteral("Frau") : QString()));
    Attributes(xml, kunde, 0, {"Nachname", "Vorname", "Geburtsdatum", "Strasse", "PLZ", "Ort"});
    // An empty element still takes attributes until the next element begins, so the attributes
    // that follow belong to it.
    xml.writeEmptyElement(QStringLiteral("Versichertendaten"));
    Attributes(xml, kunde, 0,
               {"VersichertenNr", "Versichertenstatus", "Statusergaenzung", "Gueltigkeit", "Kostentraegerkennung"});
    xml.writeEmptyElement(QStringLiteral("Bankverbindung"));
    Attributes(xml, kunde, 0, {"Kontonummer", "BLZ", "Kontoinhaber"});
    xml.writeEmptyElement(QStringLiteral("Kontaktdaten"));
    Attributes(xml, kunde, 0, {"Telefon", "Mobil", "EMail"});
    // A customer without prescriptions gets no Verordnungen element at all, rather than an empty
    // one.
    if (!verordnungen.isEmpty()) {
        xml.writeStartElement(QStringLiteral("Verordnungen"));
        for (size_t row = 0; row < verordnungen.rows.size(); ++row) {
            xml.writeEmptyElement(QStringLiteral("Verordnung"));
            const int art = verordnungen.value(row, QStringLiteral("RezeptArtID")).toInt();
            // For other kinds the attribute is missing, not empty, so a reader must cope with its
            // absence.
            if (IsRehaKind(art))
                xml.writeAttribute(QStringLiteral("RezeptArt"), ShortKindName(art));
            Attributes(xml, verordnungen, row,
                       {"Genehmigungsdatum", "Ausstellungsdatum", "GueltigAb", "GueltigBis", "Anzahl", "RehaPosNr",
                        "EmpfAnzProWoche", "ATN"});
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return result;
}

// Replaces path separators, wildcards, quotes and control characters, so a name cannot lead into
// another folder: "Anna/Eva" and "Meier" begin the file name with Anna_Eva_Meier. Each ".."
// becomes one underscore, as in "A..B" to "A_B".
QString KundeExportFileName(const QString& vorname, const QString& nachname)
{
    static const QRegularExpression unfit(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f\\x7f]"));
    QString name = vorname + u'_' + nachname;
    name.replace(unfit, QStringLiteral("_"));
    name.replace(QLatin1String(".."), QLatin1String("_"));
    return name + QStringLiteral("_Movanta-Export.xml");
}

TMovantaKunde::TMovantaKunde(QObject* owner) : QObject(owner) {}

// Returns true only when the file was written. False covers a customer that was not found, a
// cancelled file dialog and a failed write; of these only the failed write shows a message here.
bool TMovantaKunde::ExportXml(const QString& kundenId, int standort)
{
    const SessionContext session = Session();
    // The right to the money screens decides whether the customer query is asked for bank data.
    const KundeExport data =
        KundeExportXml(session.connection(), kundenId, standort, session.may(Right::UseMoneyScreens));
    if (data.xml.isEmpty())
        return false;
    const QString proposed = KundeExportFileName(data.vorname, data.nachname);
    const QString path =
        Dialogs().saveFileName(QStringLiteral("Kundendaten exportieren"), QDir::home().filePath(proposed),
                               QStringLiteral("Movanta Exportdatei (xml) (*.xml)"));
    if (path.isEmpty())
        return false;
    QString error;
    // The text is stored as UTF-8, the encoding XML readers assume when none is declared.
    if (!WriteUserOnlyFile(path, data.xml.toUtf8(), &error)) {
        ShowError(QStringLiteral("Die Exportdatei konnte nicht geschrieben werden:\n") +
                  QDir::toNativeSeparators(path) + QStringLiteral("\n") + error);
        return false;
    }
    return true;
}
