#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class FrameReports;
class QObject;
class QWidget;
class ZorvDevReport;

// The frame a report belongs to. The frame base of the shell implements it; reports/ calls it.
// A frame keeps its report objects, report datasets and queries in its FrameReports.
class ReportHost {
public:
    virtual ~ReportHost() = default;

    // The frame as the owner of its report objects and queries (components found by name).
    virtual QObject* ReportOwner() = 0;
    // The frame's class name ("TFRAME_Kundenuebersicht"): stored reports belong to it.
    virtual QString ReportFrameClassName() const = 0;
    // The area in the list dialog's caption ("Druckreports - Kundenübersicht").
    virtual QString ReportAreaCaption() const = 0;
    // Parent of the report dialogs.
    virtual QWidget* ReportDialogParent() = 0;
    // The current location's id.
    virtual int ReportStandortId() const = 0;
    virtual FrameReports& Reports() = 0;
    // The logged-in user holds the money right: the statements of reports may then read what its
    // list covers (data/session/money_data.h, MoneyReadBy).
    virtual bool ReportMayReadMoney() const = 0;
    // The logged-in user's group (0: none) and whether he administers: the report windows apply
    // the group's rights to what they offer (the designer of the report list).
    virtual int ReportUserGroup() const = 0;
    virtual bool ReportUserAdministers() const = 0;

    // The frame's report hooks, called in this order by a run: RegisterScriptFunctions (first
    // run only), BeforeReport, GetReportParams (false cancels), the run, ReportFinished.
    virtual void RegisterScriptFunctions(ZorvDevReport& report) = 0;
    virtual void BeforeReport(ZorvDevReport& report) = 0;
    virtual bool GetReportParams(ZorvDevReport& report) = 0;
    // Answers a script function by its upper-case name; a name it does not handle leaves the answer.
    virtual void CallScriptFunction(const QString& name, const QVariantList& params, QVariant& answer) = 0;
    virtual void ReportFinished() = 0;
};
