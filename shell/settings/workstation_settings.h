#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The workstation settings the shell reads, each declared once: the sub-key below the program's
// branch, the value name and what holds when the value is missing or unreadable.
struct WorkstationSetting {
    const char* subKey;
    const char* name;
};

// Ask "Programm beenden?" before the program ends (Boolean text; missing: no).
inline constexpr WorkstationSetting kQuestCloseApp{"", "QuestCloseApp"};
// Look for updates at start (Boolean text; missing: no).
inline constexpr WorkstationSetting kCheckOnAppStart{"Update", "CheckOnAppStart"};
// Settings of the installation: the online-help address (a web address) and the file name of the
// remote-support program in the program folder.
inline constexpr WorkstationSetting kOnlineHelpAddress{"Deployment", "Onlinehilfe"};
inline constexpr WorkstationSetting kSupportProgram{"Deployment", "SupportModul"};
// The update server: a host name (reached over http) or an http or https address.
inline constexpr WorkstationSetting kUpdateServer{"Deployment", "UpdateServer"};
// The publisher's Ed25519 public key (Base64, 32 bytes): every download must be signed with it.
inline constexpr WorkstationSetting kUpdatePublisherKey{"Deployment", "UpdatePublisherKey"};
// The news page and the addresses the news frame may show (separated by ";"); empty by default.
inline constexpr WorkstationSetting kNewsAddress{"Deployment", "NewsAdresse"};
inline constexpr WorkstationSetting kNewsAllowedAddresses{"Deployment", "NewsErlaubteAdressen"};
// The three constants of the pairing code's scrambler, shared with the companion app (64-bit
// numbers, decimal or with "0x" in hexadecimal).
inline constexpr WorkstationSetting kAppPairingKey1{"Deployment", "AppKey1"};
inline constexpr WorkstationSetting kAppPairingKey2{"Deployment", "AppKey2"};
inline constexpr WorkstationSetting kAppPairingKey3{"Deployment", "AppKey3"};

QString ReadSetting(const WorkstationSetting& setting);
// A Boolean setting; a missing or unreadable value keeps `current`.
bool ReadBooleanSetting(const WorkstationSetting& setting, bool current);

// The online help: an http(s) address, invalid otherwise (other schemes are never opened).
QUrl OnlineHelpUrl();
// The remote-support program: a plain file name in the program folder that exists there; empty
// otherwise (names with a path are refused).
QString SupportProgramPath();
// The update server's base address: "https://" + a plain host name, or an http(s) address as
// written; invalid when none is set or the text is no such address.
QUrl UpdateServerUrl();

struct AppPairingKeys {
    quint64 key1 = 0;
    quint64 key2 = 0;
    quint64 key3 = 0;
};
// The scrambler constants; nullopt unless all three are set and readable.
std::optional<AppPairingKeys> ReadAppPairingKeys();
