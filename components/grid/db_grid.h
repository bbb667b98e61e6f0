#pragma once

#include <QFont>
#include <QPointer>
#include <QTableView>

#include <memory>

#include "components/grid/grid_column.h"
#include "components/grid/grid_designer.h"
#include "components/grid/grid_export_options.h"
#include "components/grid/grid_types.h"
#include "data/dataset/dataset.h"

class QAbstractButton;
class QMenu;
class QPainter;
class DatasetModel;
class GridModel;
class GridTitleHeader;
class GridIndicatorHeader;
class GridCellDelegate;

// The brush and font a cell is drawn with; hosts change them in OnDrawColumnCell and then
// call DefaultDrawColumnCell. Valid only while a cell is being drawn.
struct TGridCanvas {
    QPainter* Painter = nullptr;
    QColor Brush;
    QFont Font;
    QColor FontColor;
};

// The data grid of every list screen and most dialogs: a table view over a dataset with
// designer colours, columns drawn as text, check box, picture or record number, sorting by
// title click published as a sort text, one stretching column, per-area click events and
// a top-left menu with CSV and HTML export. It knows no table and no business rule.
//
// Geometry: the title row is the horizontal header, the indicator column the vertical
// header and the top-left cell the corner between them. Raw column indexes count the
// indicator column as 0 when it is shown.
class TZorvDevDbGrid : public QTableView {
    Q_OBJECT
public:
    explicit TZorvDevDbGrid(QWidget* parent = nullptr);
    ~TZorvDevDbGrid() override;

    // ---- data
    Dataset* DataSource() const { return m_dataset; }
    void SetDataSource(Dataset* dataset);
    // A dataset is assigned and open.
    bool DataLinkActive() const;
    DatasetModel* datasetModel() const { return m_sourceModel.get(); }
    GridModel* gridModel() const { return m_model; }

    TZorvDevDbGridColumns& Columns() { return m_columns; }
    const TZorvDevDbGridColumns& Columns() const { return m_columns; }
    // The column of the current cell.
    int SelectedIndex() const;
    void SetSelectedIndex(int column);
    TZorvDevColumn* SelectedColumn() const { return m_columns.Items(SelectedIndex()); }
    Field* SelectedField() const;

