// The upload of a data-centre run: 500 attendance confirmations of 200 KB to an OpenSSH server on
// loopback (the tests' server, tests/billing/sftp_test_server.h; sshd needs root), with the
// connection test and the run folder, all over the run's one shared connection. Goal: at most
// 20 s. Floor: copying the same files on the disk.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>

#include "billing/centres/sftp_trans.h"
#include "billing/sftp_test_server.h"
#include "support/bench_main.h"

namespace {
// Measures one upload session from the connection to the last file. Setup starts the server and
// then writes the files into a temporary folder; globals hold both, so that setup, benchmark and
// teardown can share them. The timed part makes a new TSFTPTrans, tests the connection, creates
// the customer's folder and uploads, after which the floor copies the same files locally.
constexpr int Confirmations = 500;
constexpr int ConfirmationBytes = 200 * 1024;
const QString Customer = QStringLiteral("K-4711");

std::unique_ptr<SftpTestServer> g_server;
std::unique_ptr<QTemporaryDir> g_local;

QString RunFolder()
{
    return g_local->filePath(QStringLiteral("2024-03-05_14-07-09"));
}

void MakeRun()
{
    QDir().mkpath(RunFolder());
    QByteArray content(ConfirmationBytes, '\0');
    for (int i = 0; i < Confirmations; ++i) {
        // Only one byte in 64 is set anew per file, enough to tell neighbours apart: file 1 has 31
        // at offset 0 and 95 at offset 64.
        for (int b = 0; b < content.size(); b += 64)
            content[b] = char((i * 31 + b) & 0xff);
        QFile file(QDir(RunFolder()).filePath(QStringLiteral("ZRW_%1.PDF").arg(i, 10, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            throw std::runtime_error("Die Bestätigungen lassen sich nicht schreiben");
    }
}

void BM_UploadRun(benchmark::State& state)
{
    const SftpCentreSettings s = g_server->settings();
    Floor floor(state);
    for (auto _ : state) {
        state.PauseTiming();
        // Removed directly on the server's disk and outside the timing, so that CreateRemoteFolder
        // has the folder to create again.
        QDir(g_server->uploadFolder() + QLatin1Char('/') + Customer).removeRecursively();
        state.ResumeTiming();
        TSFTPTrans sftp(s.Host, s.UserName, s.Password, s.Port, s.HostKey);
        sftp.RemoteFolder = Customer;
        sftp.LocalFolder = RunFolder();
        // The steps build on each other; the first that fails keeps the later ones from running.
        if (!sftp.TestConnection() || !sftp.CreateRemoteFolder() || !sftp.UploadFolder()) {
            state.SkipWithError("Upload fehlgeschlagen");
            break;
        }
        const QString copy = g_local->filePath(QStringLiteral("copy"));
        // QFile::copy does not overwrite an existing file, so the second lambda clears the target
        // folder.
        floor.measure(
            [&] {
                QDir().mkpath(copy);
                for (const QString& name : QDir(RunFolder()).entryList(QDir::Files))
                    QFile::copy(QDir(RunFolder()).filePath(name), QDir(copy).filePath(name));
            },
            [&] { QDir(copy).removeRecursively(); });
    }
    state.counters["files"] = Confirmations;
}
BENCHMARK(BM_UploadRun)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(
        argc, argv,
        [] {
            g_server = std::make_unique<SftpTestServer>();
            if (!g_server->problem().isEmpty())
                throw std::runtime_error(g_server->problem().toStdString());
            g_local = std::make_unique<QTemporaryDir>();
            MakeRun();
        },
        [] {
            // Deletes the local files with their folder. Both globals are emptied here, while main
            // is still running, and not left to static destruction.
            g_local.reset();
            g_server.reset();
        });
}
