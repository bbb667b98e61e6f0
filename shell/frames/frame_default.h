#pragma once

// TFRAME_DEFAULT (the default frame): the base of every screen.

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

#include "reports/run/frame_reports.h"
#include "reports/run/report_host.h"

class Dataset;
class PanelImageList;
class QAction;
class QLabel;
class QPushButton;
class TZorvDevFrameManager;
class TZorvDevSecureObjects;
class ZorvDevReport;

namespace Ui {
class TFRAME_DEFAULT;
}

// The base of every screen. A frame lives in the frame manager of its location, which shows one
// frame at a time in the main window's work area. The base gives each frame a title bar with a
// close button, the named frame actions the main window calls (ExtRefresh, ExtSave, ...), the
// visibility hooks, the close protocol and the report hooks. It is the report engine's host: its
// report objects, report datasets and statistic query live in its FrameReports.
//
// Derived frames put their controls into ClientArea() (or, for the page-container bases, into
// their page) and override the virtual operations they need, calling the base first.
class TFRAME_DEFAULT : public QFrame, public ReportHost {
    Q_OBJECT
public:
    // Frames are created by their frame manager, which is then their owner; a frame with another
    // owner (a widget becomes its parent) has no manager and can neither close itself nor refresh
    // its siblings.
    explicit TFRAME_DEFAULT(QObject* owner = nullptr);
    ~TFRAME_DEFAULT() override;

    // The class name that rights, reports and favourites store: a fixed text per class.
    static QString StaticClassName() { return QStringLiteral("TFRAME_DEFAULT"); }
    virtual QString ClassName() const { return StaticClassName(); }

    // Finishes the construction: the rights object "SecObjList". Run by the frame registry right
    // after the constructor; derived frames call the base first. Throwing AbortOperation cancels
    // the construction without a message.
    virtual void AfterConstruction();

    // One of the frame's own calls under way: the frame actions and the ✕ hold one, and a frame
    // whose work may outlive a closing (a modal dialog, events let run) can hold one of its own.
    // A closed frame is freed only after its outermost call has returned.
    class Call {
    public:
        explicit Call(TFRAME_DEFAULT& frame);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        QPointer<TFRAME_DEFAULT> m_frame;
    };
    bool CallRunning() const { return m_calls > 0; }

    TZorvDevFrameManager* FrameManager() const;
    TZorvDevSecureObjects* SecObjList() const { return m_secObjList; }
    // Set at construction and never read here; derived frames use it for their own closing.
    bool FrameFlag() const { return m_frameFlag; }
    void SetFrameFlag(bool on) { m_frameFlag = on; }

    // ---- the virtual operations, in their order
    virtual void SetFrameTitle(const QString& text);
    // Asked before a preview or print; a frame prepares its parameters or answers false to cancel.
    bool GetReportParams(ZorvDevReport& report) override;
    // The script functions every frame offers (category "ZorvDevelop"); frames that offer more
    // call the base first.
    void RegisterScriptFunctions(ZorvDevReport& report) override;
    // After a preview or print run, also a failed one.
    void ReportFinished() override;
    // Answers a script function by its upper-case name; a frame answers its own and passes the
    // others to the base. A name nobody handles leaves the answer untouched.
    void CallScriptFunction(const QString& functionName, const QVariantList& params, QVariant& answer) override;
    // The frame came to the front: the frame timer runs, the signature state is read again.
    virtual void FrameShown();
    virtual void FrameHidden();
    // Before every run of one of the frame's reports, the designer included.
    void BeforeReport(ZorvDevReport& report) override;
    // The main window's frame timer; the base switches it off again.
    virtual void ActiveFrameTick(int intervalMs);
    // Rebuilds the report datasets with the statistic query as "Statistik"; overrides call the
    // base and then add their own datasets, or answer false to refuse printing.
    virtual bool CanPrint();
    // Asked before the frame closes and at program end; a frame with nothing to lose asks nothing.
    virtual bool CanCloseFrame();

