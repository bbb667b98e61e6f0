#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "reports/engine/prepared_report.h"
#include "reports/engine/report_definition.h"

class Dataset;
class QPrinter;
class ReportDataSource;
class ReportHost;
class ReportRunReads;
class ReportScript;

// A function offered to the report's scripts ("function SelectData(SQLString: String): Boolean").
struct ReportScriptFunction {
    QString declaration;
    QString category;
    QString description;
    QString name() const; // "SelectData"
};

// A dataset a report can read, with its field names (the designer's data tree).
struct ReportDataSetFields {
    QString name;
    QStringList fields;
};

// One report of a frame: a stored definition (file or database), the functions and datasets the
// frame offers it, and its run (preview, print, PDF).
class ZorvDevReport : public QObject {
    Q_OBJECT
public:
    enum SourceKind { SourceFile = 0, SourceDatabase = 1, SourceNew = 3 };
    enum Mode { Preview = 0, Print = 1, Designer = 2 };

    explicit ZorvDevReport(QObject* owner = nullptr);
    ~ZorvDevReport() override;

    bool ScriptFunctionsRegistered = false;
    bool IsNewReport = false;
    QString ReportName;
    QString Description;
    ReportHost* Frame = nullptr;
    int Source = SourceDatabase;
    QString ReportId;
    QString LocationId;

    // What scripts pass as "Report" to GetReportData.
    qint64 Handle() const { return m_handle; }

    // Runs the report: 0 preview, 1 print, 2 designer. Answers whether the run went through;
    // every failure has been shown to the user.
    bool Execute(int mode);

    // ---- the report object, for code that builds or binds reports
    const ReportDefinition& Definition() const { return m_definition; }
    ReportDefinition& Definition() { return m_definition; }
    // Reads a definition text; false with the reason when it is not one of ours.
    [[nodiscard]] bool LoadDefinition(const QString& text, QString* error = nullptr);
    void SetVariable(const QString& name, const QVariant& value) { m_variables.insert(name, value); }
    QVariant Variable(const QString& name) const { return m_variables.value(name); }
    void AddFunction(const QString& declaration, const QString& category = QStringLiteral("ZorvDevelop"),
                     const QString& description = {});
    const std::vector<ReportScriptFunction>& Functions() const { return m_functions; }
    // Datasets of this report besides the frame's (GetReportData); a name is added once.
    void AddDataSet(const QString& name, Dataset* dataset);
    bool HasDataSet(const QString& name) const;
    // Rows built in code (built-in reports).
    void AddDataSource(std::unique_ptr<ReportDataSource> source);
    // Every dataset the report can read: the frame's, its own and the rows built in code.
    std::vector<ReportDataSetFields> DataSetFields() const;
    void SetCopies(int copies) { m_copies = std::max(1, copies); }
    int Copies() const { return m_copies; }
    // Folder of picture files named relatively.
    void SetBaseFolder(const QString& folder) { m_baseFolder = folder; }

    // Prepares the pages with the frame's datasets and functions; throws ReportError or DataError.
    PreparedReport Prepare();
    // A run's preparation: the frame's parameters (nothing when the frame cancels), the pages,
    // and the frame's display put back afterwards, also when the preparation fails. Throws as
    // Prepare.
    std::optional<PreparedReport> PrepareForOutput();
    // The designer's save: shows "Report speichern" for this report with the definition being
    // designed; true when the dialog stored it in the database. Save and save-as of the designer
    // both come here; the dialog itself offers the file.
    bool DesignerSaveReport(const ReportDefinition& definition, bool saveAs);
    // Prepares and writes a PDF without a dialog; throws as Prepare.
    void ExportPdf(const QString& fileName);

    // The file a definition-file report reads: Reports/<name>.fr3 below the working folder (our format, whatever the
    // extension). Empty when the name would leave that folder.
    static QString DefinitionFilePath(const QString& reportName);
    static QString DefinitionFileExtension() { return QStringLiteral(".fr3"); }

    // How a prepared report is shown and how the printer is chosen; the preview window and the
    // print dialog unless set (tests set both).
    using PreviewHandler = std::function<void(ZorvDevReport& report, const PreparedReport& prepared)>;
    using PrinterSetup = std::function<bool(QPrinter& printer, ZorvDevReport& report)>;
    static void SetPreviewHandler(PreviewHandler handler);
    static void SetPrinterSetup(PrinterSetup setup);
    // Shows a prepared report through the preview handler (the preview window), which keeps it.
    void ShowPrepared(PreparedReport prepared);
    // Prints a prepared report through the printer setup (the print dialog); false when cancelled.
    bool PrintPrepared(const PreparedReport& prepared);

private:
    class RunReadsScope;

    bool loadStoredDefinition();
    bool run(int mode);
    void callFunction(const QString& upperName, const QVariantList& args, QVariant& answer);

    qint64 m_handle;
    ReportDefinition m_definition;
    QVariantMap m_variables;
    std::vector<ReportScriptFunction> m_functions;
    std::vector<std::pair<QString, QPointer<Dataset>>> m_dataSets;
    std::vector<std::unique_ptr<ReportDataSource>> m_ownSources;
    int m_copies = 1;
    QString m_baseFolder;
    ReportScript* m_running = nullptr; // the script of the preparation under way
    std::vector<std::unique_ptr<ReportDataSource>> m_runSources;
    // What the run under way read (see RunReadsScope).
    std::unique_ptr<ReportRunReads> m_reads;
};

// The frame's report named "Report_" + report id + "_" + location id, created when missing
// and then appended to the frame's report list; a known one takes the name and description given.
ZorvDevReport* AddFrameReport(ReportHost* frame, const QString& name, const QString& description, int source,
                              const QString& locationId, const QString& reportId);

// Runs the designer for a report (mode 2). The library's own designer window is installed
// unless another one is (tests install one that records the call).
class ReportDesigner {
public:
    virtual ~ReportDesigner() = default;
    virtual void Design(ZorvDevReport& report) = 0;
};
// nullptr puts the library's own designer back.
void SetReportDesigner(ReportDesigner* designer);
ReportDesigner* InstalledReportDesigner();
