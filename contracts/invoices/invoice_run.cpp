#include "contracts/invoices/invoice_run.h"

#include <QElapsedTimer>
#include <QHash>
#include <QStringList>

#include <cstring>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "contracts/invoices/invoice_values.h"
#include "contracts/record/contract_costs.h"
#include "contracts/record/contract_values.h"
#include "data/core/db_connection.h"
#include "data/core/money.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/key_packages.h"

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
    {"EndOfLastIntervall", FieldType::Date, 0},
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
};

// The columns a due row takes from its contract unchanged.
const char* const kVertragsSpalten[] = {
    "Vertrag_ID",
    "Standort_ID",
    "ZahlungsIntervall",
    "LastschriftErteilt",
    "LastschriftVon",
    "LastschriftBis",
    "BKID_Kunde",
    "BKID_Dienstleister",
    "EndOfLastIntervall",
    "Kunden_ID",
    "Dienstleister_ID",
    "GueltigAb",
    "GueltigBis",
    "Abrechnung_Am",
    "ModellName",
    "AnzeigeTagesliste",
    "Kunde",
    "VertragNr",
    "BLZDL",
    "KTODL",
    "KIHDL",
    "BLZKD",
    "KTOKD",
    "KIHKD",
};

QString VertragsSchluessel(const QString& vertragId, int standort)
{
    return vertragId + u'/' + QString::number(standort);
}

// The cost rows of every due contract, read at once and kept by contract.
QHash<QString, QList<KostenZeile>> LadeKosten(DbConnection& db, Dataset& faellige, const QDate& datum)
{
    QHash<QString, QList<KostenZeile>> kosten;
    const TKeyPackages packages(faellige, QStringLiteral("Vertrag_ID"), QStringLiteral("Vertrag_ID"), false, 100);
    if (packages.Count() == 0)
        return kosten;
    QStringList conditions;
    for (int i = 0; i < packages.Count(); ++i)
        conditions << u'(' + packages.GetSqlCondition(i) + u')';
    const SqlRows rows = db.select(VertragsKostenSql(conditions.join(QStringLiteral(" OR ")), datum));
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
    liste.addField(QStringLiteral("StatusText"), FieldType::String, 12, FieldKind::Calculated);
    liste.addField(QStringLiteral("ZahlungWie"), FieldType::String, 2, FieldKind::Calculated);
    liste.fieldByName(QStringLiteral("ZahlungsBetrag")).setDisplayFormat(QStringLiteral("#0.00 EUR"));
    liste.fieldByName(QStringLiteral("Abrechnung_Am")).setDisplayFormat(QStringLiteral("00'.';00'.';''"));
    // Computed for every row of the list: the fields by their place, not looked up by name.
    const auto index = [&liste](const char* name) { return liste.fieldByName(QLatin1String(name)).index(); };
    liste.OnCalcFields = [status = index("Status"), art = index("ZahlungsArt"), statusText = index("StatusText"),
                          zahlungWie = index("ZahlungWie")](Dataset& d) {
        d.field(statusText).setValue(StatusText(d.field(status).asInteger()));
        d.field(zahlungWie).setValue(ZahlungWie(d.field(art).asInteger()));
    };
    liste.setUpdateMode(UpdateMode::None);
    liste.createDataSet();
}

