/*
 * Runs one report from its stored definition to preview, printer or PDF. Execute turns failures
 * into messages around run(), which loads the definition, calls the frame's hooks in order and
 * either opens the designer or prepares pages and shows or prints them. Prepare joins the datasets
 * of the frame, the report and its own sources in a ReportScript and lets a ReportPreparer make
 * the pages. While it works, m_running points to that script, so that a dataset added by a script
 * function is usable at once.
 */
#include "reports/run/zorv_dev_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

#include <atomic>
#include <new>

#include "data/core/bounded_reader.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/read_limit.h"
#include "data/dataset/dataset.h"
#include "reports/engine/report_data.h"
#include "reports/engine/report_definition_check.h"
#include "reports/engine/report_error.h"
#include "reports/engine/report_output.h"
#include "reports/engine/report_preparer.h"
#include "reports/engine/report_script.h"
#include "reports/run/frame_reports.h"
#include "reports/run/report_host.h"
#include "reports/run/report_run_reads.h"
#include "reports/run/report_windows.h"
#include "reports/run/reports_sql.h"

namespace {

// One handler for all reports of the program, created at first use. Until SetPreviewHandler fills
// it, it is empty and ShowPrepared opens the standard window.
ZorvDevReport::PreviewHandler& previewHandler()
{
    static ZorvDevReport::PreviewHandler handler;
    return handler;
}

ZorvDevReport::PrinterSetup& printerSetup()
{
    static ZorvDevReport::PrinterSetup setup;
    return setup;
}

// Not owned: whoever installs a designer keeps it alive while it is installed. Null means the
// standard designer.
ReportDesigner* g_designer = nullptr;

// A run that asked for more memory than the workstation had ends; the program goes on.
QString outOfMemoryMessage()
{
    return QStringLiteral("Report_Error: Für den Report war nicht genug Speicher frei; er wurde abgebrochen. Bitte "
                          "schränken Sie die Abfragen im Skript des Reports ein.");
}

// The first handle is 1001 and none is given twice while the program runs, so a script that passes
// 0 as the report finds none.
qint64 nextHandle()
{
    static std::atomic<qint64> counter{1000};
    return ++counter;
}

// Runs when the scope ends, also when an exception leaves it.
template <typename F> class Finally {
public:
    // The function runs in a destructor, so it must not throw: an exception leaving it would end
    // the program.
    explicit Finally(F f) : m_f(std::move(f)) {}
    ~Finally() { m_f(); }
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

private:
    F m_f;
};

} // namespace

// The reads of a run last from the start of its outermost step to its end: a preview or printout
// of run(), else one preparation (the designer's previews, the built-in reports). The bands read
// the rows until the pages are made; the preview and the printout then need the pages only.
class ZorvDevReport::RunReadsScope {
public:
    // Only the scope that finds m_reads empty creates and later frees the reads. In a preview that
    // is the one in run(), and the one in Prepare() does nothing; in ExportPdf, Prepare() is
    // itself the outermost.
    explicit RunReadsScope(ZorvDevReport& report) : m_report(report), m_outermost(!report.m_reads)
    {
        if (!m_outermost)
            return;
        report.m_reads = std::make_unique<ReportRunReads>();
        if (report.Frame)
            report.Frame->Reports().setRunReads(report.m_reads.get());
    }
    ~RunReadsScope()
    {
        if (!m_outermost)
            return;
        // FrameReports holds a plain pointer to the reads, so it is taken away before they are
        // freed.
        if (m_report.Frame)
            m_report.Frame->Reports().setRunReads(nullptr);
        m_report.m_reads.reset();
        // The names of the datasets that went with the run go too.
        std::erase_if(m_report.m_dataSets, [](const auto& entry) { return !entry.second; });
    }
    RunReadsScope(const RunReadsScope&) = delete;
    RunReadsScope& operator=(const RunReadsScope&) = delete;

private:
    ZorvDevReport& m_report;
    bool m_outermost;
};

// "function GetStandort_ID:Integer" gives "GetStandort_ID". The word "function" must be in lower
// case; a declaration that does not match gives an empty name.
QString ReportScriptFunction::name() const
{
    static const QRegularExpression re(QStringLiteral("^\\s*function\\s+([A-Za-z_][A-Za-z0-9_]*)"));
    return re.match(declaration).captured(1);
}

ZorvDevReport::ZorvDevReport(QObject* owner) : QObject(owner), m_handle(nextHandle()) {}

ZorvDevReport::~ZorvDevReport() = default;

// The text is parsed completely before anything is replaced, so a faulty one leaves the previous
// definition in place.
bool ZorvDevReport::LoadDefinition(const QString& text, QString* error)
{
    std::optional<ReportDefinition> def = ParseReportDefinition(text, error);
    if (!def)
        return false;
    m_definition = std::move(*def);
    return true;
}

