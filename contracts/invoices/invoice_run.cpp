#include "contracts/invoices/invoice_run.h"

#include <QHash>
#include <QStringList>

#include <utility>
#include <vector>

#include "contracts/invoices/invoice_values.h"
#include "contracts/record/contract_costs.h"
#include "contracts/record/contract_values.h"
#include "data/core/db_connection.h"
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
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        KostenZeile zeile;
        zeile.intervall = rows.value(i, QStringLiteral("Kosten_Intervall")).toInt();
        const std::optional<Money> betrag = MoneyFromVariant(rows.value(i, QStringLiteral("Kosten_Betrag")));
        if (!betrag)
            throw DataError(QStringLiteral("Kostenbetrag nicht lesbar: ") +
                            rows.value(i, QStringLiteral("Vertrag_ID")).toString());
        zeile.betrag = *betrag;
        zeile.von = rows.value(i, QStringLiteral("Kosten_Von")).toDate();
        zeile.bis = rows.value(i, QStringLiteral("Kosten_Bis")).toDate();
        kosten[VertragsSchluessel(rows.value(i, QStringLiteral("Vertrag_ID")).toString(),
                                  rows.value(i, QStringLiteral("Standort_ID")).toInt())]
            .append(zeile);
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
    liste.OnCalcFields = [](Dataset& d) {
        d.fieldByName(QStringLiteral("StatusText"))
            .setValue(StatusText(d.fieldByName(QStringLiteral("Status")).asInteger()));
        d.fieldByName(QStringLiteral("ZahlungWie"))
            .setValue(ZahlungWie(d.fieldByName(QStringLiteral("ZahlungsArt")).asInteger()));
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

int LoadFaelligeVertraege(DbConnection& db, const RechnungsAuswahl& auswahl, Dataset& liste,
                          const InvoiceRunProgress& progress)
{
    Dataset faellige;
    faellige.setConnection(&db);
    faellige.setCommandText(FaelligeVertraegeSql(auswahl));
    faellige.open();
    const int anzahl = faellige.recordCount();
    if (anzahl == 0)
        return 0;
    const QDate datum = auswahl.abrechnungsDatum;
    if (progress)
        progress(anzahl, 0, QStringLiteral("Daten werden verarbeitet..."));
    // The progress window closes however the run ends.
    ScopeGuard close([&progress, anzahl] {
        if (progress)
            progress(anzahl, anzahl, {});
    });
    const QHash<QString, QList<KostenZeile>> kosten = LadeKosten(db, faellige, datum);

    liste.disableControls();
    // The list's calculated fields follow every value set; a due row computes them once, with its
    // status, which is set last.
    const Dataset::Hook calc = liste.OnCalcFields;
    liste.OnCalcFields = nullptr;
    ScopeGuard enable([&liste, &calc] {
        liste.OnCalcFields = calc;
        liste.enableControls();
    });
    // Each row copies the same columns: their fields are looked up once.
    std::vector<std::pair<Field*, const Field*>> kopien;
    for (const char* spalte : kVertragsSpalten)
        kopien.emplace_back(&liste.fieldByName(QLatin1String(spalte)), &faellige.fieldByName(QLatin1String(spalte)));
    auto value = [&faellige](const char* name) { return faellige.fieldByName(QLatin1String(name)).value(); };
    int angelegt = 0;
    int i = 0;
    for (faellige.first(); !faellige.eof(); faellige.next(), ++i) {
        if (progress)
            progress(anzahl, i, QStringLiteral("%1 Datensätze von %2 Datensätzen bearbeitet...").arg(i).arg(anzahl));
        const QDate gueltigAb = value("GueltigAb").toDate();
        const QDate gueltigBis = value("GueltigBis").toDate();
        const QDate letztesEnde = value("EndOfLastIntervall").toDate();
        QDate von = letztesEnde.isValid() ? letztesEnde.addDays(1) : gueltigAb;
        if (von < gueltigAb)
            von = gueltigAb;
        if (gueltigBis.isValid() && gueltigBis < von)
            continue;
        const int intervall = value("ZahlungsIntervall").toInt();
        QDate bis = RechnungsBis(intervall, gueltigAb, von, datum);
        const QString vertragId = value("Vertrag_ID").toString();
        const int standort = value("Standort_ID").toInt();
        // The exact sum of the period, rounded once: list, sum, file and booking agree.
        const Money betrag =
            CalcVertragsKosten(kosten.value(VertragsSchluessel(vertragId, standort)), von, bis, gueltigAb, gueltigBis)
                .rounded(Rounding::HalfEven);
        if (betrag.cents() <= 0)
            continue;
        VertragZahlung zahlung;
        zahlung.zahlungsArt = value("ZahlungsArt").toInt();
        zahlung.bkKunde = value("BKID_Kunde").toString();
        zahlung.bkDienstleister = value("BKID_Dienstleister").toString();
        zahlung.lastschriftErteilt = value("LastschriftErteilt").toInt() == 1;
        zahlung.lastschriftVon = value("LastschriftVon").toDate();
        zahlung.lastschriftBis = value("LastschriftBis").toDate();
        const FaelligeZahlung art = FaelligeZahlungsArt(zahlung, datum);

        liste.append();
        for (const auto& [ziel, quelle] : kopien)
            ziel->setValue(quelle->value());
        liste.fieldByName(QStringLiteral("BKID_Kunde")).setValue(zahlung.bkKunde.trimmed());
        liste.fieldByName(QStringLiteral("BKID_Dienstleister")).setValue(zahlung.bkDienstleister.trimmed());
        liste.fieldByName(QStringLiteral("FSEL")).setValue(art.fsel);
        liste.fieldByName(QStringLiteral("ZahlungsArt")).setValue(art.zahlungsArt);
        liste.fieldByName(QStringLiteral("IntervallBeginn")).setValue(von);
        liste.fieldByName(QStringLiteral("IntervallEnde")).setValue(bis);
        liste.fieldByName(QStringLiteral("ZahlungsBetrag")).setMoney(betrag);
        liste.OnCalcFields = calc;
        liste.fieldByName(QStringLiteral("Status")).setValue(int(rsFaellig));
        liste.OnCalcFields = nullptr;
        liste.post();
        ++angelegt;
    }
    liste.mergeChangeLog();
    return angelegt;
}
