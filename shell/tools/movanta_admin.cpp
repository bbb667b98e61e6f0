// Set-up helper for scripts and administrators: writes a connection profile, hashes passwords and
// sets up a new database. Secrets travel on standard input and never on a command line.
//
//   movanta-admin write-profile NAME HOST PORT DATABASE USER [--default]   (password on stdin)
//   movanta-admin hash-password                                            (password on stdin)
//   movanta-admin write-setting SUBKEY NAME VALUE                          (workstation setting)
//   movanta-admin write-sftp-centre CENTRE HOST PORT HOSTKEY ACCOUNT       (password on stdin)
//   movanta-admin write-srzh HOST PORT DATABASE [--cert FILE] [--ca FILE]  (client key on stdin)
//   movanta-admin write-centre-contact CENTRE PHONE WEBSITE EMAIL
//   movanta-admin first-setup CONNECTION LOCATION ADMINISTRATOR            (see usage())
//   movanta-admin upgrade CONNECTION [--steps DIR]                         (see usage())
//   movanta-admin check CONNECTION [--repair]                              (see usage())

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <initializer_list>
#include <termios.h>
#include <unistd.h>

#include "billing/centres/centre_settings.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/registry.h"
#include "data/domain/kept_state.h"
#include "data/session/connection_profiles.h"
#include "data/session/first_setup.h"
#include "data/session/password_hash.h"
#include "data/session/schema_version.h"

