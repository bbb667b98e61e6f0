#pragma once

#include <QDialog>

#include <functional>

#include "reports/engine/prepared_report.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QToolBar;
class ZorvDevReport;

// The preview of a prepared report: zoom, page navigation, find, print and quick export
// (PDF, RTF) without leaving the window.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ReportPreviewDialog(ZorvDevReport& report, PreparedReport prepared, QWidget* parent = nullptr);
    ~ReportPreviewDialog() override;

    int currentPage() const { return m_page; } // 0-based
    void showPage(int page);
    // 0 fits the page width, -1 the whole page, otherwise percent.
    void setZoom(int percent);
    double zoomFactor() const { return m_zoom; }
    // Finds the next text containing the words (without regard to case); false when none follows.
    bool findNext(const QString& text);
    void exportPdf();
    void exportRtf();
    void print();
    const PreparedReport& prepared() const { return m_prepared; }
    // The current page as shown (screenshots).
    QImage currentImage() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tool bar's groups, each followed by a separator.
    void addOutputButtons(QToolBar* bar);
    void addZoomControls(QToolBar* bar);
    void addPageControls(QToolBar* bar);
    void addFindControls(QToolBar* bar);
    void exportFile(const QString& caption, const QString& suffix, const QString& filter,
                    const std::function<void(const PreparedReport&, const QString&)>& write);
    void render();
    void updateZoomFactor();

    ZorvDevReport& m_report;
    PreparedReport m_prepared;
    int m_page = 0;
    int m_zoomMode = 100;
    double m_zoom = 1;
    int m_foundPage = -1;
    int m_foundIndex = -1;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_view = nullptr;
    QSpinBox* m_pageEdit = nullptr;
    QLabel* m_pageCount = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QLineEdit* m_findEdit = nullptr;
};

// Shows the preview modally; the preview keeps the pages, not a copy of them.
void ShowReportPreview(ZorvDevReport& report, PreparedReport prepared, QWidget* parent);
