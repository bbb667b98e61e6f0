/*
 * Keeps customers' documents as a header row and a separate row of bytes, and builds the
 * statements that list them. A file is first checked by path, then InsertDokument reserves an id
 * and writes both rows in one transaction; deleting removes both the same way. A document's link
 * is one id text whose first two letters tell the table it points to, and the list columns, the
 * link mode and the candidate query all rest on these prefixes. The Sql functions only return
 * text, which the caller has to run.
 */
#include "customers/record/document_store.h"

#include <QFile>
#include <QFileInfo>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/sql_literals.h"
#include "data/domain/prescription_kinds.h"
#include "shell/session/session_context.h"

namespace {

// The three link columns of a document row d: validity and kind of the linked prescription or
// contract, NULL without link.
QStringList LinkColumns()
{
    // The subqueries refer to the outer row as d, so a statement using these columns must give
    // tab_kunden_dokumente that alias. Each column starts with a comma and therefore has to follow
    // another one.
    QStringList lines;
    for (const char* column : {"GueltigAb", "GueltigBis"}) {
        const QString c = QLatin1String(column);
        lines << QStringLiteral(",CASE LEFT(DocZuordnung,2)");
        // Contracts are also found by a column called Rezept_ID, so one condition serves both
        // tables. A link starting with RR reads its date from tab_rezepte, one starting with VG
        // from tab_vertraege.
        for (const auto& [prefix, table] :
             {std::pair{"RR", "tab_rezepte"}, std::pair{"FR", "tab_rezepte"}, std::pair{"VG", "tab_vertraege"}}) {
            lines << QStringLiteral(" WHEN \"") + QLatin1String(prefix) + QStringLiteral("\" THEN (SELECT ") + c +
                         QStringLiteral(" FROM ") + QLatin1String(table) +
                         QStringLiteral(" WHERE Rezept_ID = d.DocZuordnung AND StandortID = d.Standort_ID)");
        }
        lines << QStringLiteral(" ELSE NULL") << QStringLiteral("END ") + c;
    }
    lines << QStringLiteral(",CASE LEFT(DocZuordnung,2)");
    // The text is selected from the linked table instead of being given outright, so a link whose
    // target no longer exists yields NULL here as well.
    for (const auto& [prefix, table, text] :
         {std::tuple{"RR", "tab_rezepte", "Verordnung"}, std::tuple{"FR", "tab_rezepte", "Verordnung"},
          std::tuple{"VG", "tab_vertraege", "Vertrag"}}) {
        lines << QStringLiteral(" WHEN \"") + QLatin1String(prefix) + QStringLiteral("\" THEN (SELECT \"") +
                     QLatin1String(text) + QStringLiteral("\" FROM ") + QLatin1String(table) +
                     QStringLiteral(" WHERE Rezept_ID = d.DocZuordnung AND StandortID = d.Standort_ID)");
    }
    lines << QStringLiteral(" ELSE NULL") << QStringLiteral("END Zuordnung");
    return lines;
}

// Both document tables name their key columns alike, so one condition fits either. The leading
// blank lets it be appended directly to a statement.
QString KeyWhere(const QString& dokumentId, int standort)
{
    return QStringLiteral(" WHERE Dokument_ID = ") + sqlfString(dokumentId) + QStringLiteral(" AND Standort_ID = ") +
           sqlfInteger(standort);
}

} // namespace

// Only the part after the last dot counts: "Befund.2.PDF" gives "pdf", and a name without a dot
// gives an empty text.
QString DokumentExtension(const QString& path)
{
    return QFileInfo(path).suffix().trimmed().toLower();
}