namespace {
// One line of standard input; on a terminal the prompt goes to stderr and nothing is echoed.
QString readSecret(const char* prompt = nullptr)
{
    // The old settings must have been read before anything is changed, since they are what gets
    // restored. With a pipe or a file, terminal is false and the line is read without prompt or
    // switching.
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::fprintf(stderr, "%s: ", prompt ? prompt : "Passwort");
        termios silent = saved;
        // Just the echo is cleared, in a copy; line editing such as backspace goes on working
        // while the secret is typed.
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also drops input typed but not yet read, so keys pressed before the prompt do
        // not end up in the secret.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    // One stream for every read: a second one would miss what the first one buffered.
    static QTextStream in(stdin);
    // The line comes without its line end but is otherwise unchanged, blanks included; a caller
    // that wants it trimmed does so itself. At end of input it is a null string, which callers see
    // as empty.
    const QString line = in.readLine();
    if (terminal) {
        // Without this the shell would stay without echo after the program ends. The line break
        // printed next stands in for the user's Enter, which was not echoed.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fprintf(stderr, "\n");
    }
    return line;
}

int fail(const QString& message)
{
    // The message is passed as an argument and not as the format, so a percent sign in a name or a
    // database error is printed as it is.
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 1;
}

// Returns 2, so a caller can end with "return usage()" and a script can tell a wrong call from a
// failed command, for which fail() returns 1.
int usage()
{
    std::fprintf(stderr, "Aufruf: movanta-admin write-profile NAME HOST PORT DATENBANK BENUTZER [--default]\n"
                         "        movanta-admin hash-password\n"
                         "        movanta-admin write-setting SCHLUESSEL NAME WERT\n"
                         "        movanta-admin write-sftp-centre AS-Bremen|AS-Berlin|ARNI HOST PORT HOSTKEY KONTO\n"
                         "        movanta-admin write-srzh HOST PORT DATENBANK [--cert DATEI] [--ca DATEI]\n"
                         "        movanta-admin write-centre-contact SRZH|AS-Bremen|ARNI TELEFON WEBSEITE EMAIL\n"
                         "        movanta-admin first-setup (--profile PROFIL | --host HOST [--port PORT]\n"
                         "                                   [--socket DATEI] --database DATENBANK --user BENUTZER)\n"
                         "                                  --standort KURZNAME [--bezeichnung TEXT]\n"
                         "                                  --admin BENUTZERNAME [--vorname TEXT] [--nachname TEXT]\n"
                         "        movanta-admin upgrade (--profile PROFIL | --host HOST [--port PORT]\n"
                         "                               [--socket DATEI] --database DATENBANK --user BENUTZER)\n"
                         "                              [--steps VERZEICHNIS]\n"
                         "        movanta-admin check (--profile PROFIL | --host HOST ...) [--repair]\n"
                         "Das Passwort (bei write-srzh der Client-Schlüssel als Base64-DER) wird jeweils von der\n"
                         "Standardeingabe gelesen. first-setup legt in einer neuen\n"
                         "Datenbank den ersten Standort und seinen Administrator an und liest ohne --profile zuerst\n"
                         "das Datenbankpasswort, dann das Passwort des Administrators. upgrade bringt eine\n"
                         "bestehende Datenbank auf die Version dieses Programms (mit den eingebauten Schritten\n"
                         "oder denen aus --steps); der Benutzer muss Tabellen anlegen und ändern dürfen. check\n"
                         "vergleicht die gespeicherten Summen (Besuche, Abrechnungsstand, Monatszählungen) mit\n"
                         "ihren Zeilen und nennt jede Abweichung; --repair berechnet sie neu. check endet mit 0,\n"
                         "wenn alles übereinstimmt (oder neu berechnet ist), mit 1 bei Abweichungen, mit 3, wenn\n"
                         "nicht geprüft werden konnte (Verbindung, andere Schemaversion: erst upgrade).\n");
    return 2;
}

// The connection options every database command takes, and the command's own; false: a wrong call.
bool parseOptions(QCommandLineParser& options, const QStringList& args, std::initializer_list<const char*> own)
{
    // The value name "wert" makes each of these options take a value. A plain switch such as
    // --repair must therefore be added by the command itself before it calls this function, and
    // not through own.
    for (const char* name : {"profile", "host", "port", "socket", "database", "user"})
        options.addOption(QCommandLineOption(QLatin1String(name), QString(), QStringLiteral("wert")));
    for (const char* name : own)
        options.addOption(QCommandLineOption(QLatin1String(name), QString(), QStringLiteral("wert")));
    // parse() reports an unknown option or a missing value by returning false, where process()
    // would end the program with its own message. A leftover word, as in "upgrade mydb", is
    // refused too.
    return options.parse(args) && options.positionalArguments().isEmpty();
}

// The connection of a stored profile or of the options; the database password comes from stdin.
bool connectionOf(const QCommandLineParser& options, ConnectionParams& params, QString& error)
{
    // A named profile takes precedence: --host, --port and the others are then ignored and no
    // database password is read. The next line on standard input is therefore already the
    // command's own, such as the administrator's password in first-setup.
    if (options.isSet(QStringLiteral("profile"))) {
        const QString name = options.value(QStringLiteral("profile"));
        TDBConnectionDataArray profiles;
        ReadConnectionProfiles(profiles);
        for (const auto& profile : profiles) {
            if (profile->ProfileName != name)
                continue;
            // An unreadable profile ends the search with its own message, so the user does not get
            // told that the profile is missing.
            if (profile->Unreadable) {
                error = QStringLiteral("Das Profil \"%1\" ist nicht lesbar.").arg(name);
                return false;
            }
            // The parameters come by way of the program's active connection, so
            // BuildDBConnection() has to run before they are read back in the next line.
            BuildDBConnection(profile.get());
            params = ConnectionParamsOf(ActiveConnection());
            return true;
        }
        error = QStringLiteral("Es gibt kein Profil \"%1\".").arg(name);
        return false;
    }
    // Tested by value and not by isSet(), so "--host=" with nothing after it is refused like a
    // missing option. --port and --socket may be left out.
    for (const char* required : {"host", "database", "user"}) {
        if (options.value(QLatin1String(required)).isEmpty()) {
            error = QStringLiteral("--%1 fehlt.").arg(QLatin1String(required));
            return false;
        }
    }
    params.host = options.value(QStringLiteral("host"));
    bool ok = true;
    // Without --port the usual MySQL port 3306 applies and ok stays true. "33x6" makes toInt()
    // clear ok, while "70000" converts and is caught by the range test below.
    params.port = options.isSet(QStringLiteral("port")) ? options.value(QStringLiteral("port")).toInt(&ok) : 3306;
    if (!ok || params.port <= 0 || params.port > 65535) {
        error = QStringLiteral("Ungültiger Port.");
        return false;
    }
    params.unixSocket = options.value(QStringLiteral("socket"));
    params.database = options.value(QStringLiteral("database"));
    params.user = options.value(QStringLiteral("user"));
    // Read last, so a call with a missing option or a bad port fails before it asks for a
    // password.
    params.password = readSecret("Datenbankpasswort");
    return true;
}

// Standard input is read in a fixed order: the database password first, unless a profile supplies
// it, then the administrator's password. A script has to send its lines in that order.
int firstSetup(const QStringList& args)
{
    QCommandLineParser options;
    if (!parseOptions(options, args, {"standort", "bezeichnung", "admin", "vorname", "nachname"}))
        return usage();

    ConnectionParams params;
    QString error;
    if (!connectionOf(options, params, error))
        return fail(error);
    FirstSetupData data;
    data.StandortKurz = options.value(QStringLiteral("standort"));
    data.StandortBezeichnung = options.value(QStringLiteral("bezeichnung"));
    data.Benutzername = options.value(QStringLiteral("admin"));
    data.Vorname = options.value(QStringLiteral("vorname"));
    data.Nachname = options.value(QStringLiteral("nachname"));
    data.Passwort = readSecret("Passwort des Administrators");
    // The repetition is asked for on a terminal, where a typing error would go unseen. The &&
    // keeps a script from having to send the password twice: with a pipe, readSecret() is not
    // called again.
    if (isatty(STDIN_FILENO) && readSecret("Passwort wiederholen") != data.Passwort)
        return fail(QStringLiteral("Die Passwörter stimmen nicht überein."));
    // Checked before the connection is opened, so faulty data ends the command with the database
    // untouched.
    const QString fault = CheckFirstSetupData(data);
    if (!fault.isEmpty())
        return fail(fault);

    try {
        DbConnection connection(QStringLiteral("first-setup"));
        connection.open(params);
        RunFirstSetup(connection, data);
    } catch (const DataError& e) {
        return fail(e.message());
    }
    std::printf("Standort \"%s\" und Administrator \"%s\" angelegt.\n",
                data.StandortKurz.trimmed().toLocal8Bit().constData(),
                data.Benutzername.trimmed().toLocal8Bit().constData());
    // A new group sees everything, the customers' bank data too, until it is denied it.
    std::fputs("Eine Benutzergruppe hat jedes Recht, das ihr nicht verweigert wird. Verweigern Sie einer neuen\n"
               "Gruppe (etwa dem Empfang) die Abrechnung und die Bankdaten der Kunden: im Programm als\n"
               "Administrator Hauptmenü (F10) > Ansicht > \"Menüpunkt Rechteverwaltung\", dann im Navigationsbaum\n"
               "mit der rechten Maustaste \"Dialog Rechteverwaltung laden\", die Gruppe wählen und bei\n"
               "\"Rechnungen\", \"Automatische Bereitstellung von Verordnungen\", \"Abrechnung von Verordnungen\"\n"
               "und \"Bisherige Abrechnungen\" \"Visible\" abwählen (README, \"Rights of user groups\").\n",
               stdout);
    return 0;
}

// A port of 1 to 65535; 0 for anything else.
int portOf(const QString& text)
{
    // 0 can stand for a fault because it is not an accepted port itself: "22" gives 22, while
    // "22a", "-1" and "70000" all give 0.
    bool ok = false;
    const int port = text.toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : 0;
}

// The arguments still hold the program and command names, so the five values sit at 2 to 6 and the
// full count is 7. The centre name is checked in the same condition, so an unknown one shows the
// usage.
int writeSftpCentre(const QStringList& args)
{
    SftpCentre centre{};
    if (args.size() != 7 || !SftpCentreOfName(args[2], centre))
        return usage();
    const int port = portOf(args[4]);
    if (port == 0)
        return fail(QStringLiteral("Ungültiger Port."));
    // The password is asked for only after the centre name and the port have passed.
    const SftpCentreSettings settings{args[3], port, args[5], args[6], readSecret("Passwort des Kontos")};
    return WriteSftpCentreSettings(centre, settings) ? 0 : 1;
}

// main() has already taken the command name out. The parser skips the program name, which leaves
// host, port and database as the three positional arguments, wherever --cert and --ca stand
// between them.
int writeSrzh(const QStringList& args)
{
    QCommandLineParser options;
    options.addOption(QCommandLineOption(QStringLiteral("cert"), QString(), QStringLiteral("datei")));
    options.addOption(QCommandLineOption(QStringLiteral("ca"), QString(), QStringLiteral("datei")));
    if (!options.parse(args) || options.positionalArguments().size() != 3)
        return usage();
    const QStringList values = options.positionalArguments();
    const int port = portOf(values[1]);
    if (port == 0)
        return fail(QStringLiteral("Ungültiger Port."));
    // The key is trimmed here because readSecret() leaves blanks in place. The two file options
    // are empty strings when they were not given.
    const SrzhConnectionSettings settings{values[0],
                                          port,
                                          values[2],
                                          readSecret("Client-Schlüssel (Base64)").trimmed(),
                                          options.value(QStringLiteral("cert")),
                                          options.value(QStringLiteral("ca"))};
    // With this flag a single invalid character makes the whole result empty, so one test catches
    // both a broken text and an empty input. It looks at the encoding alone, not at whether the
    // bytes form a key, and it comes before the write, so a refused key does not replace stored
    // settings.
    if (QByteArray::fromBase64(settings.ClientKey.toLatin1(), QByteArray::AbortOnBase64DecodingErrors).isEmpty())
        return fail(QStringLiteral("Der Client-Schlüssel ist kein Base64-Text."));
    return WriteSrzhConnectionSettings(settings) ? 0 : 1;
}

// Six arguments are the program, the command and four values. Nothing here is secret, so standard
// input is not read.
int writeCentreContact(const QStringList& args)
{
    CentreKind kind{};
    if (args.size() != 6 || !CentreKindOfName(args[2], kind))
        return usage();
    return WriteCentreContactSettings(kind, {args[3], args[4], args[5]}) ? 0 : 1;
}

int upgrade(const QStringList& args)
{
    QCommandLineParser options;
    if (!parseOptions(options, args, {"steps"}))
        return usage();

    ConnectionParams params;
    QString error;
    if (!connectionOf(options, params, error))
        return fail(error);
    const QString steps =
        options.isSet(QStringLiteral("steps")) ? options.value(QStringLiteral("steps")) : BuiltInUpgradeSteps();
    const int target = SchemaVersionOfProgram();
    try {
        DbConnection connection(QStringLiteral("upgrade"));
        connection.open(params);
        const int version = ReadSchemaVersion(connection);
        // A database already on the target version counts as a success, so a script may run the
        // command again without harm to its result.
        if (version == target) {
            std::printf("Die Datenbank \"%s\" hat bereits die Version %d.\n", params.database.toLocal8Bit().constData(),
                        target);
            return 0;
        }
        // The steps lead upwards only. With a database at 12 and a program at 10, for example, the
        // command ends here before any step is run.
        if (version > target)
            return fail(SchemaVersionProblem(version, target));
        std::printf("Die Datenbank \"%s\" hat die Version %d und wird auf Version %d gebracht.\n",
                    params.database.toLocal8Bit().constData(), version, target);
        // The step carries the number of the version it leads to: from 7 to 8 it is announced as
        // step 8. The flush brings the line out before the step's work begins, even when the
        // output goes to a pipe or a log.
        UpgradeSchema(connection, steps, [](int from, int to) {
            std::printf("Schritt %d wird ausgeführt (Version %d auf %d) ...\n", to, from, to);
            std::fflush(stdout);
        });
    } catch (const DataError& e) {
        return fail(e.message());
    }
    std::printf("Die Datenbank hat jetzt die Version %d.\n", target);
    return 0;
}
// The exit codes of check beside 0 (all agree, or were set anew) and usage()'s 2.
constexpr int kCheckFoundDifferences = 1;
// Kept apart from 1, so a script can tell a check that could not be done from one that found
// differences.
constexpr int kCheckNotDone = 3;

int notChecked(const QString& why)
{
    std::fprintf(stderr, "Die gespeicherten Summen wurden nicht geprüft: %s\n", why.toLocal8Bit().constData());
    return kCheckNotDone;
}

// Lists every kept value that differs from its rows; --repair sets them all anew and checks again.
int checkKeptState(const QStringList& args)
{
    QCommandLineParser options;
    // Added as a switch without a value and before parseOptions(), because that function does the
    // parsing and would refuse an option it does not know.
    options.addOption(QCommandLineOption(QStringLiteral("repair")));
    if (!parseOptions(options, args, {}))
        return usage();
    ConnectionParams params;
    QString error;
    // Connection faults go through notChecked() and not fail(): fail() returns 1, which for this
    // command means that differences were found.
    if (!connectionOf(options, params, error))
        return notChecked(error);
    try {
        DbConnection connection(QStringLiteral("check"));
        connection.open(params);
        // The rules of the check are this program's: on another schema they would read wrong columns.
        const QString problem = SchemaVersionProblem(ReadSchemaVersion(connection));
        if (!problem.isEmpty())
            return notChecked(problem);
        std::vector<KeptDifference> differences = KeptStateDifferences(connection);
        for (const KeptDifference& difference : differences)
            std::printf("%s\n", difference.text().toUtf8().constData());
        // The two signature lists are no kept sums, but they count as differences as well: one
        // entry in either of them is enough to keep the command from reporting full agreement.
        const QStringList orphans = SignaturesWithoutVisit(connection);
        for (const QString& orphan : orphans)
            std::printf("Unterschrift ohne Besuch: %s\n", orphan.toUtf8().constData());
        const QStringList earlier = SignaturesBeforeTheirVisit(connection);
        for (const QString& signature : earlier)
            std::printf("Unterschrift vor dem Check-in ihres Besuchs: %s\n", signature.toUtf8().constData());
        if (differences.empty() && orphans.isEmpty() && earlier.isEmpty()) {
            std::printf("Alle gespeicherten Summen stimmen mit ihren Zeilen überein.\n");
            return 0;
        }
        // The number covers all three lists: two differing sums, one signature without a visit and
        // none before its visit print as 3.
        std::printf("%zu Abweichungen.\n",
                    differences.size() + static_cast<size_t>(orphans.size()) + static_cast<size_t>(earlier.size()));
        // Without the switch the findings are listed and nothing is set anew.
        if (!options.isSet(QStringLiteral("repair")))
            return kCheckFoundDifferences;
        RepairKeptState(connection);
        differences = KeptStateDifferences(connection);
        // The repair is not taken at its word: all three queries run again, and the command
        // reports success only when each comes back empty.
        if (!differences.empty() || !SignaturesWithoutVisit(connection).isEmpty() ||
            !SignaturesBeforeTheirVisit(connection).isEmpty()) {
            (void)fail(QStringLiteral("Nach dem Neuberechnen bleiben %1 Abweichungen.").arg(differences.size()));
            return kCheckFoundDifferences;
        }
        std::printf("Neu berechnet: alle gespeicherten Summen stimmen jetzt mit ihren Zeilen überein.\n");
    } catch (const DataError& e) {
        // A database error at any point of the block ends with 3, even when some differences were
        // already printed or the repair had begun.
        return notChecked(e.message());
    }
    return 0;
}
} // namespace

