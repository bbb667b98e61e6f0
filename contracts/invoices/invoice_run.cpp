#include "contracts/invoices/invoice_run.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QStringList>

#include <cstring>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "contracts/invoices/invoice_list_rules.h"
#include "contracts/record/contract_costs.h"
#include "contracts/record/contract_values.h"
#include "contracts/record/invoice_record.h"
#include "contracts/record/invoice_values.h"
#include "data/core/db_connection.h"
#include "data/core/money.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"

namespace {

struct ListenSpalte {
    const char* name;
    FieldType type;
    int size;
};

// The list's columns; the stored and the due rows fill the same ones.
const ListenSpalte kListenSpalten[] = {
    {"FSEL", FieldType::Integer, 0},
    {"Vertrag_ID", FieldType::String, 10},
    {"Standort_ID", FieldType::Integer, 0},
    {"IntervallBeginn", FieldType::Date, 0},
    {"IntervallEnde", FieldType::Date, 0},
    {"ZahlungsIntervall", FieldType::Integer, 0},
    {"ZahlungsBetrag", FieldType::Bcd, 0},
    {"ZahlungsArt", FieldType::Integer, 0},
    {"Status", FieldType::Integer, 0},
    {"StatusDatum", FieldType::DateTime, 0},
    {"RechnungsDatum", FieldType::DateTime, 0},
    {"BKID_Kunde", FieldType::String, 10},
    {"BKID_Dienstleister", FieldType::String, 10},
    {"Kunden_ID", FieldType::String, 10},
    {"Dienstleister_ID", FieldType::String, 10},
    {"GueltigAb", FieldType::Date, 0},
    {"GueltigBis", FieldType::Date, 0},
    {"LastschriftErteilt", FieldType::Integer, 0},
    {"LastschriftVon", FieldType::Date, 0},
    {"LastschriftBis", FieldType::Date, 0},
    {"Abrechnung_Am", FieldType::Integer, 0},
    {"ModellName", FieldType::String, 64},
    {"AnzeigeTagesliste", FieldType::String, 20},
    {"Kunde", FieldType::String, 27},
    {"VertragNr", FieldType::String, 10},
    {"BLZDL", FieldType::Integer, 0},
    {"KTODL", FieldType::String, 10},
    {"KIHDL", FieldType::String, 27},
    {"BLZKD", FieldType::Integer, 0},
    {"KTOKD", FieldType::String, 10},
    {"KIHKD", FieldType::String, 27},
    // Whether the provider's and the customer's account are active (a missing one is not).
    {"AKTDL", FieldType::Integer, 0},
    {"AKTKD", FieldType::Integer, 0},
    {"VertragZahlungsArt", FieldType::Integer, 0},
    {"EndOfLastIntervall", FieldType::Date, 0},
    // Filled as the rows are read: the list never changes a row's status or kind.
    {"StatusText", FieldType::String, 12},
    {"ZahlungWie", FieldType::String, 2},
    // A stored invoice's version (due rows: none): what a status write and a storno hold to.
    {"Version", FieldType::LargeInt, 0},
};

// The cost rows of every due contract (ids by location), read at once and kept by contract.
QHash<QString, QList<KostenZeile>> LadeKosten(DbConnection& db, const QMap<int, QStringList>& faellige,
                                              const QDate& datum)
{
    QHash<QString, QList<KostenZeile>> kosten;
    if (faellige.isEmpty())
        return kosten;
    const SqlRows rows = db.select(SqlVertragsKosten(faellige, datum));
    // Tens of thousands of rows: the columns by their place.
    const auto spalte = [&rows](const char* name) { return rows.columnIndex(QLatin1String(name)); };
    const int vertragSpalte = spalte("Vertrag_ID");
    const int standortSpalte = spalte("Standort_ID");
    const int intervallSpalte = spalte("Kosten_Intervall");
    const int betragSpalte = spalte("Kosten_Betrag");
    const int vonSpalte = spalte("Kosten_Von");
    const int bisSpalte = spalte("Kosten_Bis");
    for (const QVariantList& row : rows.rows) {
        KostenZeile zeile;
        zeile.intervall = row.value(intervallSpalte).toInt();
        const std::optional<Money> betrag = MoneyFromVariant(row.value(betragSpalte));
        if (!betrag)
            throw DataError(QStringLiteral("Kostenbetrag nicht lesbar: ") + row.value(vertragSpalte).toString());
        zeile.betrag = *betrag;
        zeile.von = row.value(vonSpalte).toDate();
        zeile.bis = row.value(bisSpalte).toDate();
        kosten[VertragsSchluessel(row.value(vertragSpalte).toString(), row.value(standortSpalte).toInt())].append(
            zeile);
    }
    return kosten;
}

} // namespace

