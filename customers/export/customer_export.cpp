#include "customers/export/customer_export.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/sql_literals.h"
#include "data/domain/visit_records.h"
#include "shell/session/session_context.h"

namespace {

QString KundeSql(const QString& kundenId, int standort)
{
    const auto contact = [](int kind, const char* alias) -> QString {
        return QStringLiteral(",(SELECT Kontakt FROM tab_kontakte ko WHERE ko.KAM_ID = k.Kunden_ID AND ko.StandortID ="
                              " k.StandortID AND ko.Kontaktart_ID = %1 ORDER BY ko.Kontakt_ID LIMIT 1) %2")
            .arg(kind)
            .arg(QLatin1String(alias));
    };
    // Of several active accounts the one entered last is exported.
    return QStringList{
        QStringLiteral("SELECT k.Anrede_ID, k.Name_2 Nachname, k.Name_1 Vorname, k.Geburtsdatum, k.Strasse"),
        QStringLiteral(",o.PLZ, o.Ort"),
        QStringLiteral(",kvk.VersichertenNr, kvk.Versichertenstatus, kvk.Statusergaenzung, kvk.Gueltigkeit"),
        QStringLiteral(",kk.KassenNrAR Kostentraegerkennung"),
        QStringLiteral(",bk.Kontonummer, bk.BLZ, bk.Kontoinhaber"),
        contact(1, "Telefon"),
        contact(2, "Mobil"),
        contact(3, "EMail"),
        QStringLiteral("FROM tab_kunden k"),
        QStringLiteral("LEFT JOIN tab_orte o ON (o.Ort_ID = k.Ort_ID)"),
        QStringLiteral("LEFT JOIN tab_kundendaten_kvk kvk ON (kvk.PatientenNr = k.Kunden_ID AND kvk.StandortID = "
                       "k.StandortID AND kvk.istArchiv = 0)"),
        QStringLiteral("LEFT JOIN tab_krankenkassen_daten kk ON (kk.KassenNr = kvk.KK_Nummer AND kk.istArchiv = 0)"),
        QStringLiteral("LEFT JOIN tab_bankverbindungen bk ON (bk.Standort_ID = k.StandortID AND bk.BK_ID = "
                       "(SELECT MAX(b2.BK_ID) FROM tab_bankverbindungen b2 WHERE b2.KLM_ID = k.Kunden_ID AND "
                       "b2.Standort_ID = k.StandortID AND b2.aktive = 1))"),
        QStringLiteral("WHERE k.StandortID = ") + sqlfInteger(standort),
        QStringLiteral("AND k.Kunden_ID = ") + sqlfString(kundenId),
        QStringLiteral("GROUP BY k.Kunden_ID, k.StandortID")}
        .join(QStringLiteral("\r\n"));
}

QString VerordnungenSql(const QString& kundenId, int standort)
{
    return QStringList{QStringLiteral("SELECT r.*"),
                       QStringLiteral(",(SELECT COUNT(*) FROM tab_besuchsverlauf b WHERE b.RKV_ID = r.Rezept_ID AND "
                                      "b.StandortID = r.StandortID AND ") +
                           SqlUsedUnit(QStringLiteral("b")) + QStringLiteral(") ATN"),
                       QStringLiteral("FROM tab_rezepte r"),
                       QStringLiteral("WHERE r.StandortID = ") + sqlfInteger(standort),
                       QStringLiteral("AND r.Kunden_ID = ") + sqlfString(kundenId),
                       QStringLiteral("AND r.istFertig = 0"),
                       QStringLiteral("ORDER BY r.Rezept_ID")}
        .join(QStringLiteral("\r\n"));
}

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

void Attributes(QXmlStreamWriter& xml, const SqlRows& rows, size_t row, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const QString column = QLatin1String(name);
        xml.writeAttribute(column, rows.isEmpty() ? QString() : Text(rows.value(row, column)));
    }
}

} // namespace

KundeExport KundeExportXml(DbConnection& db, const QString& kundenId, int standort)
{
    const SqlRows verordnungen = db.select(VerordnungenSql(kundenId, standort));
    const SqlRows kunde = db.select(KundeSql(kundenId, standort));
    if (kunde.rows.size() != 1)
        return {};
    KundeExport result;
    result.vorname = kunde.value(0, QStringLiteral("Vorname")).toString();
    result.nachname = kunde.value(0, QStringLiteral("Nachname")).toString();
    QXmlStreamWriter xml(&result.xml);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("Kunde"));
    const int anrede = kunde.value(0, QStringLiteral("Anrede_ID")).toInt();
    xml.writeAttribute(QStringLiteral("Anrede"),
                       anrede == 1 ? QStringLiteral("Herr") : (anrede == 2 ? QStringLiteral("Frau") : QString()));
    Attributes(xml, kunde, 0, {"Nachname", "Vorname", "Geburtsdatum", "Strasse", "PLZ", "Ort"});
    xml.writeEmptyElement(QStringLiteral("Versichertendaten"));
    Attributes(xml, kunde, 0,
               {"VersichertenNr", "Versichertenstatus", "Statusergaenzung", "Gueltigkeit", "Kostentraegerkennung"});
    xml.writeEmptyElement(QStringLiteral("Bankverbindung"));
    Attributes(xml, kunde, 0, {"Kontonummer", "BLZ", "Kontoinhaber"});
    xml.writeEmptyElement(QStringLiteral("Kontaktdaten"));
    Attributes(xml, kunde, 0, {"Telefon", "Mobil", "EMail"});
    if (!verordnungen.isEmpty()) {
        xml.writeStartElement(QStringLiteral("Verordnungen"));
        for (size_t row = 0; row < verordnungen.rows.size(); ++row) {
            xml.writeEmptyElement(QStringLiteral("Verordnung"));
            const int art = verordnungen.value(row, QStringLiteral("RezeptArtID")).toInt();
            if (art == 1 || art == 2)
                xml.writeAttribute(QStringLiteral("RezeptArt"),
                                   art == 1 ? QStringLiteral("Rehasport") : QStringLiteral("Funktionstraining"));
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

QString KundeExportFileName(const QString& vorname, const QString& nachname)
{
    static const QRegularExpression unfit(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f\\x7f]"));
    QString name = vorname + u'_' + nachname;
    name.replace(unfit, QStringLiteral("_"));
    name.replace(QLatin1String(".."), QLatin1String("_"));
    return name + QStringLiteral("_Movanta-Export.xml");
}

TMovantaKunde::TMovantaKunde(QObject* owner) : QObject(owner) {}

bool TMovantaKunde::ExportXml(const QString& kundenId, int standort)
{
    const KundeExport data = KundeExportXml(Session().connection(), kundenId, standort);
    if (data.xml.isEmpty())
        return false;
    const QString proposed = KundeExportFileName(data.vorname, data.nachname);
    const QString path =
        Dialogs().saveFileName(QStringLiteral("Kundendaten exportieren"), QDir::home().filePath(proposed),
                               QStringLiteral("Movanta Exportdatei (xml) (*.xml)"));
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data.xml.toUtf8()) < 0 || !file.commit()) {
        ShowError(QStringLiteral("Die Exportdatei konnte nicht geschrieben werden:\n") +
                  QDir::toNativeSeparators(path) + QStringLiteral("\n") + file.errorString());
        return false;
    }
    return true;
}
