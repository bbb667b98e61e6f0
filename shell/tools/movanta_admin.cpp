// Set-up helper for scripts: writes a connection profile and hashes passwords, so secrets
// travel on standard input and never on a command line.
//
//   movanta-admin write-profile NAME HOST PORT DATABASE USER [--default]   (password on stdin)
//   movanta-admin hash-password                                            (password on stdin)
//   movanta-admin write-setting SUBKEY NAME VALUE                          (workstation setting)

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

#include "data/core/registry.h"
#include "data/session/connection_profiles.h"
#include "data/session/password_hash.h"

namespace {
QString readSecret()
{
    QTextStream in(stdin);
    return in.readLine();
}

int usage()
{
    std::fprintf(stderr, "Aufruf: movanta-admin write-profile NAME HOST PORT DATENBANK BENUTZER [--default]\n"
                         "        movanta-admin hash-password\n"
                         "        movanta-admin write-setting SCHLUESSEL NAME WERT\n"
                         "Das Passwort wird jeweils von der Standardeingabe gelesen.\n");
    return 2;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 2 && args[1] == QLatin1String("hash-password")) {
        std::printf("%s\n", HashPassword(readSecret()).toUtf8().constData());
        return 0;
    }
    if (args.size() == 5 && args[1] == QLatin1String("write-setting"))
        return WriteRegKey(args[2], args[3], args[4]) ? 0 : 1;
    if (args.size() >= 7 && args[1] == QLatin1String("write-profile")) {
        const bool isDefault = args.contains(QStringLiteral("--default"));
        TDBConnectionDataArray profiles;
        ReadConnectionProfiles(profiles);
        std::erase_if(profiles, [&](const auto& p) { return p->ProfileName == args[2]; });
        if (isDefault) {
            for (auto& p : profiles)
                p->IsDefault = false;
        }
        profiles.push_back(std::make_unique<TDBConnectionData>(QStringLiteral("MySQL ODBC 5.1 Driver"), args[2],
                                                               QStringLiteral("Lokale Demo-Datenbank"), args[3],
                                                               args[4], args[5], args[6], readSecret(), isDefault));
        return SaveConnectionProfiles(profiles) ? 0 : 1;
    }
    return usage();
}
