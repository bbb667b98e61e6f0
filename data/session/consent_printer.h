#pragma once

#include <QString>

#include <vector>

// The values of one consent declaration for digital signatures. The form names the measure of
// rehabilitation sport and functional training and keeps its own text for any other kind.
struct ConsentDeclaration {
    QString nachname;
    QString vorname;
    QString versichertenNr;
    int rezeptArtId = 0;
    QString zeitraum;
    QString leistungserbringer;
    QString ik;
    QString anschrift;
};

// Prints consent declarations, one page each, in the report preview. The report library
// implements it and the program installs it at start-up.
class ConsentPrinter {
public:
    virtual ~ConsentPrinter() = default;
    virtual void PrintConsentDeclarations(const std::vector<ConsentDeclaration>& declarations) = 0;
};

// Installs the printer (not owned); nullptr removes it.
void SetConsentPrinter(ConsentPrinter* printer);
ConsentPrinter* InstalledConsentPrinter();