// The comparison is case-sensitive, so the extension must come from DokumentExtension: "PDF"
// itself would be refused. An empty extension is refused too.
bool IsAcceptedDokumentExtension(const QString& extension)
{
    static const QStringList accepted{QStringLiteral("doc"),  QStringLiteral("docx"), QStringLiteral("xls"),
                                      QStringLiteral("xlsx"), QStringLiteral("odt"),  QStringLiteral("ods"),
                                      QStringLiteral("pdf"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                      QStringLiteral("png")};
    return accepted.contains(extension);
}

// The first problem found is the one reported, so the type and size of a file are judged only once
// it is known to exist.
QString DokumentFileProblem(const QString& path)
{
    const QFileInfo file(path);
    // A folder exists as well, so isFile is needed to turn it away.
    if (!file.exists() || !file.isFile())
        return QStringLiteral("Datei existiert nicht!");
    const QString extension = DokumentExtension(path);
    if (!IsAcceptedDokumentExtension(extension))
        return QStringLiteral("Der Dateityp ") + extension + QStringLiteral(" wird nicht unterstützt!");
    if (file.size() > kMaxDokumentBytes)
        return QStringLiteral("Die maximal zulässige Dateigröße beträgt 2 MB (2048 kb)!");
    return {};
}

// Qt's file dialog splits this text at ";;" into the entries the user can choose from.
QString DokumentFileFilter()
{
    return QStringLiteral("Alle zulässigen Dokumente (*.doc *.docx *.xls *.xlsx *.odt *.ods *.pdf *.jpg *.png);;"
                          "MS Office Dokument (Word, Excel) (*.doc *.docx *.xls *.xlsx);;"
                          "OpenOffice Dokument (*.odt *.ods);;"
                          "PDF Dokument (*.pdf);;"
                          "Grafikdateien (JPG, PNG) (*.jpg *.jpeg *.png)");
}

// An unknown prefix gives nullopt and not Ohne, so that a link of another kind is not mistaken for
// no link. "VG15" gives Vertrag, while "vg15" gives nullopt because the prefixes are compared with
// case.
std::optional<DokumentLink> DokumentLinkOf(const QString& docZuordnung)
{
    if (docZuordnung.isEmpty())
        return DokumentLink::Ohne;
    if (docZuordnung.startsWith(QLatin1String("RR")) || docZuordnung.startsWith(QLatin1String("FR")))
        return DokumentLink::Verordnung;
    if (docZuordnung.startsWith(QLatin1String("VG")))
        return DokumentLink::Vertrag;
    return std::nullopt;
}

QString InsertDokument(const SessionContext& context, const NewDokument& dokument, const QByteArray& data)
{
    DbConnection& db = context.connection();
    const QString table = QStringLiteral("tab_kunden_dokumente");
    // Reserved before the try block: if this call throws, there is no id to release yet.
    const QString id = context.nextRecordId(table, QStringLiteral("DM"));
    try {
        // The header text is put together inside the try block, so an exception raised here also
        // releases the id.
        const QStringList header{
            QStringLiteral("INSERT INTO tab_kunden_dokumente"),
            QStringLiteral("(Standort_ID, Kunden_ID, Dokument_ID, Bezeichnung, Dateiname, Erfasser_ID, Erfass_Datum,"
                           " DocType, DocZuordnung)"),
            QStringLiteral("VALUES (") + sqlfInteger(dokument.standort) + u',' + sqlfString(dokument.kundenId) + u',' +
                sqlfString(id) + u',' + sqlfString(dokument.bezeichnung) + u',' + sqlfString(dokument.dateiname) +
                u',' + sqlfInteger(context.benutzerId) + u',' + sqlfDateTime(true, context.serverNow()) + u',' +
                sqlfInteger(dokument.docType) + u',' + sqlfStringOrNull(dokument.docZuordnung) + u')'};
        // Header and content together: a header without its bytes would open as an empty file.
        Transaction transaction(db);
        db.execute(header.join(kSqlLineBreak));
        // The bytes travel as a bound parameter, so quotes and zero bytes in the file need no
        // escaping in the statement text.
        db.execute(QStringLiteral("INSERT INTO tab_kunden_dokumente_daten (Standort_ID, Dokument_ID, Data) VALUES (") +
                       sqlfInteger(dokument.standort) + u',' + sqlfString(id) + QStringLiteral(", ?)"),
                   {data});
        transaction.commit();
    } catch (...) {
        // The transaction object was destroyed on leaving the try block, so the id is released
        // only after the transaction has ended. The rethrow leaves reporting the error to the
        // caller.
        context.unlockRecord(table, id);
        throw;
    }
    context.unlockRecord(table, id);
    return id;
}

void UpdateDokument(const SessionContext& context, const QString& dokumentId, int standort, const QString& bezeichnung,
                    int docType, const std::optional<QString>& docZuordnung)
{
    QStringList lines{QStringLiteral("UPDATE tab_kunden_dokumente SET"),
                      QStringLiteral("Bezeichnung = ") + sqlfString(bezeichnung),
                      QStringLiteral(",DocType = ") + sqlfInteger(docType),
                      QStringLiteral(",Erfasser_ID = ") + sqlfInteger(context.benutzerId),
                      QStringLiteral(",Erfass_Datum = ") + sqlfDateTime(true, context.serverNow())};
    // The outer optional decides whether the column appears in the statement at all, the text
    // inside it only which value is written.
    if (docZuordnung)
        lines << QStringLiteral(",DocZuordnung = ") + sqlfStringOrNull(*docZuordnung);
    // The lines are joined by line breaks, so the leading blank of KeyWhere is not needed here.
    lines << KeyWhere(dokumentId, standort).trimmed();
    // Without this check an update that meets no row would pass for a successful save.
    if (context.connection().execute(lines.join(kSqlLineBreak)) != 1)
        throw DataError(QStringLiteral("Das Dokument wurde nicht gefunden: es wurde zwischenzeitlich gelöscht."));
}

// Both deletes share one transaction, so a failure of the second also takes back the first and no
// header is left without its bytes. Row counts are not checked: deleting a document that is
// already gone passes quietly.
void DeleteDokument(DbConnection& db, const QString& dokumentId, int standort)
{
    Transaction transaction(db);
    db.execute(QStringLiteral("DELETE FROM tab_kunden_dokumente_daten") + KeyWhere(dokumentId, standort));
    db.execute(QStringLiteral("DELETE FROM tab_kunden_dokumente") + KeyWhere(dokumentId, standort));
    transaction.commit();
}

// Sets the flag by which both document lists leave rows out; header and bytes stay stored. An
// unknown id changes nothing and raises no error.
void SetDokumentArchiviert(DbConnection& db, const QString& dokumentId, int standort, bool archiviert)
{
    db.execute(QStringLiteral("UPDATE tab_kunden_dokumente SET Archiviert = ") + sqlfInteger(archiviert ? 1 : 0) +
               KeyWhere(dokumentId, standort));
}

// A missing row and a stored file of zero bytes both give an empty array, so the result alone
// cannot tell them apart.
QByteArray DokumentData(DbConnection& db, const QString& dokumentId, int standort)
{
    return db.scalar(QStringLiteral("SELECT Data FROM tab_kunden_dokumente_daten") + KeyWhere(dokumentId, standort))
        .toByteArray();
}

QString SqlDokumentHeader(const QString& dokumentId, int standort)
{
    return QStringLiteral("SELECT Bezeichnung, Dateiname, DocType, DocZuordnung FROM tab_kunden_dokumente"
                          " WHERE Dokument_ID = ") +
           sqlfString(dokumentId) + QStringLiteral(" AND Standort_ID = ") + sqlfInteger(standort);
}

QStringList SqlKundeDokumente(const QString& kundenId, int standort, bool archivierte)
{
    QStringList lines{QStringLiteral("SELECT * ")};
    lines << LinkColumns();
    // "WHERE 1" lets each condition that follows begin with AND, whether or not the archive filter
    // is added. The alias d is the one LinkColumns refers to.
    lines << QStringLiteral("FROM tab_kunden_dokumente d") << QStringLiteral("WHERE 1")
          << QStringLiteral("AND Kunden_ID = ") + sqlfString(kundenId)
          << QStringLiteral("AND Standort_ID = ") + sqlfInteger(standort);
    if (!archivierte)
        lines << QStringLiteral("AND Archiviert = 0");
    lines << QStringLiteral("ORDER BY Bezeichnung");
    return lines;
}

QStringList SqlDokumentUebersicht(int standort, bool archivierte, const QString& suchtext)
{
    // CONCAT_WS skips NULL parts, so a customer with only Name_2 "Meier" appears as "Meier"
    // without a stray comma.
    QStringList lines{QStringLiteral("SELECT * FROM ("), QStringLiteral("SELECT CAST(0 AS SIGNED) SEL"),
                      QStringLiteral(",d.Dokument_ID"),  QStringLiteral(",d.Kunden_ID"),
                      QStringLiteral(",d.Standort_ID"),  QStringLiteral(",CONCAT_WS(\", \",k.Name_2,k.Name_1) Kunde"),
                      QStringLiteral(",d.Bezeichnung"),  QStringLiteral(",d.Dateiname"),
                      QStringLiteral(",d.Archiviert"),   QStringLiteral(",d.DocType")};
    lines << LinkColumns();
    lines << QStringLiteral("FROM tab_kunden_dokumente d")
          << QStringLiteral("INNER JOIN tab_kunden k ON (k.Kunden_ID = d.Kunden_ID AND k.StandortID = d.Standort_ID)")
          << QStringLiteral("WHERE 1") << QStringLiteral("AND d.Standort_ID = ") + sqlfInteger(standort);
    if (!archivierte)
        lines << QStringLiteral("AND d.Archiviert = 0");
    // A search text of blanks only counts as none. "mei" is searched as "%mei%", so it matches
    // anywhere in a name or description; the brackets keep the OR terms from bypassing the
    // location and archive conditions.
    if (const QString text = suchtext.trimmed(); !text.isEmpty()) {
        const QString like = QStringLiteral(" LIKE ") + sqlfLikeString(u'%' + text + u'%');
        lines << QStringLiteral("AND (k.Name_2") + like + QStringLiteral(" OR k.Name_1") + like +
                     QStringLiteral(" OR d.Bezeichnung") + like + u')';
    }
    lines << QStringLiteral(") TMP") << QStringLiteral("ORDER BY Bezeichnung");
    return lines;
}

QStringList SqlDokumentLinkCandidates(const QString& kundenId, int standort, DokumentLink mode)
{
    // A missing date is skipped by CONCAT_WS: without GueltigBis the text simply ends after the
    // dash. The alias argument carries its own dot, "v." for contracts, and is empty where a
    // single table is read.
    const auto pieces = [](const QString& first, const QString& alias) -> QString {
        return QStringLiteral("CONCAT_WS(\" \",") + first + QStringLiteral(",DATE_FORMAT(") + alias +
               QStringLiteral("GueltigAb,\"%Y-%m-%d\"),\" - \",DATE_FORMAT(") + alias +
               QStringLiteral("GueltigBis,\"%Y-%m-%d\"))");
    };
    const QString where = QStringLiteral("WHERE Kunden_ID = ") + sqlfString(kundenId) +
                          QStringLiteral(" AND StandortID = ") + sqlfInteger(standort) +
                          QStringLiteral(" AND istFertig = 0");
    // Only Vertrag is tested, so any other mode, Ohne included, gets the prescriptions. Both
    // statements name their result columns alike, so the caller can treat them the same.
    if (mode == DokumentLink::Vertrag) {
        // The model's current name goes before the one stored in the contract. The left join keeps
        // contracts whose model row is missing, and these then show their own name.
        return {QStringLiteral("SELECT v.Rezept_ID FK_ID"),
                QStringLiteral(",") +
                    pieces(QStringLiteral("\"Vertrag\",COALESCE(vm.Modellname,v.Modellname)"), QStringLiteral("v.")) +
                    QStringLiteral(" Bezeichnung"),
                QStringLiteral(",v.StandortID Standort_ID, v.GueltigAb, v.GueltigBis"),
                QStringLiteral("FROM tab_vertraege v"),
                QStringLiteral("LEFT JOIN tab_vertragsmodelle vm USING (VM_ID)"),
                where,
                QStringLiteral("ORDER BY v.GueltigAb, v.Rezept_ID")};
    }
    // The two prefixes are those that DokumentLinkOf reads as a prescription; prescriptions with
    // other ids are not offered.
    return {QStringLiteral("SELECT Rezept_ID FK_ID"),
            QStringLiteral(",") + pieces(SqlRehaKindNameOfId(QStringLiteral("Rezept_ID")), QString()) +
                QStringLiteral(" Bezeichnung"),
            QStringLiteral(",StandortID Standort_ID, GueltigAb, GueltigBis"),
            QStringLiteral("FROM tab_rezepte"),
            where + QStringLiteral(" AND (Rezept_ID LIKE \"RR%\" OR Rezept_ID LIKE \"FR%\")"),
            QStringLiteral("ORDER BY GueltigAb, Rezept_ID")};
}
