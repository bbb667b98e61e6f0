#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

#include "shell/frames/frame_reports.h"

class Dataset;
class PanelImageList;
class QAction;
class QLabel;
class QPushButton;
class TZorvDevADODataSet;
class TZorvDevFrameManager;
class TZorvDevSecureObjects;
class ZorvDevReport;

namespace Ui {
class TFRAME_DEFAULT;
}

// The base of every screen. A frame lives in the frame manager of its location, which shows one
// frame at a time in the main window's work area. The base gives each frame a title bar with a
// close button, the named frame actions the main window calls (ExtRefresh, ExtSave, ...), the
// visibility hooks, the close protocol and the report hooks.
//
// Derived frames put their controls into ClientArea() (or, for the page-container bases, into
// their page) and override the virtual operations they need, calling the base first.
class TFRAME_DEFAULT : public QFrame {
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

    TZorvDevFrameManager* FrameManager() const;
    TZorvDevSecureObjects* SecObjList() const { return m_secObjList; }
    // Set at construction and never read here; derived frames use it for their own closing.
    bool FrameFlag() const { return m_frameFlag; }
    void SetFrameFlag(bool on) { m_frameFlag = on; }

    // ---- the virtual operations, in their order
    virtual void SetFrameTitle(const QString& text);
    // Asked before a report runs; false cancels the run.
    virtual bool GetReportParams(ZorvDevReport* report);
    virtual void RegisterScriptFunctions(ZorvDevReport* report);
    // After a preview or print run.
    virtual void ReportFinished();
    virtual QVariant CallScriptFunction(const QString& functionName, const QVariantList& params);
    // The frame came to the front: the frame timer runs, the signature state is read again.
    virtual void FrameShown();
    virtual void FrameHidden();
    virtual void BeforeReport(ZorvDevReport* report);
    // The main window's frame timer; the base switches it off again.
    virtual void ActiveFrameTick(int intervalMs);
    // Prepares the report datasets ("Statistik"); false refuses printing.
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
    // True when the frame was handed to its manager for closing.
    bool CloseFrame();
    // After the first save of a new record: "..._0" becomes "..._" + id, unless that name is
    // taken in the manager. Answers whether the name changed.
    bool RenameNewFrame(const QString& id, bool flag);
    // ExtRefresh of every frame of this frame's manager, in list order.
    void RefreshAllFrames();
    // Reads an open, non-empty query again and returns to the record that was current: by the
    // key fields when given ("Kunden_ID;StandortID"), else by position; otherwise the first.
    void ReopenQuery(Dataset* query, const QString& keyFields = {});

    // ---- report hooks
    // Registers the dataset for the frame's reports under the name (an earlier one of that name
    // is replaced).
    ZorvDevReportDataSet* AddReportDataSet(const QString& name, Dataset* dataset);
    const QList<QPointer<ZorvDevReportDataSet>>& ReportDataSets() const { return m_reportDataSets; }
    const std::vector<ZorvDevReportDataSetBM>& ReportBookmarks() const { return m_reportBookmarks; }
    // The frame's read-only query "ADOQuery_Statistik" (created by the first CanPrint).
    TZorvDevADODataSet* StatisticQuery() const { return m_statisticQuery; }
    // Opens the frame's report list; the report datasets keep their rows and positions, also
    // when a report fails. False when no report list is installed.
    bool ShowPrintDialog();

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

    void PrepareStatisticQuery();
    void SaveReportBookmarks();
    void RestoreReportBookmarks();

    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<Ui::TFRAME_DEFAULT> m_ui;
    QPointer<TZorvDevFrameManager> m_frameManager;
    TZorvDevSecureObjects* m_secObjList = nullptr;
    PanelImageList* m_imageList = nullptr;
    TZorvDevADODataSet* m_statisticQuery = nullptr;
    bool m_frameFlag = true;
    QList<QPointer<ZorvDevReportDataSet>> m_reportDataSets;
    std::vector<ZorvDevReportDataSetBM> m_reportBookmarks;
};

// A well-formed record id: two capital letters A-Z, then digits only.
bool IsRecordIdShape(const QString& id);