void DefineRechnungsListe(Dataset& liste)
{
    liste.close();
    liste.clearFields();
    for (const ListenSpalte& spalte : kListenSpalten)
        liste.addField(QLatin1String(spalte.name), spalte.type, spalte.size);
    liste.fieldByName(QStringLiteral("ZahlungsBetrag")).setDisplayFormat(QStringLiteral("#0.00 EUR"));
    liste.fieldByName(QStringLiteral("Abrechnung_Am")).setDisplayFormat(QStringLiteral("00'.';00'.';''"));
    liste.setUpdateMode(UpdateMode::None);
    liste.createDataSet();
}

void LoadRechnungen(DbConnection& db, const RechnungsAuswahl& auswahl, Dataset& liste)
{
    // The dataset's own loading into the list's columns: one block per row, no posts.
    liste.close();
    liste.setConnection(&db);
    liste.setCommandText(SqlGespeicherteRechnungen(auswahl));
    liste.open();
}

QDate RechnungsBis(int zahlungsIntervall, const QDate& gueltigAb, const QDate& von, const QDate& abrechnungsDatum)
{
    const int k = zahlungsIntervall % 10;
    if (k < 6 || k > 8)
        return KostenIntervalEnd(10 + k, abrechnungsDatum);
    const QDate erstesEnde = KostenIntervalEnd(10 + k, gueltigAb);
    // The n-th end of a step counted from GueltigAb.
    auto ende = [&](int n) {
        if (k == 6)
            return KostenIntervalEnd(16, gueltigAb.addYears(n));
        return erstesEnde.addDays(static_cast<qint64>(n) * (k == 7 ? 14 : 28));
    };
    int n = 0;
    while (ende(n) < abrechnungsDatum || ende(n) < von)
        ++n;
    return ende(n);
}

bool MandatGueltig(bool lastschriftErteilt, const QDate& von, const QDate& bis, const QDate& abrechnungsDatum)
{
    return lastschriftErteilt && (!von.isValid() || abrechnungsDatum >= von) &&
           (!bis.isValid() || bis >= abrechnungsDatum);
}

FaelligeZahlung FaelligeZahlungsArt(const VertragZahlung& vertrag, const QDate& abrechnungsDatum)
{
    if (vertrag.bkDienstleister.trimmed().isEmpty())
        return {zaBar, fsNichtAuswaehlbar};
    if (vertrag.bkKunde.trimmed().isEmpty())
        return {vertrag.zahlungsArt == zaLastschrift ? zaRechnung : vertrag.zahlungsArt, fsNichtAuswaehlbar};
    if (vertrag.zahlungsArt == zaLastschrift) {
        // A debit needs a mandate that holds and both accounts active.
        if (MandatGueltig(vertrag.lastschriftErteilt, vertrag.lastschriftVon, vertrag.lastschriftBis,
                          abrechnungsDatum) &&
            vertrag.kontenAktiv)
            return {zaLastschrift, fsAuswaehlbar};
        return {zaRechnung, fsNichtAuswaehlbar};
    }
    return {vertrag.zahlungsArt, fsNichtAuswaehlbar};
}