void ZorvDevReport::AddFunction(const QString& declaration, const QString& category, const QString& description)
{
    m_functions.push_back({declaration, category, description});
}

// The first dataset of a name stays, whereas FrameReports::AddReportDataSet replaces it. During a
// run the dataset also needs a source: m_runSources owns it, and the script is given its address,
// which the unique_ptr keeps stable while the vector grows.
void ZorvDevReport::AddDataSet(const QString& name, Dataset* dataset)
{
    if (HasDataSet(name))
        return;
    m_dataSets.emplace_back(name, dataset);
    if (m_running) {
        m_runSources.push_back(std::make_unique<DatasetReportSource>(name, dataset));
        m_running->addSource(m_runSources.back().get());
    }
}

bool ZorvDevReport::HasDataSet(const QString& name) const
{
    for (const auto& entry : m_dataSets)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ZorvDevReport::AddDataSource(std::unique_ptr<ReportDataSource> source)
{
    m_ownSources.push_back(std::move(source));
}

// For "Rechnung" the result is the file of that name, with the definition extension, in the folder
// "Reports" under the current directory. An empty result means the name was refused; the
// comparison of folders at the end checks the finished path once more.
QString ZorvDevReport::DefinitionFilePath(const QString& reportName)
{
    // The name becomes part of a path: nothing that climbs out of the reports folder.
    if (reportName.trimmed().isEmpty() || reportName.contains(u'/') || reportName.contains(u'\\') ||
        reportName.contains(QLatin1String("..")) || reportName.contains(QChar(0)) || reportName.contains(u':'))
        return {};
    const QDir folder(QDir::current().absoluteFilePath(QStringLiteral("Reports")));
    const QString path = QDir::cleanPath(folder.absoluteFilePath(reportName + DefinitionFileExtension()));
    if (QFileInfo(path).absolutePath() != QDir::cleanPath(folder.absolutePath()))
        return {};
    return path;
}

void ZorvDevReport::SetPreviewHandler(PreviewHandler handler)
{
    previewHandler() = std::move(handler);
}

void ZorvDevReport::SetPrinterSetup(PrinterSetup setup)
{
    printerSetup() = std::move(setup);
}

// Failures found here show their own message before returning false, so run() can stop without
// adding another.
bool ZorvDevReport::loadStoredDefinition()
{
    QString text;
    switch (Source) {
    case SourceFile: {
        const QString path = DefinitionFilePath(ReportName);
        if (path.isEmpty()) {
            ShowError(QStringLiteral("Der Reportname \"%1\" ist als Dateiname nicht erlaubt.").arg(ReportName));
            return false;
        }
        if (!QFile::exists(path)) {
            ShowError(QStringLiteral("Der Report ") + QDir::toNativeSeparators(path) +
                      QStringLiteral(" ist nicht vorhanden!"));
            return false;
        }
        try {
            text = QString::fromUtf8(ReadBoundedFile(
                path, QStringLiteral("Der Report ") + QDir::toNativeSeparators(path), ReportDefinitionReadBounds()));
        } catch (const InputRefused& refused) {
            ShowError(refused.message());
            return false;
        }
        break;
    }
    case SourceDatabase: {
        if (ReportId.isEmpty() || LocationId.isEmpty()) {
            ShowError(QStringLiteral("Fehler beim Laden der Reportdaten!"));
            return false;
        }
        const SqlRows rows = DbConnection::mainOrThrow().select(
            SqlReportData(ReportId, LocationId, static_cast<int>(ReportDefinitionMaxBytes)));
        // A missing or doubled definition row leaves the report empty; it says so instead of printing nothing.
        if (rows.rows.size() != 1) {
            ShowError(
                QStringLiteral("Die Reportdefinition von \"%1\" fehlt oder ist mehrfach gespeichert.").arg(ReportName));
            return false;
        }
        // Past the bound the query delivers NULL for the definition. Without this test it would
        // reach the parser as empty text and the user would get the wrong reason.
        if (rows.value(0, QStringLiteral("Report_Bytes")).toLongLong() > ReportDefinitionMaxBytes) {
            ShowError(
                QStringLiteral("Der Report \"%1\" kann nicht ausgeführt werden.\n%2")
                    .arg(ReportName,
                         InputRefused(QStringLiteral("Die Reportdefinition"),
                                      QStringLiteral("größer als %1 MB").arg(ReportDefinitionMaxBytes / (1024 * 1024)))
                             .message()));
            return false;
        }
        text = rows.value(0, QStringLiteral("Report_Data")).toString();
        break;
    }
    // Other sources have nothing stored to load; the definition already in the report is used.
    default:
        return true;
    }
    QString why;
    if (!LoadDefinition(text, &why)) {
        ShowError(QStringLiteral("Der Report \"%1\" kann nicht ausgeführt werden.\n%2").arg(ReportName, why));
        return false;
    }
    return true;
}

// False means that nothing was completed, be it cancelled or failed. AbortOperation stays silent
// because it stands for an end the user already knows of, such as a refused statement. Exceptions
// of types not listed here go on to the caller.
bool ZorvDevReport::Execute(int mode)
{
    try {
        return run(mode);
    } catch (const AbortOperation&) {
        return false;
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    } catch (const std::bad_alloc&) {
        // What the run held is freed on the way here.
        ShowError(outOfMemoryMessage());
        return false;
    }
}

bool ZorvDevReport::run(int mode)
{
    if (!IsNewReport && Source != SourceNew && !loadStoredDefinition())
        return false;
    // Has to happen before the hooks: AddDataSet ignores a name it already has, so an entry from
    // the last run would keep out the dataset BeforeReport wants to add.
    m_dataSets.clear();
    if (!Frame)
        return false;
    // Registration appends to m_functions, so a second run of the same report would otherwise list
    // each function twice.
    if (!ScriptFunctionsRegistered)
        Frame->RegisterScriptFunctions(*this);
    ScriptFunctionsRegistered = true;
    Frame->BeforeReport(*this);
    // The designer leaves before the reads are set up, so each preview it prepares gets a fresh
    // limit instead of sharing one for the whole session.
    if (mode == Designer) {
        InstalledReportDesigner()->Design(*this);
        return true;
    }
    const RunReadsScope reads(*this);
    std::optional<PreparedReport> prepared = PrepareForOutput();
    if (!prepared)
        return false;
    if (mode == Print)
        return PrintPrepared(*prepared);
    ShowPrepared(std::move(*prepared));
    return true;
}

// ReportFinished answers only a GetReportParams that returned true: when the user cancels there,
// Finally does not exist yet and the hook is not called.
std::optional<PreparedReport> ZorvDevReport::PrepareForOutput()
{
    if (!Frame || !Frame->GetReportParams(*this))
        return std::nullopt;
    // The frame puts its display back also when the run fails.
    Finally finished([this] { Frame->ReportFinished(); });
    return Prepare();
}

// The definition is taken over first because the dialog works on the report itself. It stays in
// the report even when the dialog is cancelled.
bool ZorvDevReport::DesignerSaveReport(const ReportDefinition& definition, bool saveAs)
{
    Q_UNUSED(saveAs);
    m_definition = definition;
    return RunDesignerSaveDialog(*this);
}

// Lists the same three groups in the same order as Prepare() gives them to the script. A dataset
// that no longer exists keeps its name, with no fields.
std::vector<ReportDataSetFields> ZorvDevReport::DataSetFields() const
{
    std::vector<ReportDataSetFields> out;
    if (Frame)
        for (const auto& [name, dataset] : Frame->Reports().ReportDataSets())
            out.push_back({name, dataset ? dataset->fieldNames() : QStringList()});
    for (const auto& [name, dataset] : m_dataSets)
        out.push_back({name, dataset ? dataset->fieldNames() : QStringList()});
    for (const auto& source : m_ownSources)
        out.push_back({source->name(), source->fieldNames()});
    return out;
}

void ZorvDevReport::ShowPrepared(PreparedReport prepared)
{
    if (previewHandler())
        previewHandler()(*this, prepared);
    else
        ShowStandardReportPreview(*this, std::move(prepared), Frame ? Frame->ReportDialogParent() : nullptr);
}

void ZorvDevReport::callFunction(const QString& upperName, const QVariantList& args, QVariant& answer)
{
    if (Frame)
        Frame->CallScriptFunction(upperName, args, answer);
}

PreparedReport ZorvDevReport::Prepare()
{
    // Declared first and so destroyed last: the sources, which refer to the datasets, are gone
    // before the run's datasets are freed.
    const RunReadsScope reads(*this);
    ReportScript script;
    m_runSources.clear();
    if (Frame)
        for (const auto& [name, dataset] : Frame->Reports().ReportDataSets())
            m_runSources.push_back(std::make_unique<DatasetReportSource>(name, dataset));
    for (const auto& [name, dataset] : m_dataSets)
        m_runSources.push_back(std::make_unique<DatasetReportSource>(name, dataset));
    for (const auto& source : m_runSources)
        script.addSource(source.get());
    for (const auto& source : m_ownSources)
        script.addSource(source.get());
    QStringList names;
    for (const ReportScriptFunction& f : m_functions)
        names << f.name();
    // A failure inside a script function is kept and raised once the engine has returned (the
    // script goes on); rows past the read limit and a refused statement, whose message was shown,
    // end the script at once.
    std::optional<QString> failure;
    script.setFunctions(names, [this, &failure](const QString& name, const QVariantList& args, QVariant& answer) {
        try {
            callFunction(name, args, answer);
        } catch (const ReadLimitExceeded&) {
            // Reading on would only fail again: the script ends here.
            throw;
        } catch (const DataError& e) {
            // Only the first failure is kept, since later ones are often its consequences: a query
            // that failed leaves fields the script then cannot read.
            if (!failure)
                failure = e.message();
        }
    });
    // This is the value a script passes on in GetReportData(Report, ...), and FindReport uses it
    // to get back to this object.
    script.setVariable(QStringLiteral("Report"), m_handle);
    m_running = &script;
    // Declared after the script, so it runs before the script is destroyed, and m_running never
    // points to one that is gone, not even after an exception.
    Finally done([this] {
        m_running = nullptr;
        m_runSources.clear();
    });
    ReportPreparer preparer(m_definition, script);
    preparer.setVariables(m_variables);
    preparer.setBaseFolder(m_baseFolder.isEmpty() ? QDir::current().absoluteFilePath(QStringLiteral("Reports"))
                                                  : m_baseFolder);
    PreparedReport prepared;
    // Translated here as well as in Execute, because ExportPdf and other direct callers of
    // Prepare() do not pass through Execute.
    try {
        prepared = preparer.prepare();
    } catch (const std::bad_alloc&) {
        throw ReportError(outOfMemoryMessage());
    }
    // The pages were made although a function failed and may lack its data, so they are discarded.
    if (failure)
        throw ReportError(*failure);
    if (prepared.name.isEmpty())
        prepared.name = ReportName;
    return prepared;
}

// Goes straight to Prepare(): the frame is not asked for parameters, ReportFinished is not called,
// and errors reach the caller as exceptions.
void ZorvDevReport::ExportPdf(const QString& fileName)
{
    WriteReportPdf(Prepare(), fileName);
}

bool ZorvDevReport::PrintPrepared(const PreparedReport& prepared)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(m_copies);
    printer.setDocName(prepared.name);
    // An installed setup replaces the print dialog entirely; if it answers false, that counts as a
    // cancel and nothing is printed.
    if (printerSetup()) {
        if (!printerSetup()(printer, *this))
            return false;
    } else {
        QPrintDialog dialog(&printer, Frame ? Frame->ReportDialogParent() : nullptr);
        dialog.setWindowTitle(QStringLiteral("Drucken"));
        dialog.setMinMax(1, prepared.pageCount());
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    PreparedReport selection;
    selection.name = prepared.name;
    // Pages count from 1 and the vector from 0. With 12 pages and a chosen range of 3 to 20, the
    // loop stops at 12 and copies the elements 2 to 11.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        for (int p = printer.fromPage(); p <= std::min(printer.toPage(), prepared.pageCount()); ++p)
            selection.pages.push_back(prepared.pages[static_cast<size_t>(p - 1)]);
        PrintPreparedReport(selection, printer);
    } else {
        PrintPreparedReport(prepared, printer);
    }
    return true;
}

