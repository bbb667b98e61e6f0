/*
 * Shows the pages of a prepared report one at a time as a picture, with zoom, paging, search,
 * print and export. The state is the current page, the zoom mode with the factor worked out from
 * it, and the last search hit. Controls change part of that state and render paints the current
 * page anew; after a change of mode or window size updateZoomFactor has to run before it. Page
 * numbers count from 0 inside and from 1 in the spin box.
 */
#include "reports/ui/report_preview.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/common/kept_icons.h"
#include "data/core/dialogs.h"
#include "reports/engine/report_error.h"
#include "reports/engine/report_output.h"
#include "reports/run/zorv_dev_report.h"

namespace {

// Percentages above 0 only: the combo box keeps 0 and -1 beside them for the two fits.
const int PreviewZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300};

// Suggests a file in the home directory. Characters that Windows forbids in file names become
// underscores: "Liste 1/2: A" with ".pdf" gives "Liste 1_2_ A.pdf". A slash left in the name would
// be taken for a directory.
QString exportName(const ZorvDevReport& report, const QString& suffix)
{
    QString name = report.ReportName.isEmpty() ? QStringLiteral("Report") : report.ReportName;
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    return QDir::home().absoluteFilePath(name + suffix);
}

} // namespace

ReportPreviewDialog::ReportPreviewDialog(ZorvDevReport& report, PreparedReport prepared, QWidget* parent)
    : QDialog(parent), m_report(report), m_prepared(std::move(prepared))
{
    setObjectName(QStringLiteral("frxPreviewForm"));
    setWindowTitle(QStringLiteral("Vorschau - ") +
                   (m_report.ReportName.isEmpty() ? m_prepared.name : m_report.ReportName));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 760);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar_Preview"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(bar);

    addOutputButtons(bar);
    addZoomControls(bar);
    addPageControls(bar);
    addFindControls(bar);
    QAction* closeAction = bar->addAction(QStringLiteral("S&chließen"));
    connect(closeAction, &QAction::triggered, this, &QDialog::accept);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new QLabel(m_scroll);
    m_view->setObjectName(QStringLiteral("Label_Seite"));
    m_scroll->setWidget(m_view);
    // The fit follows the scroll area: the dialog's own size reaches it only after the layout ran.
    m_scroll->installEventFilter(this);
    layout->addWidget(m_scroll, 1);

    // Setting the index in code does not send activated, so setZoom does not run, and mode, factor
    // and picture are set here by hand. This fit uses sizes from before the layout; a later resize
    // of the scroll area works it out again through eventFilter.
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(0));
    m_zoomMode = 0;
    updateZoomFactor();
    render();
}