    // ---- properties
    TDBGridOptions Options() const { return m_options; }
    void SetOptions(TDBGridOptions options);
    bool HasOption(TDBGridOption option) const { return m_options.testFlag(option); }
    bool DefaultDrawing() const { return m_defaultDrawing; }
    void SetDefaultDrawing(bool on);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on);
    // Qt paints every widget double-buffered; kept as the forms set them.
    bool DoubleBuffered() const { return m_doubleBuffered; }
    void SetDoubleBuffered(bool on) { m_doubleBuffered = on; }
    bool ParentBackground() const { return m_parentBackground; }
    void SetParentBackground(bool on) { m_parentBackground = on; }
    TScrollStyle AlwaysScroll() const { return m_alwaysScroll; }
    void SetAlwaysScroll(TScrollStyle style);
    TZorvDevDbGridDesigner* Designer() const { return m_designer; }
    void SetDesigner(TZorvDevDbGridDesigner* designer);
    TZorvDevDbGridExportOptions& ExportOptions() { return m_exportOptions; }
    void SetExportOptions(const TZorvDevDbGridExportOptions& options) { m_exportOptions.Assign(options); }
    bool ExtDblClicks() const { return m_extDblClicks; }
    void SetExtDblClicks(bool on) { m_extDblClicks = on; }
    bool SortByTitleClick() const { return m_sortByTitleClick; }
    void SetSortByTitleClick(bool on);
    TZorvDevSortLayout SortLayout() const { return m_sortLayout; }
    void SetSortLayout(TZorvDevSortLayout layout);
    bool SortExclusive() const { return m_sortExclusive; }
    void SetSortExclusive(bool on);
    bool TopLeftMenuEnabled() const { return m_topLeftMenuEnabled; }
    void SetTopLeftMenuEnabled(bool enabled);
    QString TopLeftMenuLabelExporting() const { return m_labelExporting; }
    void SetTopLeftMenuLabelExporting(const QString& label) { m_labelExporting = label; }
    QString TopLeftMenuLabelSorting() const { return m_labelSorting; }
    void SetTopLeftMenuLabelSorting(const QString& label) { m_labelSorting = label; }
    QString TopLeftMenuLabelUser(int number) const;
    void SetTopLeftMenuLabelUser(int number, const QString& label);
    TZorvDevDbGridTitleOptions TitleOptions() const { return m_titleOptions; }
    void SetTitleOptions(TZorvDevDbGridTitleOptions options);
    QColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(const QColor& color);
    QFont TitleFont() const { return m_titleFont; }
    QColor TitleFontColor() const { return m_titleFontColor; }
    void SetTitleFont(const QFont& font, const QColor& color = QColor());
    // Height of data rows and of the title row.
    int DefaultRowHeight() const;

    int PressedTitleColumn() const { return m_pressedTitleColumn; }
    bool Exporting() const { return m_exporting; }

    // Forms built in code may bracket their settings: no sort or design events meanwhile.
    void BeginLoad();
    void EndLoad();
    bool Loading() const { return m_loading; }

    // ---- sorting
    // The sort list joined with "," in rank order ("Name ASC,Ort DESC"); empty when unsorted.
    QString GetSortText() const { return m_sortList.join(u','); }
    int SortCount() const { return static_cast<int>(m_sortList.size()); }
    QString GetSortEntry(int index) const { return m_sortList.value(index); }

    // ---- drawing
    TGridCanvas& Canvas() { return m_canvas; }
    // The view row being drawn and a field's value in it: the current record of the dataset
    // stays where it is while cells are drawn, so draw handlers read the drawn row here.
    int DrawingRow() const;
    QVariant DrawingValue(const QString& fieldName) const;
    // Whether the grid draws the cell being drawn in the selection colours: the selected cell
    // while the grid has the focus or always shows its selection, and the marked rows of a
    // multi-select grid. Draw handlers that give a cell their own background ask here.
    bool HighlightCell(TGridDrawState state) const;
    // Draws one data cell by its column's draw style with the canvas brush and font.
    void DefaultDrawColumnCell(const QRect& rect, int dataCol, TZorvDevColumn* column, TGridDrawState state);

    // ---- top-left menu and export
    virtual void ShowTopLeftMenu();
    // The menu as ShowTopLeftMenu pops it up.
    std::unique_ptr<QMenu> CreateTopLeftMenu();
    // Format 1 CSV, 2 HTML; an empty name asks for one. Throws DataError for an unusable
    // extension and for input/output failures.
    void ExportToFile(int format, const QString& fileName = {});
    bool ChooseExportFile(const QString& title, QString& fileName, int format);
    // The whole file as text (CSV still to be encoded in the ANSI code page).
    QString BuildCsvText();
    QString BuildHtmlText();
    QString GetCellText(TZorvDevColumn* column) const;

    // ---- hints
    // The hint of a column's title by the title options; empty without one.
    QString TitleHintText(int column) const;

    // ---- parts of the view (tests and hosts)
    QAbstractButton* TopLeftCell() const { return m_corner; }
    int IndicatorOffset() const { return HasOption(TDBGridOption::dgIndicator) ? 1 : 0; }

    // ---- called by columns, designers and the model
    void LayoutChanged();
    void ColumnGeometryChanged();
    void SortColumnsChanged(TZorvDevColumn* column, bool multiColumn);
    void RebuildSortList();
    void DesignerChanged(TZorvDevDbGridDesigner* designer);
    void DesignerDestroyed(TZorvDevDbGridDesigner* designer);
    bool CanEditColumn(int column) const;
    // The draw style in effect (a designer without the matching option draws text).
    TZorvColumnDrawStyle ShownDrawStyle(const TZorvDevColumn* column) const;

    // ---- events
    TGridDrawDataCellEvent OnDrawDataCell;
    TGridDrawColumnCellEvent OnDrawColumnCell;
    TGridColumnEvent OnCellDblClick;
    TGridColumnEvent OnCellClick; // a data cell clicked (left release), before OnCellsClick
    TGridNotifyEvent OnCellsClick;
    TGridNotifyEvent OnCellsDblClick;
    TGridNotifyEvent OnDblClick; // the plain double click (ExtDblClicks off)
    TGridNotifyEvent OnDesignChange;
    TGridNotifyEvent OnGridSortChange;
    TGridNotifyEvent OnIndicatorsClick;
    TGridNotifyEvent OnIndicatorsDblClick;
    TGridNotifyEvent OnTitlesClick;
    TGridNotifyEvent OnTitlesDblClick;
    TGridColumnEvent OnTitleDblClick;
    TGridNotifyEvent OnTopLeftClick;
    TGridNotifyEvent OnTopLeftDblClick;
    TGridNotifyEvent OnTopLeftMenuUser1Click; // sender: the menu entry (QAction)
    TGridNotifyEvent OnTopLeftMenuUser2Click;
    TGridNotifyEvent OnTopLeftMenuUser3Click;

Q_SIGNALS:
    // The sort changed: the owning frame hands the text to its dataset (ApplyGridSortText).
    void GridSortChanged(const QString& sortText);

