#pragma once

#include <vector>

#include "data/session/consent_printer.h"
#include "reports/engine/prepared_report.h"

// The built-in consent declaration for digital signatures: one page per declaration, shown in
// the report preview. The program installs it as the main data module's consent printer.
class ConsentDeclarationReport : public ConsentPrinter {
public:
    void PrintConsentDeclarations(const std::vector<ConsentDeclaration>& declarations) override;

    // The pages without showing them (tests, PDF).
    static PreparedReport Prepare(const std::vector<ConsentDeclaration>& declarations);
    // The definition text (our report format).
    static QString DefinitionText();
};
