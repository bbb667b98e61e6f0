/*
 * Catches previews and print jobs in memory, sets up a logged-in workstation on a test database,
 * and builds a small customer table with a matching report design. The customer list is designed
 * into a model, prepared by the program and flattened to text by DumpPrepared, so that two runs
 * can be compared as strings. The preview handler, printer setup and login services are set
 * globally: the objects here install them when built and clear them when destroyed, so two of one
 * kind must not overlap. The last two functions read and reset the memory figures Linux keeps for
 * this process.
 */
#include "report_test_support.h"

#include <QFile>
#include <QPrinter>

#include <malloc.h>

#include "data/dataset/field.h"

CapturedOutput::CapturedOutput()
{
    // Both handlers keep a pointer to this object, so it must stay in place and outlive every
    // preview or print run.
    ZorvDevReport::SetPreviewHandler(
        [this](ZorvDevReport&, const PreparedReport& prepared) { previews.push_back(prepared); });
    ZorvDevReport::SetPrinterSetup([this](QPrinter& printer, ZorvDevReport&) {
        // Checked at each print, so a test can change its mind between runs; a refused job is not
        // counted.
        if (!printerAccepts)
            return false;
        ++printed;
        // Output goes to a PDF file, so no real printer is needed.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
        return true;
    });
}

CapturedOutput::~CapturedOutput()
{
    // Puts in empty handlers, not the ones that were set before.
    ZorvDevReport::SetPreviewHandler({});
    ZorvDevReport::SetPrinterSetup({});
}

// bandObjects goes in as raw XML and must be well formed. The script sits in CDATA, so < and &&
// need no escaping, but it must not contain ]]>. An empty script leaves the element out
// altogether.
QString SimpleDefinition(const QString& bandObjects, const QString& script)
{
    return QStringLiteral("<MovantaReport version=\"1\" name=\"Test\">") +
           (script.isEmpty() ? QString()
                             : QStringLiteral("<script><![CDATA[") + script + QStringLiteral("]]></script>")) +
           QStringLiteral("<page name=\"Seite1\"><band type=\"MasterData\" name=\"MasterData1\" dataset=\"Statistik\" "
                          "height=\"20\">") +
           bandObjects + QStringLiteral("</band></page></MovantaReport>");
}

SaveWorkstation::SaveWorkstation(const ConnectionParams& params) : m_dm(std::make_unique<TDM>(nullptr, false))
{
    // Connected before the helper is built on it, and registered as login services only once user
    // 7 and location 1 are set.
    m_dm->connectTo(params);
    m_helper = std::make_unique<TZorvHelperClass>(m_dm.get());
    m_helper->setCurrentUser(7);
    m_helper->setStandortSource([] { return 1; });
    SetLoginServices(this);
}

SaveWorkstation::~SaveWorkstation()
{
    // Runs before the members are destroyed, so the global pointer never refers to a
    // half-destroyed workstation.
    SetLoginServices(nullptr);
}

// The caller owns the table and must keep it alive while a report uses the plain pointer. Rows of
// one town stand together, two of Bonn and then one of Köln, to suit the group band on Kunden.Ort.
std::unique_ptr<Dataset> CustomerDataset()
{
    auto kunden = std::make_unique<Dataset>();
    kunden->setObjectName(QStringLiteral("Kunden"));
    kunden->addField(QStringLiteral("Nachname"), FieldType::String, 40);
    kunden->addField(QStringLiteral("Vorname"), FieldType::String, 40);
    kunden->addField(QStringLiteral("Ort"), FieldType::String, 40);
    kunden->addField(QStringLiteral("Aktiv"), FieldType::Integer);
    kunden->addField(QStringLiteral("Einheiten"), FieldType::Integer);
    kunden->createDataSet();
    const struct {
        const char* last;
        const char* first;
        const char* town;
        int active;
        int units;
    } rows[] = {
        {"Musterfrau", "Erika", "Bonn", 1, 12}, {"Özdemir", "Jürgen", "Bonn", 0, 30}, {"Weiß", "Ute", "Köln", 1, 7}};
    for (const auto& r : rows) {
        kunden->append();
        kunden->fieldByName(QStringLiteral("Nachname")).setValue(QString::fromUtf8(r.last));
        kunden->fieldByName(QStringLiteral("Vorname")).setValue(QString::fromUtf8(r.first));
        kunden->fieldByName(QStringLiteral("Ort")).setValue(QString::fromUtf8(r.town));
        kunden->fieldByName(QStringLiteral("Aktiv")).setValue(r.active);
        kunden->fieldByName(QStringLiteral("Einheiten")).setValue(r.units);
        kunden->post();
    }
    // Rewinds from where the appends left the cursor.
    kunden->first();
    return kunden;
}