// Picks the command by the second argument, and each branch returns its exit code. A call with an
// unknown command or too few arguments for its branch matches none of them and falls through to
// usage().
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 2 && args[1] == QLatin1String("hash-password")) {
        // The hash goes to standard output while the prompt goes to stderr, so a script can
        // capture the hash alone.
        std::printf("%s\n", HashPassword(readSecret()).toUtf8().constData());
        return 0;
    }
    if (args.size() == 5 && args[1] == QLatin1String("write-setting")) {
        // Names that hold a centre's secret are refused here, because a command line can be read
        // in the process list and stays in the shell's history. The commands with a secret on
        // standard input are the way to set them.
        if (IsCentreSecret(args[2], args[3]))
            return fail(QStringLiteral("Geheime Werte werden nicht auf der Befehlszeile übergeben."));
        return WriteRegKey(args[2], args[3], args[4]) ? 0 : 1;
    }
    if (args.size() >= 2 && args[1] == QLatin1String("write-sftp-centre"))
        return writeSftpCentre(args);
    if (args.size() >= 2 && args[1] == QLatin1String("write-srzh")) {
        // QCommandLineParser skips just the first entry, so the command name has to go or it would
        // count as a positional argument. The commands that index their arguments directly get the
        // full list instead.
        QStringList rest = args;
        rest.removeAt(1);
        return writeSrzh(rest);
    }
    if (args.size() >= 2 && args[1] == QLatin1String("write-centre-contact"))
        return writeCentreContact(args);
    // At least seven and not exactly seven, since --default may follow. The values are taken by
    // position from 2 to 6, so the switch belongs after them.
    if (args.size() >= 7 && args[1] == QLatin1String("write-profile")) {
        const bool isDefault = args.contains(QStringLiteral("--default"));
        TDBConnectionDataArray profiles;
        ReadConnectionProfiles(profiles);
        // A profile of the same name is replaced and not doubled; the new one goes to the end of
        // the list.
        std::erase_if(profiles, [&](const auto& p) { return p->ProfileName == args[2]; });
        // Only a new default takes the mark from the others. Without --default they keep theirs,
        // but a replaced profile that was the default loses it, as its old entry is gone.
        if (isDefault) {
            for (auto& p : profiles)
                p->IsDefault = false;
        }
        profiles.push_back(std::make_unique<TDBConnectionData>(QStringLiteral("MySQL ODBC 5.1 Driver"), args[2],
                                                               QStringLiteral("Lokale Demo-Datenbank"), args[3],
                                                               args[4], args[5], args[6], readSecret(), isDefault));
        // The whole list is handed over for saving, so the profiles read above have to stay in it.
        return SaveConnectionProfiles(profiles) ? 0 : 1;
    }
    if (args.size() >= 2 && args[1] == QLatin1String("first-setup")) {
        QStringList rest = args;
        rest.removeAt(1); // the parser takes the program name first
        return firstSetup(rest);
    }
    if (args.size() >= 2 && args[1] == QLatin1String("upgrade")) {
        QStringList rest = args;
        rest.removeAt(1);
        return upgrade(rest);
    }
    if (args.size() >= 2 && args[1] == QLatin1String("check")) {
        QStringList rest = args;
        rest.removeAt(1);
        return checkKeptState(rest);
    }
    return usage();
}