void LoadRechnungen(DbConnection& db, const RechnungsAuswahl& auswahl, Dataset& liste)
{
    // The dataset's own loading into the list's columns: one block per row, no posts.
    liste.close();
    liste.setConnection(&db);
    liste.setCommandText(GespeicherteRechnungenSql(auswahl));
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
        if (MandatGueltig(vertrag.lastschriftErteilt, vertrag.lastschriftVon, vertrag.lastschriftBis, abrechnungsDatum))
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

// Where the values of a due row come from in the contracts read and where they go in the list,
// by their places: the run reads each value once.
struct FaelligeSpalten {
    explicit FaelligeSpalten(const SqlRows& faellige)
    {
        const auto quelle = [&faellige](const char* name) {
            const int c = faellige.columnIndex(QLatin1String(name));
            if (c < 0)
                throw DataError(QStringLiteral("Spalte %1 fehlt").arg(QLatin1String(name)));
            return c;
        };
        vertrag = quelle("Vertrag_ID");
        standort = quelle("Standort_ID");
        for (const char* name : kVertragsSpalten)
            kopien.emplace_back(listenSpalte(name), quelle(name));
        gueltigAb = quelle("GueltigAb");
        gueltigBis = quelle("GueltigBis");
        letztesEnde = quelle("EndOfLastIntervall");
        intervall = quelle("ZahlungsIntervall");
        zahlungsArt = quelle("ZahlungsArt");
        bkKunde = quelle("BKID_Kunde");
        bkDienstleister = quelle("BKID_Dienstleister");
        erteilt = quelle("LastschriftErteilt");
        mandatVon = quelle("LastschriftVon");
        mandatBis = quelle("LastschriftBis");
    }

    // The list's columns copied from the contract unchanged: (list, contract).
    std::vector<std::pair<int, int>> kopien;
    // The list's columns computed for the row.
    const int fsel = listenSpalte("FSEL");
    const int art = listenSpalte("ZahlungsArt");
    const int beginn = listenSpalte("IntervallBeginn");
    const int ende = listenSpalte("IntervallEnde");
    const int betrag = listenSpalte("ZahlungsBetrag");
    const int status = listenSpalte("Status");
    // The contract's columns.
    int vertrag = 0;
    int standort = 0;
    int gueltigAb = 0;
    int gueltigBis = 0;
    int letztesEnde = 0;
    int intervall = 0;
    int zahlungsArt = 0;
    int bkKunde = 0;
    int bkDienstleister = 0;
    int erteilt = 0;
    int mandatVon = 0;
    int mandatBis = 0;
};

// The list row of a due contract: the next period up to the billing date with its exact sum;
// none when the contract ended before the period or the period costs nothing.
std::optional<QVariantList> FaelligeZeile(const QVariantList& vertrag, const FaelligeSpalten& spalten,
                                          const QHash<QString, QList<KostenZeile>>& kosten, const QDate& datum)
{
    const QDate gueltigAb = vertrag.value(spalten.gueltigAb).toDate();
    const QDate gueltigBis = vertrag.value(spalten.gueltigBis).toDate();
    const QDate letztesEnde = vertrag.value(spalten.letztesEnde).toDate();
    QDate von = letztesEnde.isValid() ? letztesEnde.addDays(1) : gueltigAb;
    if (von < gueltigAb)
        von = gueltigAb;
    if (gueltigBis.isValid() && gueltigBis < von)
        return std::nullopt;
    const int intervall = vertrag.value(spalten.intervall).toInt();
    QDate bis = RechnungsBis(intervall, gueltigAb, von, datum);
    const QString vertragId = vertrag.value(spalten.vertrag).toString();
    const int standort = vertrag.value(spalten.standort).toInt();
    // The exact sum of the period, rounded once: list, sum, file and booking agree.
    const Money betrag =
        CalcVertragsKosten(kosten.value(VertragsSchluessel(vertragId, standort)), von, bis, gueltigAb, gueltigBis)
            .rounded(Rounding::HalfEven);
    if (betrag.cents() <= 0)
        return std::nullopt;
    VertragZahlung zahlung;
    zahlung.zahlungsArt = vertrag.value(spalten.zahlungsArt).toInt();
    // The statement trims both accounts.
    zahlung.bkKunde = vertrag.value(spalten.bkKunde).toString();
    zahlung.bkDienstleister = vertrag.value(spalten.bkDienstleister).toString();
    zahlung.lastschriftErteilt = vertrag.value(spalten.erteilt).toInt() == 1;
    zahlung.lastschriftVon = vertrag.value(spalten.mandatVon).toDate();
    zahlung.lastschriftBis = vertrag.value(spalten.mandatBis).toDate();
    const FaelligeZahlung art = FaelligeZahlungsArt(zahlung, datum);

    QVariantList zeile(kListenSpaltenAnzahl);
    for (const auto& [nach, aus] : spalten.kopien)
        zeile[nach] = vertrag.value(aus);
    zeile[spalten.fsel] = art.fsel;
    zeile[spalten.art] = art.zahlungsArt;
    zeile[spalten.beginn] = von;
    zeile[spalten.ende] = bis;
    zeile[spalten.betrag] = MoneyValue(betrag);
    zeile[spalten.status] = int(rsFaellig);
    return zeile;
}

} // namespace

int LoadFaelligeVertraege(DbConnection& db, const RechnungsAuswahl& auswahl, Dataset& liste,
                          const InvoiceRunProgress& progress)
{
    // The contracts as plain rows (the run reads each value once); their keys as a dataset for the
    // packages of the cost statement.
    const SqlRows faellige = db.select(FaelligeVertraegeSql(auswahl));
    const int anzahl = static_cast<int>(faellige.rows.size());
    if (anzahl == 0)
        return 0;
    const FaelligeSpalten spalten(faellige);
    Dataset schluessel;
    schluessel.addField(QStringLiteral("Vertrag_ID"), FieldType::String, 10);
    schluessel.addField(QStringLiteral("Standort_ID"), FieldType::Integer);
    schluessel.createDataSet();
    std::vector<QVariantList> schluesselZeilen;
    schluesselZeilen.reserve(faellige.rows.size());
    for (const QVariantList& row : faellige.rows)
        schluesselZeilen.push_back({row.value(spalten.vertrag), row.value(spalten.standort)});
    schluessel.appendReadRows(schluesselZeilen);
    const QDate datum = auswahl.abrechnungsDatum;
    if (progress)
        progress(anzahl, 0, QStringLiteral("Daten werden verarbeitet..."));
    // The progress window closes however the run ends.
    ScopeGuard close([&progress, anzahl] {
        if (progress)
            progress(anzahl, anzahl, {});
    });
    const QHash<QString, QList<KostenZeile>> kosten = LadeKosten(db, schluessel, datum);

    std::vector<QVariantList> zeilen;
    zeilen.reserve(static_cast<size_t>(anzahl));
    int i = 0;
    // The bar moves ten times a second: each step draws the progress window anew.
    QElapsedTimer seitSchritt;
    seitSchritt.start();
    for (const QVariantList& vertrag : faellige.rows) {
        if (progress && seitSchritt.elapsed() >= 100) {
            progress(anzahl, i, QStringLiteral("%1 Datensätze von %2 Datensätzen bearbeitet...").arg(i).arg(anzahl));
            seitSchritt.restart();
        }
        ++i;
        if (std::optional<QVariantList> zeile = FaelligeZeile(vertrag, spalten, kosten, datum))
            zeilen.push_back(std::move(*zeile));
    }
    // Added in one piece, as if read with the stored invoices.
    liste.appendReadRows(zeilen);
    return static_cast<int>(zeilen.size());
}