// Expects a model that already has the bands MasterData1, PageFooter1 and ReportTitle1, as they
// are addressed by name and not added here. Bands and objects added here are addressed by the
// names the model returns.
void DesignCustomerList(ReportDesignModel& model)
{
    const QString header = model.addBand(0, BandType::ColumnHeader);
    const QString group = model.addBand(0, BandType::GroupHeader, QStringLiteral("MasterData1"));
    model.editBand(group, QStringLiteral("Bedingung"), [](ReportBand& b) {
        b.condition = QStringLiteral("Kunden.Ort");
        return true;
    });
    const QString title = model.addObject(header, ObjectType::Text, {0, 0});
    model.editObject(title, QStringLiteral("Text"), [](ReportObject& o) {
        o.text = QStringLiteral("Name");
        o.font.bold = true;
        o.frame.bottom = true;
        return true;
    });
    model.addFieldText(group, QStringLiteral("Kunden"), QStringLiteral("Ort"), {0, 2});
    const QString name =
        model.addFieldText(QStringLiteral("MasterData1"), QStringLiteral("Kunden"), QStringLiteral("Nachname"), {0, 0});
    const QString units = model.addFieldText(QStringLiteral("MasterData1"), QStringLiteral("Kunden"),
                                             QStringLiteral("Einheiten"), {300, 0});
    model.editObject(units, QStringLiteral("Format"), [](ReportObject& o) {
        o.format = QStringLiteral("number:2");
        o.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return true;
    });
    const QString check = model.addObject(QStringLiteral("MasterData1"), ObjectType::CheckBox, {440, 2});
    model.editObject(check, QStringLiteral("Ausdruck"), [](ReportObject& o) {
        o.expression = QStringLiteral("Kunden.Aktiv == 1");
        return true;
    });
    model.placeObjects({{name, QStringLiteral("MasterData1"), QRectF(8, 0, 200, 20)}});
    const QString summary = model.addBand(0, BandType::ReportSummary);
    const QString count = model.addObject(summary, ObjectType::Text, {0, 4});
    model.editObject(count, QStringLiteral("Text"), [](ReportObject& o) {
        o.text = QStringLiteral("Kunden gesamt: [COUNT()]");
        return true;
    });
    const QString line = model.addObject(QStringLiteral("PageFooter1"), ObjectType::Line, {0, 0});
    model.editObject(line, QStringLiteral("Linie"), [](ReportObject& o) {
        o.lineWidth = 2;
        o.color = QColor(0x33, 0x66, 0x99);
        return true;
    });
    const QString code = model.addObject(QStringLiteral("ReportTitle1"), ObjectType::Barcode, {500, 0});
    model.editObject(code, QStringLiteral("Barcode"), [](ReportObject& o) {
        o.symbology = QStringLiteral("qr");
        o.expression = QStringLiteral("Kundenliste [Titel]");
        o.width = 48;
        o.height = 48;
        return true;
    });
    // The inner quotes belong to the stored value, which is an expression yielding a text.
    model.setVariables({{QStringLiteral("Titel"), QStringLiteral("'Kundenliste'")}});
    const QString caption = model.addObject(QStringLiteral("ReportTitle1"), ObjectType::Text, {0, 0});
    model.editObject(caption, QStringLiteral("Text"), [](ReportObject& o) {
        o.text = QStringLiteral("[Titel]");
        o.font.size = 16;
        o.width = 300;
        o.height = 30;
        return true;
    });
    model.setScript(QStringLiteral("function Markiert() { return Kunden.Aktiv == 1; }"));
}

// One line per primitive: page from 0, kind, x,y,width,height, text, number of bars. Nothing else
// is compared, so a difference in colour or font alone does not show.
QString DumpPrepared(const PreparedReport& report)
{
    QString out;
    for (size_t p = 0; p < report.pages.size(); ++p)
        for (const ReportPrimitive& prim : report.pages[p].primitives)
            out += QStringLiteral("%1|%2|%3,%4,%5,%6|%7|%8\n")
                       .arg(p)
                       .arg(static_cast<int>(prim.kind))
                       .arg(prim.rect.x())
                       .arg(prim.rect.y())
                       .arg(prim.rect.width())
                       .arg(prim.rect.height())
                       .arg(prim.text)
                       .arg(prim.bars.size());
    return out;
}

// The field is given with its colon. From "VmRSS:", a tab and "51200 kB", the name and the tab are
// skipped (7 characters), the padding trimmed and 51200 returned; -1 means no such line or no
// readable status.
long ProcessStatusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

bool ResetPeakResident()
{
    // Hands freed heap pages back first: left resident, they could be reused by the measured code
    // without raising the peak.
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 makes the kernel set the peak (VmHWM) back to the current resident size.
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