namespace {

constexpr int kListenSpaltenAnzahl = static_cast<int>(std::size(kListenSpalten));

int listenSpalte(const char* name)
{
    for (int c = 0; c < kListenSpaltenAnzahl; ++c) {
        if (std::strcmp(kListenSpalten[c].name, name) == 0)
            return c;
    }
    throw DataError(QStringLiteral("Spalte %1 fehlt").arg(QLatin1String(name)));
}

// The places of the list's columns a due row reads or fills.
struct FaelligeSpalten {
    const int fsel = listenSpalte("FSEL");
    const int vertrag = listenSpalte("Vertrag_ID");
    const int standort = listenSpalte("Standort_ID");
    const int beginn = listenSpalte("IntervallBeginn");
    const int ende = listenSpalte("IntervallEnde");
    const int intervall = listenSpalte("ZahlungsIntervall");
    const int betrag = listenSpalte("ZahlungsBetrag");
    const int art = listenSpalte("ZahlungsArt");
    const int status = listenSpalte("Status");
    const int bkKunde = listenSpalte("BKID_Kunde");
    const int bkDienstleister = listenSpalte("BKID_Dienstleister");
    const int gueltigAb = listenSpalte("GueltigAb");
    const int gueltigBis = listenSpalte("GueltigBis");
    const int erteilt = listenSpalte("LastschriftErteilt");
    const int mandatVon = listenSpalte("LastschriftVon");
    const int mandatBis = listenSpalte("LastschriftBis");
    const int aktivDienstleister = listenSpalte("AKTDL");
    const int aktivKunde = listenSpalte("AKTKD");
    const int letztesEnde = listenSpalte("EndOfLastIntervall");
    const int statusText = listenSpalte("StatusText");
    const int zahlungWie = listenSpalte("ZahlungWie");
};

// The contracts come in the list's columns and their order, so that each becomes its row in place.
void PruefeListenSpalten(const SqlRows& faellige)
{
    for (int c = 0; c < kListenSpaltenAnzahl; ++c) {
        if (faellige.columns.value(c).compare(QLatin1String(kListenSpalten[c].name), Qt::CaseInsensitive) != 0)
            throw DataError(QStringLiteral("Spalte %1 fehlt").arg(QLatin1String(kListenSpalten[c].name)));
    }
    if (faellige.columns.size() != kListenSpaltenAnzahl)
        throw DataError(QStringLiteral("Spalte %1 zu viel").arg(faellige.columns.value(kListenSpaltenAnzahl)));
}

// Makes a due contract's row (in the list's columns) its due row: the next period up to the
// billing date with its exact sum, kind, status and texts; false when the contract ended before
// the period or the period costs nothing.
bool FaelligeZeile(QVariantList& zeile, const FaelligeSpalten& spalten,
                   const QHash<QString, QList<KostenZeile>>& kosten, const QDate& datum)
{
    const QDate gueltigAb = zeile.at(spalten.gueltigAb).toDate();
    const QDate gueltigBis = zeile.at(spalten.gueltigBis).toDate();
    const QDate letztesEnde = zeile.at(spalten.letztesEnde).toDate();
    QDate von = letztesEnde.isValid() ? letztesEnde.addDays(1) : gueltigAb;
    if (von < gueltigAb)
        von = gueltigAb;
    if (gueltigBis.isValid() && gueltigBis < von)
        return false;
    QDate bis = RechnungsBis(zeile.at(spalten.intervall).toInt(), gueltigAb, von, datum);
    // The exact sum of the period, rounded once: list, sum, file and booking agree.
    const Money betrag = CalcVertragsKosten(kosten.value(VertragsSchluessel(zeile.at(spalten.vertrag).toString(),
                                                                            zeile.at(spalten.standort).toInt())),
                                            von, bis, gueltigAb, gueltigBis)
                             .rounded(Rounding::HalfEven);
    if (betrag.cents() <= 0)
        return false;
    VertragZahlung zahlung;
    zahlung.zahlungsArt = zeile.at(spalten.art).toInt();
    // The statement trims both accounts.
    zahlung.bkKunde = zeile.at(spalten.bkKunde).toString();
    zahlung.bkDienstleister = zeile.at(spalten.bkDienstleister).toString();
    zahlung.lastschriftErteilt = zeile.at(spalten.erteilt).toInt() == 1;
    zahlung.lastschriftVon = zeile.at(spalten.mandatVon).toDate();
    zahlung.lastschriftBis = zeile.at(spalten.mandatBis).toDate();
    zahlung.kontenAktiv =
        zeile.at(spalten.aktivDienstleister).toInt() == 1 && zeile.at(spalten.aktivKunde).toInt() == 1;
    const FaelligeZahlung art = FaelligeZahlungsArt(zahlung, datum);

    zeile[spalten.fsel] = art.fsel;
    zeile[spalten.art] = art.zahlungsArt;
    zeile[spalten.beginn] = von;
    zeile[spalten.ende] = bis;
    zeile[spalten.betrag] = MoneyValue(betrag);
    zeile[spalten.status] = int(rsFaellig);
    zeile[spalten.statusText] = StatusText(rsFaellig);
    zeile[spalten.zahlungWie] = ZahlungWie(art.zahlungsArt);
    return true;
}

} // namespace

