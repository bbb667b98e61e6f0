#include "report_test_support.h"

#include <QPrinter>

CapturedOutput::CapturedOutput()
{
    ZorvDevReport::SetPreviewHandler(
        [this](ZorvDevReport&, const PreparedReport& prepared) { previews.push_back(prepared); });
    ZorvDevReport::SetPrinterSetup([this](QPrinter& printer, ZorvDevReport&) {
        if (!printerAccepts)
            return false;
        ++printed;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
        return true;
    });
}

CapturedOutput::~CapturedOutput()
{
    ZorvDevReport::SetPreviewHandler({});
    ZorvDevReport::SetPrinterSetup({});
}

QString SimpleDefinition(const QString& bandObjects, const QString& script)
{
    return QStringLiteral("<MovantaReport version=\"1\" name=\"Test\">") +
           (script.isEmpty() ? QString()
                             : QStringLiteral("<script><![CDATA[") + script + QStringLiteral("]]></script>")) +
           QStringLiteral("<page name=\"Seite1\"><band type=\"MasterData\" name=\"MasterData1\" dataset=\"Statistik\" "
                          "height=\"20\">") +
           bandObjects + QStringLiteral("</band></page></MovantaReport>");
}