    // Every change of visibility runs FrameShown or FrameHidden.
    void setVisible(bool visible) override;

    // ---- the frame actions (their names are part of the contract)
    QAction* OnNodeDblClick() const;
    QAction* FrameManagerShowMe() const;
    QAction* InitFrame() const;
    QAction* OnChildSave() const;
    QAction* OnChildCancel() const;
    QAction* ExtRefresh() const;
    QAction* ExtSave() const;
    QAction* ExtSelectAll() const;
    QAction* ExtUnselectAll() const;
    QAction* ExtInitNewData() const;
    // "ActionList_Frames": the actions above in their order.
    QList<QAction*> ActionList_Frames() const;
    PanelImageList* ImageList_FrameActions() const { return m_imageList; }

    QLabel* Panel_Titel() const;
    QPushButton* Button_Close() const;
    QPushButton* Button_MiniMize() const;
    // Where derived frames put their controls.
    QWidget* ClientArea() const;

    // ---- close protocol, names, refresh
    // Asks CanCloseFrame; then the manager closes the frame and the main window recounts.
    // True when the frame was handed to its manager for closing. While work lets events run
    // (EventWork), nothing is asked now: the closing follows once the work has finished.
    bool CloseFrame();
    // After the first save of a new record: "..._0" becomes "..._" + id, unless that name is
    // taken in the manager. Answers whether the name changed.
    bool RenameNewFrame(const QString& id, bool flag);
    // ExtRefresh of every frame of this frame's manager, in list order.
    void RefreshAllFrames();
    // Reads an open, non-empty query again and returns to the record that was current: by the
    // key fields when given ("Kunden_ID;StandortID"), else by position; otherwise the first.
    void ReopenQuery(Dataset* query, const QString& keyFields = {});

    // ---- reports
    // Registers the dataset for the frame's reports under the name report definitions use (an
    // earlier one of that name is replaced). Called by CanPrint overrides.
    void AddReportDataSet(const QString& name, Dataset* dataset);
    // The frame's read-only query "ADOQuery_Statistik"; null before the first CanPrint.
    Dataset* StatisticQuery() const { return m_reports.StatisticQuery(); }
    // Opens the frame's report list (Ctrl+P once CanPrint agreed); the report datasets keep
    // their positions, also when a report fails.
    void ShowPrintDialog();

    // ---- the report engine's host
    QObject* ReportOwner() override { return this; }
    QString ReportFrameClassName() const override { return ClassName(); }
    // The title the frame shows.
    QString ReportAreaCaption() const override;
    QWidget* ReportDialogParent() override;
    int ReportStandortId() const override;
    FrameReports& Reports() override { return m_reports; }
    bool ReportMayReadMoney() const override;
    int ReportUserGroup() const override;
    bool ReportUserAdministers() const override;

protected:
    // ---- action handlers; derived frames override the ones they serve
    virtual void OnNodeDblClickExecute() {}
    virtual void FrameManagerShowMeExecute();
    virtual void InitFrameExecute() {}
    virtual void ExtRefreshExecute() {}
    virtual void ExtSaveExecute() {}
    virtual void ExtSelectAllExecute() {}
    virtual void ExtUnselectAllExecute() {}
    virtual void ExtInitNewDataExecute() {}
    virtual void Button_CloseClick();
    virtual void Button_MiniMizeClick() {}
    // Runs on every resize while the frame is visible.
    virtual void FrameResize();

    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<Ui::TFRAME_DEFAULT> m_ui;
    QPointer<TZorvDevFrameManager> m_frameManager;
    TZorvDevSecureObjects* m_secObjList = nullptr;
    PanelImageList* m_imageList = nullptr;
    bool m_frameFlag = true;
    int m_calls = 0;
    FrameReports m_reports{*this};
};

// A well-formed record id: two capital letters A-Z, then digits only.
bool IsRecordIdShape(const QString& id);