namespace {

// The due rows of the contracts `sql` reads in the list's columns, each made its due row in place.
std::vector<QVariantList> FaelligeZeilen(DbConnection& db, const QString& sql, const QDate& datum,
                                         const InvoiceRunProgress& progress)
{
    // The contracts in the list's columns, each read once and made its due row in place.
    SqlRows faellige = db.select(sql);
    const int anzahl = static_cast<int>(faellige.rows.size());
    if (anzahl == 0)
        return {};
    PruefeListenSpalten(faellige);
    const FaelligeSpalten spalten;
    QMap<int, QStringList> vertraege;
    for (const QVariantList& row : faellige.rows)
        vertraege[row.at(spalten.standort).toInt()] << row.at(spalten.vertrag).toString();
    if (progress)
        progress(anzahl, 0, QStringLiteral("Daten werden verarbeitet..."));
    // The progress window closes however the run ends.
    ScopeGuard close([&progress, anzahl] {
        if (progress)
            progress(anzahl, anzahl, {});
    });
    const QHash<QString, QList<KostenZeile>> kosten = LadeKosten(db, vertraege, datum);

    std::vector<QVariantList> zeilen;
    zeilen.reserve(static_cast<size_t>(anzahl));
    int i = 0;
    // The bar moves ten times a second: each step draws the progress window anew.
    QElapsedTimer seitSchritt;
    seitSchritt.start();
    for (QVariantList& vertrag : faellige.rows) {
        if (progress && seitSchritt.elapsed() >= 100) {
            progress(anzahl, i, QStringLiteral("%1 Datensätze von %2 Datensätzen bearbeitet...").arg(i).arg(anzahl));
            seitSchritt.restart();
        }
        ++i;
        if (FaelligeZeile(vertrag, spalten, kosten, datum))
            zeilen.push_back(std::move(vertrag));
    }
    return zeilen;
}

// A row's key among the rows a fresh list makes: a stored invoice by its period, a due row by its
// contract.
QString ZeilenSchluessel(const GezeigteRechnung& r)
{
    return VertragsSchluessel(r.rechnung.vertragId, r.rechnung.standort) + u'/' +
           (r.listenStatus == rsFaellig ? QStringLiteral("faellig") : r.rechnung.intervallEnde.toString(Qt::ISODate));
}

} // namespace

int LoadFaelligeVertraege(DbConnection& db, const RechnungsAuswahl& auswahl, Dataset& liste,
                          const InvoiceRunProgress& progress)
{
    std::vector<QVariantList> zeilen =
        FaelligeZeilen(db, SqlFaelligeVertraege(auswahl), auswahl.abrechnungsDatum, progress);
    // Added in one piece, as if read with the stored invoices.
    liste.appendReadRows(zeilen);
    return static_cast<int>(zeilen.size());
}

QList<std::optional<GezeigteRechnung>> ListenZeilenJetzt(DbConnection& db, const QList<GezeigteRechnung>& gezeigt,
                                                         const QDate& abrechnungsDatum)
{
    QMap<int, QStringList> gespeichert;
    QMap<int, QStringList> faellig;
    for (const GezeigteRechnung& r : gezeigt) {
        QStringList& ids = (r.listenStatus == rsFaellig ? faellig : gespeichert)[r.rechnung.standort];
        if (!ids.contains(r.rechnung.vertragId))
            ids << r.rechnung.vertragId;
    }
    // The list's own columns, statements and run, for just these contracts.
    Dataset liste;
    DefineRechnungsListe(liste);
    if (!gespeichert.isEmpty()) {
        liste.close();
        liste.setConnection(&db);
        liste.setCommandText(SqlGespeicherteRechnungenDerVertraege(gespeichert));
        liste.open();
    }
    if (!faellig.isEmpty())
        liste.appendReadRows(
            FaelligeZeilen(db, SqlFaelligeVertraegeDerVertraege(faellig, abrechnungsDatum), abrechnungsDatum, {}));
    QHash<QString, GezeigteRechnung> jetzt;
    for (liste.first(); !liste.eof(); liste.next()) {
        const GezeigteRechnung zeile = GezeigteRechnungAusListe(liste);
        jetzt.insert(ZeilenSchluessel(zeile), zeile);
    }
    QList<std::optional<GezeigteRechnung>> antwort;
    for (const GezeigteRechnung& r : gezeigt) {
        const auto it = jetzt.constFind(ZeilenSchluessel(r));
        antwort << (it == jetzt.cend() ? std::nullopt : std::optional<GezeigteRechnung>(*it));
    }
    return antwort;
}
