#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

#include "data/session/helper_class.h"
#include "data/session/login_services.h"
#include "data/session/main_data_module.h"
#include "reports/designer/design_model.h"
#include "reports/engine/prepared_report.h"
#include "reports/engine/report_data.h"
#include "reports/run/frame_reports.h"
#include "reports/run/report_host.h"
#include "reports/run/zorv_dev_report.h"

// A frame for the report machinery: records the hooks in order and answers the standard
// script functions as the frame base does.
class StubReportFrame : public QWidget, public ReportHost {
public:
    explicit StubReportFrame(const QString& className = QStringLiteral("TFRAME_Kundenuebersicht"), int standort = 1)
        : m_className(className), m_standort(standort), m_reports(*this)
    {
    }

    QObject* ReportOwner() override { return this; }
    QString ReportFrameClassName() const override { return m_className; }
    QString ReportAreaCaption() const override { return QStringLiteral("Kundenübersicht"); }
    QWidget* ReportDialogParent() override { return this; }
    int ReportStandortId() const override { return m_standort; }
    FrameReports& Reports() override { return m_reports; }
    bool ReportMayReadMoney() const override { return mayReadMoney; }
    int ReportUserGroup() const override { return 0; }
    bool ReportUserAdministers() const override { return true; }

    void RegisterScriptFunctions(ZorvDevReport& report) override
    {
        calls << QStringLiteral("RegisterScriptFunctions");
        FrameReports::RegisterStandardScriptFunctions(report, m_className);
    }
    void BeforeReport(ZorvDevReport&) override { calls << QStringLiteral("BeforeReport"); }
    bool GetReportParams(ZorvDevReport&) override
    {
        calls << QStringLiteral("GetReportParams");
        return allowRun;
    }
    void CallScriptFunction(const QString& name, const QVariantList& params, QVariant& answer) override
    {
        functionCalls << name;
        if (extraFunction && extraFunction(name, params, answer))
            return;
        m_reports.CallStandardScriptFunction(name, params, answer);
    }
    void ReportFinished() override { calls << QStringLiteral("ReportFinished"); }

    QStringList calls;
    QStringList functionCalls;
    bool allowRun = true;
    bool mayReadMoney = true;
    std::function<bool(const QString&, const QVariantList&, QVariant&)> extraFunction;

private:
    QString m_className;
    int m_standort;
    FrameReports m_reports;
};

// Captures what a run would show or print instead of opening windows; restores on destruction.
class CapturedOutput {
public:
    CapturedOutput();
    ~CapturedOutput();
    std::vector<PreparedReport> previews;
    int printed = 0;
    bool printerAccepts = true;
    QString printFile; // PDF file the "printer" writes to
};

// Stands in for the designer window: records what it was given to design.
class RecordingDesigner : public ReportDesigner {
public:
    RecordingDesigner() { SetReportDesigner(this); }
    ~RecordingDesigner() override { SetReportDesigner(nullptr); }
    void Design(ZorvDevReport& report) override
    {
        definitions.push_back(report.Definition());
        newReports.push_back(report.IsNewReport && report.Source == ZorvDevReport::SourceNew);
        names.push_back(report.ReportName);
        if (onDesign)
            onDesign(report);
    }
    std::vector<ReportDefinition> definitions;
    std::vector<bool> newReports;
    QStringList names;
    std::function<void(ZorvDevReport&)> onDesign;
};

// This test's workstation for saving reports: a data module of its own and the helper (user 7
// at location 1), installed as the login's helper while it lives.
class SaveWorkstation : public DefaultLoginServices {
public:
    explicit SaveWorkstation(const ConnectionParams& params);
    ~SaveWorkstation() override;
    TZorvHelperClass& helper() override { return *m_helper; }

private:
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TZorvHelperClass> m_helper;
};

// "Kunden" in memory (Nachname, Vorname, Ort, Aktiv, Einheiten): three customers in two towns.
std::unique_ptr<Dataset> CustomerDataset();
// A customer list built the way a user builds it in the designer, over CustomerDataset's fields.
void DesignCustomerList(ReportDesignModel& model);
// Every primitive of every page as a line: what a reader of the pages would notice.
QString DumpPrepared(const PreparedReport& report);

// A small definition for runs: one master band over "Statistik" with the given band objects.
QString SimpleDefinition(const QString& bandObjects, const QString& script = {});

// Kilobytes of a line of /proc/self/status ("VmRSS:", "VmHWM:", "VmSize:"); -1 when unreadable.
long ProcessStatusKb(const char* field);
// The peak of the resident set ("VmHWM:") starts again from what the process holds now.
[[nodiscard]] bool ResetPeakResident();