void ReportPreviewDialog::addOutputButtons(QToolBar* bar)
{
    QAction* printAction = bar->addAction(KeptIcon(QStyle::SP_DialogSaveButton), QStringLiteral("&Drucken"));
    printAction->setShortcut(QKeySequence::Print);
    connect(printAction, &QAction::triggered, this, &ReportPreviewDialog::print);

    auto* exportButton = new QToolButton(bar);
    exportButton->setText(QStringLiteral("E&xport"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto* exportMenu = new QMenu(exportButton);
    connect(exportMenu->addAction(QStringLiteral("PDF-Datei...")), &QAction::triggered, this,
            &ReportPreviewDialog::exportPdf);
    connect(exportMenu->addAction(QStringLiteral("RTF-Datei...")), &QAction::triggered, this,
            &ReportPreviewDialog::exportRtf);
    exportButton->setMenu(exportMenu);
    bar->addWidget(exportButton);
    bar->addSeparator();
}

void ReportPreviewDialog::addZoomControls(QToolBar* bar)
{
    QAction* zoomOut = bar->addAction(QStringLiteral("−"));
    zoomOut->setToolTip(QStringLiteral("Verkleinern"));
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("ComboBox_Zoom"));
    for (int z : PreviewZoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(z), z);
    m_zoomBox->addItem(QStringLiteral("Seitenbreite"), 0);
    m_zoomBox->addItem(QStringLiteral("Ganze Seite"), -1);
    bar->addWidget(m_zoomBox);
    QAction* zoomIn = bar->addAction(QStringLiteral("+"));
    zoomIn->setToolTip(QStringLiteral("Vergrößern"));
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    // Only a choice by the user sends activated, so setZoom can set the index without being called
    // again.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) { setZoom(m_zoomBox->itemData(i).toInt()); });
    // Steps from the factor in use, not from the mode, so it also works from a fit. At 87 %,
    // zooming in skips 25 to 75 and settles on 100; zooming out takes 25, then 50, then 75 as the
    // nearest below. At 300, zooming in finds nothing larger and stays there.
    auto stepZoom = [this](int direction) {
        const int current = static_cast<int>(std::lround(m_zoom * 100));
        int next = current;
        for (int z : PreviewZoomSteps)
            if ((direction > 0 && z > current && (next == current || z < next)) ||
                (direction < 0 && z < current && (next == current || z > next)))
                next = z;
        setZoom(next);
    };
    connect(zoomOut, &QAction::triggered, this, [stepZoom] { stepZoom(-1); });
    connect(zoomIn, &QAction::triggered, this, [stepZoom] { stepZoom(1); });
    bar->addSeparator();
}

void ReportPreviewDialog::addPageControls(QToolBar* bar)
{
    QAction* firstPage = bar->addAction(KeptIcon(QStyle::SP_MediaSkipBackward), QString());
    firstPage->setToolTip(QStringLiteral("Erste Seite"));
    firstPage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    QAction* prevPage = bar->addAction(KeptIcon(QStyle::SP_MediaSeekBackward), QString());
    prevPage->setToolTip(QStringLiteral("Vorige Seite"));
    prevPage->setShortcut(QKeySequence(Qt::Key_PageUp));
    m_pageEdit = new QSpinBox(bar);
    m_pageEdit->setObjectName(QStringLiteral("SpinBox_Seite"));
    // At least 1, so that a report without pages still has a valid range.
    m_pageEdit->setRange(1, std::max(1, m_prepared.pageCount()));
    bar->addWidget(m_pageEdit);
    m_pageCount = new QLabel(QStringLiteral(" von %1 ").arg(m_prepared.pageCount()), bar);
    bar->addWidget(m_pageCount);
    QAction* nextPage = bar->addAction(KeptIcon(QStyle::SP_MediaSeekForward), QString());
    nextPage->setToolTip(QStringLiteral("Nächste Seite"));
    nextPage->setShortcut(QKeySequence(Qt::Key_PageDown));
    QAction* lastPage = bar->addAction(KeptIcon(QStyle::SP_MediaSkipForward), QString());
    lastPage->setToolTip(QStringLiteral("Letzte Seite"));
    lastPage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
    connect(firstPage, &QAction::triggered, this, [this] { showPage(0); });
    // showPage clamps, so the actions need no check of their own at either end: going back from
    // page 0 asks for -1 and stays at 0.
    connect(prevPage, &QAction::triggered, this, [this] { showPage(m_page - 1); });
    connect(nextPage, &QAction::triggered, this, [this] { showPage(m_page + 1); });
    connect(lastPage, &QAction::triggered, this, [this] { showPage(m_prepared.pageCount() - 1); });
    // showPage and findNext set m_page before they set this box, so their own change stops at the
    // comparison. A 3 typed by the user asks for page 2.
    connect(m_pageEdit, &QSpinBox::valueChanged, this, [this](int v) {
        if (v - 1 != m_page)
            showPage(v - 1);
    });
    bar->addSeparator();
}

void ReportPreviewDialog::addFindControls(QToolBar* bar)
{
    m_findEdit = new QLineEdit(bar);
    m_findEdit->setObjectName(QStringLiteral("Edit_Suchen"));
    m_findEdit->setPlaceholderText(QStringLiteral("Suchen"));
    m_findEdit->setClearButtonEnabled(true);
    m_findEdit->setMaximumWidth(180);
    bar->addWidget(m_findEdit);
    QAction* findAction = bar->addAction(QStringLiteral("&Suchen"));
    findAction->setShortcuts({QKeySequence::Find, QKeySequence(Qt::Key_F3)});
    // With an empty field the shortcut only puts the cursor there; with text, the shortcut, the
    // button and Enter go to the next hit.
    auto find = [this] {
        if (m_findEdit->text().isEmpty()) {
            m_findEdit->setFocus();
            return;
        }
        if (!findNext(m_findEdit->text()))
            ShowInfo(QStringLiteral("Der Text \"%1\" wurde nicht gefunden.").arg(m_findEdit->text()));
    };
    connect(findAction, &QAction::triggered, this, find);
    connect(m_findEdit, &QLineEdit::returnPressed, this, find);
    bar->addSeparator();
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

void ReportPreviewDialog::showPage(int page)
{
    // Also keeps the clamp valid: without pages its upper bound would be -1, below the lower one.
    if (m_prepared.pages.empty())
        return;
    page = std::clamp(page, 0, m_prepared.pageCount() - 1);
    // Asking for the page already shown leaves the scroll position alone.
    if (page == m_page && m_view->pixmap().isNull() == false)
        return;
    m_page = page;
    m_pageEdit->setValue(page + 1);
    render();
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreviewDialog::setZoom(int percent)
{
    m_zoomMode = percent;
    const int index = m_zoomBox->findData(percent);
    if (index >= 0)
        m_zoomBox->setCurrentIndex(index);
    else
        m_zoomBox->setEditText(QStringLiteral("%1 %").arg(percent));
    updateZoomFactor();
    render();
}

void ReportPreviewDialog::updateZoomFactor()
{
    if (m_prepared.pages.empty())
        return;
    const QSizeF page = m_prepared.pages[static_cast<size_t>(m_page)].size;
    // The viewport without scroll bars: the one it has depends on the page shown before.
    const QSize viewport = m_scroll->maximumViewportSize();
    const QSize area = viewport - QSize(24, 24);
    // Example: a viewport of 900 x 700 leaves an area of 876 x 676. A page of 800 x 1100 gets 876
    // / 800 = 1.095 and is then about 1205 high, more than 700, so room for the vertical scroll
    // bar is taken off too: with a bar 16 wide, 860 / 800 = 1.075.
    if (m_zoomMode == 0) {
        m_zoom = std::max(0.1, area.width() / page.width());
        if (page.height() * m_zoom > viewport.height())
            m_zoom = std::max(0.1, (area.width() - m_scroll->verticalScrollBar()->sizeHint().width()) / page.width());
    } else if (m_zoomMode < 0) {
        // The smaller ratio wins so that both sides fit: with the sizes above 676 / 1100 = 0.61,
        // not 1.095.
        m_zoom = std::max(0.1, std::min(area.width() / page.width(), area.height() / page.height()));
    } else {
        m_zoom = m_zoomMode / 100.0;
    }
    // The picture is painted at this zoom, and what is found is marked at it.
    m_zoom = BoundedPageZoom(page, m_zoom);
}

QImage ReportPreviewDialog::currentImage() const
{
    if (m_prepared.pages.empty())
        return {};
    QImage image = RenderReportPage(m_prepared.pages[static_cast<size_t>(m_page)], m_zoom);
    // The hit is kept while other pages are shown, and its mark appears again when the user comes
    // back to its page.
    if (m_foundPage == m_page && m_foundIndex >= 0) {
        QPainter painter(&image);
        // The rectangle is in page units; the scaled painter puts the mark where the text was
        // painted at the same factor.
        painter.scale(m_zoom, m_zoom);
        const QRectF r =
            m_prepared.pages[static_cast<size_t>(m_page)].primitives[static_cast<size_t>(m_foundIndex)].rect;
        painter.fillRect(r, QColor(255, 230, 0, 90));
        painter.setPen(QPen(QColor(230, 150, 0), 1));
        painter.drawRect(r);
    }
    return image;
}

void ReportPreviewDialog::render()
{
    m_view->setPixmap(QPixmap::fromImage(currentImage()));
    // The scroll area does not resize its widget, so the label has to take the picture's size
    // itself for the scroll bars to match.
    m_view->adjustSize();
}

bool ReportPreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A fixed percentage does not depend on the window, so only the two fits are worked out again.
    // The event is passed on either way.
    if (watched == m_scroll && event->type() == QEvent::Resize && m_zoomMode <= 0) {
        updateZoomFactor();
        render();
    }
    return QDialog::eventFilter(watched, event);
}

// Starts just after the last hit, even if the user has turned pages since, or else at the current
// page, and wraps at the end. With 3 pages and a hit at entry 4 of page 1, it looks at page 1 from
// entry 5, then at pages 2 and 0, then at page 1 from entry 0. This fourth visit is why the loop
// runs to visited <= pages: it covers the earlier entries and finds a sole hit again.
bool ReportPreviewDialog::findNext(const QString& text)
{
    const int pages = m_prepared.pageCount();
    int page = m_foundPage >= 0 ? m_foundPage : m_page;
    int index = m_foundPage >= 0 ? m_foundIndex + 1 : 0;
    for (int visited = 0; visited <= pages; ++visited) {
        const auto& primitives = m_prepared.pages[static_cast<size_t>(page)].primitives;
        for (int i = index; i < static_cast<int>(primitives.size()); ++i) {
            const ReportPrimitive& p = primitives[static_cast<size_t>(i)];
            if (p.kind == PrimitiveKind::Text && p.text.contains(text, Qt::CaseInsensitive)) {
                m_foundPage = page;
                m_foundIndex = i;
                m_page = page;
                m_pageEdit->setValue(page + 1);
                render();
                // The label's pixels are page units times the factor, so the centre of the hit is
                // scaled before scrolling to it.
                m_scroll->ensureVisible(static_cast<int>(p.rect.center().x() * m_zoom),
                                        static_cast<int>(p.rect.center().y() * m_zoom));
                return true;
            }
        }
        page = (page + 1) % pages;
        index = 0;
    }
    // Forgetting the hit takes the old mark off the picture and lets the next search start at the
    // current page.
    m_foundPage = -1;
    m_foundIndex = -1;
    render();
    return false;
}

void ReportPreviewDialog::exportFile(const QString& caption, const QString& suffix, const QString& filter,
                                     const std::function<void(const PreparedReport&, const QString&)>& write)
{
    const QString file = Dialogs().saveFileName(caption, exportName(m_report, suffix), filter);
    if (file.isEmpty())
        return;
    // A DataError while writing is shown and the preview stays open, so the user can choose
    // another file.
    try {
        write(m_prepared, file);
    } catch (const DataError& e) {
        ShowError(e.message());
    }
}

void ReportPreviewDialog::exportPdf()
{
    exportFile(QStringLiteral("PDF-Datei speichern"), QStringLiteral(".pdf"), QStringLiteral("PDF-Dateien (*.pdf)"),
               WriteReportPdf);
}

void ReportPreviewDialog::exportRtf()
{
    exportFile(QStringLiteral("RTF-Datei speichern"), QStringLiteral(".rtf"), QStringLiteral("RTF-Dateien (*.rtf)"),
               WriteReportRtf);
}

void ReportPreviewDialog::print()
{
    try {
        (void)m_report.PrintPrepared(m_prepared);
    } catch (const DataError& e) {
        ShowError(e.message());
    }
}

void ShowReportPreview(ZorvDevReport& report, PreparedReport prepared, QWidget* parent)
{
    // exec returns only once the window is closed, so the caller's report has to stay valid until
    // then.
    ReportPreviewDialog dialog(report, std::move(prepared), parent);
    dialog.exec();
}
