/*
 * Lists the stored reports of a frame and runs the chosen one as preview, print or design, then
 * closes. The constructor first settles whether the designer is offered, because the layout of the
 * rows depends on it. LoadDatabaseReports fills the frame's own report list from the database and
 * FillReportList turns that list into rows, so the load has to come first. A vector of report
 * pointers runs parallel to the rows, and selection, activation and buttons look a report up
 * through it.
 */
#include "reports/ui/print_reports_dialog.h"

#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>

#include "components/common/kept_icons.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/session/secure_objects.h"
#include "reports/run/frame_reports.h"
#include "reports/run/report_host.h"
#include "reports/run/reports_sql.h"
#include "reports/run/zorv_dev_report.h"
#include "ui_print_reports_dialog.h"

namespace {

// Restores the cursor when the scope ends, also after a failure.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take away one set by a caller.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TForm_Print_Reports_Dlg::TForm_Print_Reports_Dlg(ReportHost* frame, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TForm_Print_Reports_Dlg>()), m_frame(frame)
{
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Druckreports - ") + (frame ? frame->ReportAreaCaption() : QString()));
    m_ui->ListView_Reports->header()->resizeSection(0, 200);
    // Has to come before the button is enabled or disabled for the installed designer: applyRights
    // reads that state, and a designer that is merely not installed would count as a missing right
    // and hide the button.
    applyRights();
    m_ui->BitBtn_ReportDesigner->setEnabled(m_designer && InstalledReportDesigner() != nullptr);
    connect(m_ui->ListView_Reports, &QTreeWidget::itemSelectionChanged, this,
            &TForm_Print_Reports_Dlg::selectionChanged);
    // Activating a report previews it; activating the row for a new report asks for the designer.
    // The button passed on only names the action, and its enabled state is still checked.
    connect(m_ui->ListView_Reports, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const int row = m_ui->ListView_Reports->indexOfTopLevelItem(item);
        BitBtn_PreviewClick(reportOfRow(row) ? m_ui->BitBtn_Preview : m_ui->BitBtn_ReportDesigner);
    });
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(m_ui->BitBtn_Preview), static_cast<QAbstractButton*>(m_ui->BitBtn_Print),
          static_cast<QAbstractButton*>(m_ui->BitBtn_ReportDesigner)})
        connect(button, &QAbstractButton::clicked, this, [this, button] { BitBtn_PreviewClick(button); });
    connect(m_ui->BitBtn_Abort, &QPushButton::clicked, this, &QDialog::reject);
    selectionChanged();
}

// Stands here because the header only forward-declares the form and the report class that the
// unique_ptr members delete.
TForm_Print_Reports_Dlg::~TForm_Print_Reports_Dlg() = default;

// Not every group designs reports: the front desk, say, runs the stored ones only. The group's rights
// may hide or disable the designer's button; it then goes, and so does "Neuen Report erstellen".
void TForm_Print_Reports_Dlg::applyRights()
{
    if (m_frame && !m_frame->ReportUserAdministers()) {
        setProperty(OwnerClassNameProperty, QStringLiteral("TForm_Print_Reports_Dlg"));
        if (TZorvDevSecureObjects* rights = TZorvDevSecureObjects::Create(this)) {
            rights->AddComponent(m_ui->BitBtn_ReportDesigner);
            try {
                rights->Apply(DbConnection::mainOrThrow(), m_frame->ReportUserGroup(), false);
            } catch (const DataError&) {
                // Apply left the designer restricted.
            }
        }
    }
    // isHidden rather than isVisible: the dialog is not shown yet, so isVisible would be false
    // even for an allowed button.
    m_designer = !m_ui->BitBtn_ReportDesigner->isHidden() && m_ui->BitBtn_ReportDesigner->isEnabled();
    m_ui->BitBtn_ReportDesigner->setVisible(m_designer);
}

// Index 5, which the report rows use, has no case of its own and falls to the default.
QIcon TForm_Print_Reports_Dlg::ImageList_Drucken(int index)
{
    switch (index) {
    case 0:
        return KeptIcon(QStyle::SP_DialogSaveButton, QStringLiteral("document-print"));
    case 1:
        return KeptIcon(QStyle::SP_FileDialogContentsView, QStringLiteral("document-print-preview"));
    case 2:
        return KeptIcon(QStyle::SP_FileDialogDetailedView, QStringLiteral("document-edit"));
    case 3:
        return KeptIcon(QStyle::SP_FileIcon, QStringLiteral("document-new"));
    default:
        return KeptIcon(QStyle::SP_FileIcon, QStringLiteral("x-office-document"));
    }
}