ZorvDevReport* AddFrameReport(ReportHost* frame, const QString& name, const QString& description, int source,
                              const QString& locationId, const QString& reportId)
{
    if (!frame)
        return nullptr;
    // Report "17" at location "0" becomes "Report_17_0". The name makes repeated loading of the
    // list find the existing object, which keeps its handle and its place in the frame's reports
    // instead of being entered again.
    const QString componentName = QStringLiteral("Report_") + reportId + u'_' + locationId;
    QObject* owner = frame->ReportOwner();
    if (auto* known = owner->findChild<ZorvDevReport*>(componentName, Qt::FindDirectChildrenOnly)) {
        // The stored row is what the list shows: a save under another name changed only the object.
        known->ReportName = name;
        known->Description = description;
        return known;
    }
    auto* report = new ZorvDevReport(owner);
    report->setObjectName(componentName);
    report->ReportName = name;
    report->Description = description;
    report->Frame = frame;
    report->Source = source;
    report->IsNewReport = false;
    // A report from a file needs neither id, as its path is made from ReportName.
    if (source == ZorvDevReport::SourceDatabase) {
        report->ReportId = reportId;
        report->LocationId = locationId;
    }
    frame->Reports().AddReport(report);
    return report;
}

void SetReportDesigner(ReportDesigner* designer)
{
    g_designer = designer;
}

ReportDesigner* InstalledReportDesigner()
{
    return g_designer ? g_designer : &StandardReportDesigner();
}
