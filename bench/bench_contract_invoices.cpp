// Contract invoices of the large provider (support/large_provider.h: 15,000 contracts paying
// monthly by direct debit, their invoices of up to three years): the refresh computing a month's
// due invoices of all contracts, the invoices screen opening on the open and due invoices, a SEPA
// file of 10,000 debits, and the export of 5,000 debits with their status writes. The floors are the statements
// run alone (support/plain_query.h) and, for the file, the same elements written by a bare XML
// writer. Needs the server of scripts/db-server (see docs/performance.md).
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "contracts/invoices/debit_export.h"
#include "contracts/invoices/invoice_run.h"
#include "contracts/invoices/invoices_frame.h"
#include "contracts/record/invoice_values.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "data/domain/iban.h"
#include "data/domain/sepa_writer.h"
#include "shell/window/main_window_services.h"
#include "support/bench_database.h"
#include "support/bench_main.h"
#include "support/large_provider.h"
#include "support/plain_query.h"
#include "support/preset_dialogs.h"
#include "support/shell/test_main_window.h"
#include "support/test_database.h"

namespace {

// Every contract of the large provider but the 600 ended ones is due for June 2025.
constexpr int Running = 14400;
// Billed monthly to the end of May 2025; June is due.
const QDate BillingDay = LargeProvider::Day();

DbConnection* g_db = nullptr;

RechnungsAuswahl Auswahl()
{
    RechnungsAuswahl auswahl;
    auswahl.dienstleisterId = QStringLiteral("DL00000001");
    auswahl.bk1 = QStringLiteral("BK09000001");
    auswahl.abrechnungsDatum = BillingDay;
    return auswahl;
}

void BM_DueInvoicesRefresh(benchmark::State& state)
{
    StatementFloor floor(state);
    for (auto _ : state) {
        Dataset liste;
        DefineRechnungsListe(liste);
        int due = 0;
        floor.run([&] { due = LoadFaelligeVertraege(*g_db, Auswahl(), liste); });
        state.counters["statements"] = floor.statements();
        state.counters["due"] = due;
        state.counters["rows"] = liste.recordCount();
        if (due != Running)
            state.SkipWithError("not every contract is due");
    }
}
BENCHMARK(BM_DueInvoicesRefresh)->Unit(benchmark::kMillisecond)->Iterations(3);

// The invoices screen with the provider and its account chosen refreshes: the open stored
// invoices (the requested or reminded last invoice of every tenth contract, among years of paid
// ones) and the month's due invoices of 15,000 contracts, as the user sees them first.
void BM_InvoicesScreenRefresh(benchmark::State& state)
{
    TFRAME_VERTRAEGE_RECHNUNGEN frame;
    frame.AfterConstruction();
    frame.SetAbrechnungsDatum(BillingDay);
    frame.SelectDienstleister(QStringLiteral("DL00000001"));
    frame.CheckBox(QStringLiteral("CheckBox_Konto1"))->setChecked(true);
    StatementFloor floor(state);
    for (auto _ : state) {
        floor.run([&frame] { frame.RefreshVertraegeRechnungen(); });
        state.counters["statements"] = floor.statements();
        state.counters["rows"] = frame.ADOQuery_Vertraege_Rechnungen().recordCount();
    }
}
BENCHMARK(BM_InvoicesScreenRefresh)->Unit(benchmark::kMillisecond)->Iterations(3);

// The stored invoices of the provider (about 265,000 rows) as the list reads them with "bezahlt".
void BM_StoredInvoicesList(benchmark::State& state)
{
    StatementFloor floor(state);
    for (auto _ : state) {
        Dataset liste;
        DefineRechnungsListe(liste);
        floor.run([&liste] { LoadRechnungen(*g_db, Auswahl(), liste); });
        state.counters["statements"] = floor.statements();
        state.counters["rows"] = liste.recordCount();
    }
}
BENCHMARK(BM_StoredInvoicesList)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bare work of a message of 10,000 debits: the same elements and texts through the XML writer
// and saved, without the checks and the formatting of the values.
void BareSepaFile(const QString& path)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.008.001.02"));
    xml.writeStartElement(QStringLiteral("Document"));
    xml.writeStartElement(QStringLiteral("CstmrDrctDbtInitn"));
    for (int i = 1; i <= 10000; ++i) {
        xml.writeStartElement(QStringLiteral("DrctDbtTxInf"));
        xml.writeStartElement(QStringLiteral("PmtId"));
        xml.writeTextElement(QStringLiteral("EndToEndId"), BenchId("VG", i));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("InstdAmt"));
        xml.writeAttribute(QStringLiteral("Ccy"), QStringLiteral("EUR"));
        xml.writeCharacters(QStringLiteral("44.89"));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("DrctDbtTx"));
        xml.writeStartElement(QStringLiteral("MndtRltdInf"));
        xml.writeTextElement(QStringLiteral("MndtId"), BenchId("KN", i) + QStringLiteral("001"));
        xml.writeTextElement(QStringLiteral("DtOfSgntr"), QStringLiteral("2022-06-01"));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("DbtrAgt"));
        xml.writeStartElement(QStringLiteral("FinInstnId"));
        xml.writeStartElement(QStringLiteral("Othr"));
        xml.writeTextElement(QStringLiteral("Id"), QStringLiteral("NOTPROVIDED"));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("Dbtr"));
        xml.writeTextElement(QStringLiteral("Nm"), QStringLiteral("Vorname%1 Nachname").arg(i));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("DbtrAcct"));
        xml.writeStartElement(QStringLiteral("Id"));
        xml.writeTextElement(QStringLiteral("IBAN"),
                             QStringLiteral("DE0050010517%1").arg(600000000 + i, 10, 10, QChar(u'0')));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("RmtInf"));
        xml.writeTextElement(
            QStringLiteral("Ustrd"),
            QStringLiteral("VERTRAG 01%1, KOSTEN VON 01.06.25 BIS 30.06.25").arg(i, 8, 10, QChar(u'0')));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    (void)file.commit();
}

