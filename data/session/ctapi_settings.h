#pragma once

#include <QString>

#include <vector>

// One card terminal of the workstation (registry key "CTAPI\<readerName>").
struct TZorvDevEinstellungen {
    bool active = false;
    QString dllName;
    int portNr = 0;
    QString readerName;
    QString terminalNr;
    QString readerNr;
    int pollMode = 0;
};
using TCTAPISettings = std::vector<TZorvDevEinstellungen>;

[[nodiscard]] bool LoadCTAPISettings(TCTAPISettings& settings);
