/*
 * Runs small reports whose expression, script or barcode data must fail and checks the wording of
 * the ReportError that reaches the user. RowsWith puts one object and one script into a
 * definition; each case loads it into its own ZorvDevReport, adds a table of one row and calls
 * Prepare, which has to throw. The table must be named "Zeilen" like the band's dataset. The
 * message must then contain the expected German sentence and none of a few English fragments.
 */
#include <gtest/gtest.h>
#include <memory>

#include "reports/engine/report_data.h"
#include "reports/engine/report_error.h"
#include "reports/run/zorv_dev_report.h"
#include "support/text.h"

namespace {

// One row of "Zeilen" under a band with `object`, and `script` before the run.
QString RowsWith(const QString& object, const QString& script)
{
    // The script sits in a CDATA section, so its quotes and < need no escaping, but a "]]>" inside
    // it would end the section early. The object is inserted as raw markup and must be well-formed
    // itself.
    return S("<MovantaReport version=\"1\" name=\"Meldungen\"><script><![CDATA[") + script +
           S("]]></script><page name=\"Seite1\"><band type=\"MasterData\" name=\"MasterData1\" dataset=\"Zeilen\" "
             "height=\"20\">") +
           object + S("</band></page></MovantaReport>");
}

} // namespace

// What the script engine and the barcode library say reaches the user in German: the kind of
// error and the sentence, with the names of the report's own code as written.
TEST(ReportMessages, ScriptAndBarcodeErrorsReadInGerman)
{
    const QString text = S("<text name=\"Memo_Wert\" left=\"0\" top=\"0\" width=\"300\" height=\"20\">%1</text>");
    const QString barcode =
        S("<barcode name=\"Barcode_Nr\" left=\"0\" top=\"0\" width=\"120\" height=\"22\" symbology=\"%1\" "
          "expression=\"%2\"/>");
    struct Case {
        QString object;
        QString script;
        QString expected;
    };
    // Each expected text is only a part of the message, so a case may leave out the line number or
    // the object's name. EAN-13 holds at most 13 digits, so the 17 digits of the last case are too
    // long.
    const Case cases[] = {
        {text.arg(S("[Summe + 1]")), {}, S("Referenzfehler: „Summe“ ist nicht definiert")},
        {text.arg(S("[Kunde.Name]")), S("var Kunde;"),
         S("Typfehler: Die Eigenschaft „Name“ von undefined kann "
           "nicht gelesen werden")},
        {text.arg(S("[Liste.Summe()]")), S("var Liste = {};"),
         S("Typfehler: Die Eigenschaft „Summe“ des Objekts [object Object] ist keine Funktion")},
        {text.arg(S("1")), S("var a = ;"), S("Fehler im Reportskript (Zeile 1): Syntaxfehler: eine Zahl erwartet")},
        {text.arg(S("1")), S("let a = 1; let a = 2;"), S("Syntaxfehler: „a“ ist bereits deklariert")},
        {text.arg(S("[Tiefe(1)]")), S("function Tiefe(n) { return Tiefe(n + 1); }"),
         S("Bereichsfehler: Die Aufrufe sind zu tief verschachtelt")},
        {text.arg(S("[Pruefe()]")), S("function Pruefe() { throw new Error('Kein Arzt eingetragen'); }"),
         S("Fehler: Kein Arzt eingetragen")},
        {barcode.arg(S("ean13"), S("[Zeilen.Nr]")), S(""),
         S("Die Daten enthalten Zeichen, die diese Barcodeart nicht darstellen kann. (Barcode_Nr)")},
        {barcode.arg(S("ean13"), S("12345678901234567")), S(""), S("Die Daten sind für diese Barcodeart zu lang")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        ZorvDevReport report;
        ASSERT_TRUE(report.LoadDefinition(RowsWith(c.object, c.script)));
        auto rows = std::make_unique<TableReportSource>(S("Zeilen"), QStringList{S("Nr")});
        // The letters and the hyphen in this value are what EAN-13 cannot encode; the first
        // barcode case reads it through [Zeilen.Nr].
        rows->addRow({S("KN-12a")});
        report.AddDataSource(std::move(rows));
        try {
            (void)report.Prepare();
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "the run went through";
        } catch (const ReportError& e) {
            // The run's own marker in front of the message is no text the user reads.
            const QString shown = QString(e.message()).remove(S("Report_Error: "));
            EXPECT_TRUE(shown.contains(c.expected)) << shown.toStdString();
            // The search is case-sensitive, and "Error" would also match the marker "Report_Error:
            // ", so the marker has to be removed first.
            for (const char* english : {"is not", "Cannot", "Error", "Invalid", "Expected", "exceeded"})
                EXPECT_FALSE(shown.contains(QLatin1String(english))) << shown.toStdString();
        }
    }
}