void TForm_Print_Reports_Dlg::LoadDatabaseReports(ReportHost* frame)
{
    if (!frame)
        return;
    // A failed query is shown here and not passed on, so the caller can still fill the list with
    // what the frame holds.
    try {
        const SqlRows rows = DbConnection::mainOrThrow().select(
            SqlFrameReports(frame->ReportFrameClassName(), frame->ReportStandortId()));
        std::vector<size_t> order(rows.rows.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        QCollator collator(QLocale(QLocale::German, QLocale::Germany));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        QCollator exact(QLocale(QLocale::German, QLocale::Germany));
        const int name = rows.columnIndex(QStringLiteral("Reportname"));
        // Case decides only between names that are otherwise equal: "Liste" and "LISTE" stand side
        // by side before "Mahnung", and rows with the very same name keep the order of the query.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const QString x = rows.rows[a].value(name).toString();
            const QString y = rows.rows[b].value(name).toString();
            const int c = collator.compare(x, y);
            return c != 0 ? c < 0 : exact.compare(x, y) < 0;
        });
        for (size_t i : order)
            AddFrameReport(frame, rows.value(i, QStringLiteral("Reportname")).toString(),
                           rows.value(i, QStringLiteral("Beschreibung")).toString(), ZorvDevReport::SourceDatabase,
                           rows.value(i, QStringLiteral("Standort_ID")).toString(),
                           rows.value(i, QStringLiteral("Report_ID")).toString());
    } catch (const DataError& e) {
        ShowError(QStringLiteral("Fehler beim Laden der Datenbankreports!\n") + e.message());
    }
}

void TForm_Print_Reports_Dlg::FillReportList()
{
    m_ui->BitBtn_Print->setIcon(ImageList_Drucken(0));
    m_ui->BitBtn_Preview->setIcon(ImageList_Drucken(1));
    m_ui->BitBtn_ReportDesigner->setIcon(ImageList_Drucken(2));
    QTreeWidget* list = m_ui->ListView_Reports;
    list->clear();
    // Cleared and filled together with the tree: entry n belongs to top-level row n. A null report
    // gets neither a row nor an entry, which keeps the two in step.
    m_rowReports.clear();
    if (m_designer) {
        auto* first = new QTreeWidgetItem(list, {QStringLiteral("Neuen Report erstellen")});
        first->setIcon(0, ImageList_Drucken(3));
        m_rowReports.push_back(nullptr);
    }
    if (m_frame) {
        for (ZorvDevReport* report : m_frame->Reports().Reports()) {
            if (!report)
                continue;
            auto* item = new QTreeWidgetItem(list, {report->ReportName, report->Description});
            item->setIcon(0, ImageList_Drucken(5));
            m_rowReports.push_back(report);
        }
    }
    // The first stored report is where the keyboard starts.
    const int firstReport = m_designer ? 1 : 0;
    // With the designer and two reports there are 3 rows and row 1 is chosen; with the designer
    // alone 1 > 1 fails and row 0 is chosen. With neither, topLevelItem gives null and nothing is
    // selected.
    list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() > firstReport ? firstReport : 0));
    selectionChanged();
}

// A row outside the list, such as the -1 of an item that is not found, gives null just as the row
// for a new report does.
ZorvDevReport* TForm_Print_Reports_Dlg::reportOfRow(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rowReports.size()) ? m_rowReports[static_cast<size_t>(row)] : nullptr;
}

void TForm_Print_Reports_Dlg::selectionChanged()
{
    const QList<QTreeWidgetItem*> selected = m_ui->ListView_Reports->selectedItems();
    const bool report =
        !selected.isEmpty() && reportOfRow(m_ui->ListView_Reports->indexOfTopLevelItem(selected.first())) != nullptr;
    m_ui->BitBtn_Preview->setEnabled(report);
    m_ui->BitBtn_Print->setEnabled(report);
}

void TForm_Print_Reports_Dlg::BitBtn_PreviewClick(QAbstractButton* sender)
{
    const QList<QTreeWidgetItem*> selected = m_ui->ListView_Reports->selectedItems();
    // Activating a row comes here without a click on the button, so a disabled button has to be
    // refused here.
    if (selected.isEmpty() || !sender || !sender->isEnabled() || (sender == m_ui->BitBtn_ReportDesigner && !m_designer))
        return;
    const int row = m_ui->ListView_Reports->indexOfTopLevelItem(selected.first());
    hide();
    {
        WaitCursor wait;
        if (sender == m_ui->BitBtn_Preview || sender == m_ui->BitBtn_Print) {
            if (ZorvDevReport* report = reportOfRow(row)) {
                // The preview is a window of its own: no wait cursor over it.
                QApplication::restoreOverrideCursor();
                (void)report->Execute(sender == m_ui->BitBtn_Preview ? ZorvDevReport::Preview : ZorvDevReport::Print);
                // Puts back the cursor that the guard's destructor takes off; otherwise the
                // destructor would remove one set by a caller.
                QApplication::setOverrideCursor(Qt::WaitCursor);
            }
        } else if (sender == m_ui->BitBtn_ReportDesigner) {
            ZorvDevReport* report = reportOfRow(row);
            if (!report) {
                // The dialog owns the new report, which lives until the dialog is destroyed or
                // another new report replaces it.
                m_newReport = std::make_unique<ZorvDevReport>();
                m_newReport->Frame = m_frame;
                m_newReport->IsNewReport = true;
                m_newReport->Source = ZorvDevReport::SourceNew;
                report = m_newReport.get();
            }
            QApplication::restoreOverrideCursor();
            (void)report->Execute(ZorvDevReport::Designer);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    // Reached whatever Execute returned: once an action has run, the dialog closes as accepted.
    accept();
}
