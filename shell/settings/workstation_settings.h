#pragma once

#include <QString>
#include <QUrl>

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

QString ReadSetting(const WorkstationSetting& setting);
// A Boolean setting; a missing or unreadable value keeps `current`.
bool ReadBooleanSetting(const WorkstationSetting& setting, bool current);

// The online help: an http(s) address, invalid otherwise (other schemes are never opened).
QUrl OnlineHelpUrl();
// The remote-support program: a plain file name in the program folder that exists there; empty
// otherwise (names with a path are refused).
QString SupportProgramPath();