protected:
    // Steps a descendant may take over, in the order the grid runs them (drawing first).
    virtual void PaintDataCell(const QRect& rect, int dataCol, TZorvDevColumn* column, TGridDrawState state);
    virtual void UpdateAutoWidth();
    virtual void DoDrawDataCell(const QRect& rect, Field* field, TGridDrawState state);
    virtual void DoDrawColumnCell(const QRect& rect, int dataCol, TZorvDevColumn* column, TGridDrawState state);
    virtual void DoTopLeftClick();
    virtual void DoTopLeftDblClick();
    virtual void DoIndicatorsClick();
    virtual void DoIndicatorsDblClick();
    virtual void DoCellsDblClick();
    virtual void DoTitlesDblClick();
    virtual void DoCellsClick();
    virtual void DoTitleClick(TZorvDevColumn* column, Qt::KeyboardModifiers modifiers);
    virtual void DoCellDblClick(TZorvDevColumn* column);
    virtual void DoTitleDblClick(TZorvDevColumn* column);
    virtual void DoGridSortChange();
    virtual void DesignChange();

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    friend class GridTitleHeader;
    friend class GridIndicatorHeader;
    friend class GridCellDelegate;

    // ---- data link
    void syncFromDataset();
    void datasetReset();
    // A date typed into the open cell editor reaches the record before it is posted, or stops
    // the post (DataError) when it is no complete date.
    void takeTypedDate();
    QStringList defaultFieldNames() const;
    void applyColumnGeometry();
    void applyEditTriggers();
    int lineWidth() const { return HasOption(TDBGridOption::dgColLines) ? 1 : 0; }
    int rowLineWidth() const { return HasOption(TDBGridOption::dgRowLines) ? 1 : 0; }
    bool showsCheckBox(int column) const;
    void toggleCheckCell();
    void resetEditorText();
    void setPressedTitleColumn(int rawColumn);

    // ---- title and corner mouse handling (from the headers)
    void titleMousePress(QMouseEvent* event, int column);
    void titleMouseMove(QMouseEvent* event, int column);
    void titleMouseRelease(QMouseEvent* event, int column);
    void titleDoubleClick(QMouseEvent* event, int column);
    void showTitleHint(const QPoint& globalPos, int column);
    bool titleHasHandCursor(int column) const;

    // ---- drawing (grid_paint.cpp)
    void paintCell(QPainter& p, const QRect& rect, const QModelIndex& index);
    void paintTitleCell(QPainter& p, const QRect& rect, int column);
    void paintIndicatorCell(QPainter& p, const QRect& rect, int row);
    void paintTopLeftCell(QPainter& p, const QRect& rect);
    struct FixedColors {
        QColor back, text, mid;
    };
    FixedColors fixedColors() const;
    QRect paintFixedFrame(QPainter& p, const QRect& rect, bool pressed, const FixedColors& colors) const;
    bool rowIsOdd(int row) const;
    bool gridFocused() const;
    bool activeRow(int row) const;
    bool shownActiveRow() const;
    QColor cellLineColor() const;
    QColor fixedLineColor() const;

    // ---- export (grid_export.cpp)
    template <typename RowWriter> void walkRecords(RowWriter&& writeRow);

    QPointer<Dataset> m_dataset;
    std::unique_ptr<DatasetModel> m_sourceModel;
    GridModel* m_model = nullptr;
    GridTitleHeader* m_titleHeader = nullptr;
    GridIndicatorHeader* m_indicatorHeader = nullptr;
    GridCellDelegate* m_delegate = nullptr;
    QAbstractButton* m_corner = nullptr;
    QList<QMetaObject::Connection> m_datasetConnections;
    TZorvDevDbGridColumns m_columns;

    TDBGridOptions m_options = DefaultGridOptions;
    bool m_defaultDrawing = true;
    bool m_readOnly = true;
    bool m_doubleBuffered = true;
    bool m_parentBackground = false;
    TScrollStyle m_alwaysScroll = TScrollStyle::ssNone;
    QPointer<TZorvDevDbGridDesigner> m_designer;
    TZorvDevDbGridExportOptions m_exportOptions;
    bool m_extDblClicks = true;
    bool m_sortByTitleClick = false;
    TZorvDevSortLayout m_sortLayout = TZorvDevSortLayout::slHidden;
    bool m_sortExclusive = true;
    bool m_topLeftMenuEnabled = false;
    QString m_labelExporting, m_labelSorting, m_labelUser[3];
    TZorvDevDbGridTitleOptions m_titleOptions;
    QColor m_fixedColor;
    QFont m_titleFont;
    QColor m_titleFontColor;

    QStringList m_sortList;
    int m_pressedTitleColumn = -1;
    bool m_titlePressed = false; // a left press on a title is being held
    int m_drawRow = -1;          // the grid row being drawn
    bool m_exporting = false;
    bool m_inAutoWidth = false;
    bool m_loading = false;
    bool m_syncing = false;
    int m_currentColumn = 0; // kept across resets of the model
    int m_modelChanging = 0; // rows of the model are being inserted, removed, moved or reset
    bool m_applyingGeometry = false;
    QString m_titleHint;
    TGridCanvas m_canvas;
};