void BM_SepaFile10000(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lastschrift.xml"));
    Floor floor(state);
    for (auto _ : state) {
        TZorvDevSepaWriter writer;
        writer.onGetTransferHeaderData = [](TZorvDevSepaTransferHeader& header) {
            header.MessageID = QStringLiteral("Movanta2025-06-10-09:30:00:1");
            header.CreateDateTime = QDateTime(BillingDay, QTime(9, 30));
            header.Zahlungsempfaenger = QStringLiteral("Fitness Sued GmbH");
        };
        writer.onGetPaymentHeaderData = [](TZorvDevSepaPaymentHeader& header) {
            header.PmtInfId = QStringLiteral("Movanta-20250610093000");
            header.ReqdColltnDt = BillingDay.addDays(4);
            header.Cdtr = QStringLiteral("Fitness Sued GmbH");
            header.CdtrAcct = QStringLiteral("DE89370400440532013000");
            header.PrvtId = QStringLiteral("DE98ZZZ09999999999");
            header.CoreMode = QStringLiteral("CORE");
        };
        for (int i = 1; i <= 10000; ++i) {
            TZorvDevSepaDatensatz& record = writer.AddDatensatz();
            record.EndToEndId = BenchId("VG", i);
            record.Betrag = Money::fromCents(4489);
            record.MndtId = BenchId("KN", i) + QStringLiteral("001");
            record.DtOfSgntr = QDate(2022, 6, 1);
            record.DbtrNm = QStringLiteral("Vorname%1 Nachname").arg(i);
            record.DbtrIBAN = MakeIban(QStringLiteral("50010517"), QString::number(600000000 + i));
            record.Ustrd =
                SepaText(QStringLiteral("VERTRAG 01%1, KOSTEN VON 01.06.25 BIS 30.06.25").arg(i, 8, 10, QChar(u'0')));
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(writer.BuildDocument()) <= 0 || !file.commit())
            state.SkipWithError("the file was not written");
        state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
        floor.measure([&folder] { BareSepaFile(folder.filePath(QStringLiteral("bare.xml"))); });
    }
}
BENCHMARK(BM_SepaFile10000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Export5000Debits(benchmark::State& state)
{
    QTemporaryDir folder;
    int zaehler = 0;
    StatementFloor floor(state);
    const auto takeBack = [] {
        g_db->execute(QStringLiteral("DELETE FROM tab_vertraege_rechnungen WHERE IntervallEnde > '2025-05-31'"));
    };
    for (auto _ : state) {
        state.PauseTiming();
        Dataset liste;
        DefineRechnungsListe(liste);
        LoadFaelligeVertraege(*g_db, Auswahl(), liste);
        int selected = 0;
        for (liste.first(); !liste.eof() && selected < 5000; liste.next()) {
            liste.edit();
            liste.fieldByName(QStringLiteral("FSEL")).setValue(int(fsAusgewaehlt));
            liste.post();
            ++selected;
        }
        VertragLastschriftExport run(*g_db, liste, BillingDay);
        run.serverNow = [] { return QDateTime(BillingDay, QTime(9, 30)); };
        ++zaehler;
        const qint64 before = DbConnection::statementCount();
        state.ResumeTiming();
        {
            const PlainStatements::Recording recording = floor.record();
            run.ExportSEPA(folder.filePath(QStringLiteral("lastschrift%1.xml").arg(zaehler)));
        }
        state.PauseTiming();
        state.counters["statements_per_debit"] =
            static_cast<double>(DbConnection::statementCount() - before) / static_cast<double>(run.bezahlt());
        state.counters["debits"] = run.bezahlt();
        takeBack();
        state.ResumeTiming();
        floor.measure(takeBack);
    }
}
BENCHMARK(BM_Export5000Debits)->Unit(benchmark::kMillisecond)->Iterations(3);

// The debit numbers the exports draw: the program never gives a number back, so the series is put
// back as the provider had it.
const QStringList kDebitNumbers{QStringLiteral("LASTSCHRIFT_NR")};

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<TestMainWindow> window;
    std::unique_ptr<PresetDialogs> dialogs;
    LargeProvider::FoundGlobalValues debitNumbers;
    return RunBenchmarks(
        argc, argv,
        [&window, &dialogs, &debitNumbers] {
            const QString database = LargeProvider::Ensure();
            // An administrator's workstation: the screen sees every location.
            window = std::make_unique<TestMainWindow>(1, QStringLiteral("admin"));
            window->user.IstAdmin = true;
            window->connectTo(database);
            SetMainWindow(window.get());
            dialogs = std::make_unique<PresetDialogs>();
            g_db = &window->dm->connection();
            debitNumbers = LargeProvider::FoundGlobalValues(*g_db, kDebitNumbers);
        },
        [&window, &dialogs, &debitNumbers] {
            if (g_db)
                debitNumbers.putBack(*g_db);
            SetMainWindow(nullptr);
            g_db = nullptr;
            dialogs.reset();
            window.reset();
        });
}
