#pragma once

#include <QString>

#include <vector>

// The values of one consent declaration for digital signatures. An empty measure keeps the
// form's own text (prescriptions other than rehabilitation sport and functional training).
struct ConsentDeclaration {
    QString nachname;
    QString vorname;
    QString versichertenNr;
    QString massnahme;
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

// "Rehabilitationssport" for kind 1, "Funktionstraining" for kind 2, otherwise empty.
QString ConsentMeasureText(int rezeptArtId);
