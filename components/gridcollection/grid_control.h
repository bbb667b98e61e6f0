#pragma once

#include <QDateTime>
#include <QImage>

#include <functional>
#include <memory>
#include <vector>

#include "components/common/stack_item.h"
#include "components/gridcollection/grid_cells.h"
#include "components/gridcollection/grid_colors.h"
#include "components/gridcollection/grid_title_button.h"
#include "components/panels/panel_events.h"

enum TCheckBoxStyle { cbsSTANDARD, cbsFLAT, cbsDEFAULT };

using TGridCellClickEvent = std::function<void(QObject* sender, TGridCell* cell)>;
// allow is true beforehand; false keeps a locked cell locked.
using TGridLockedCheckboxClickEvent = std::function<void(QObject* sender, TGridCell* cell, bool& allow)>;
using TGridMouseEvent = StackItemMouseEvent;

// A small owner-drawn grid with a title bar that collapses and closes it, a header row and rows
// of text and check-box cells. A group-head row's check cells summarise the member rows below it
// (up to the next head); ticking a head ticks its members. State 2 locks a cell: clicking it asks
// OnLockedCheckboxClick. The host builds columns, rows and cells in code and reads states back.
class TGridControl : public StackItem {
    Q_OBJECT
public:
    static constexpr int kMaxColumns = 99;
    // Room between a cell's edges and its text or box.
    static constexpr int kCellInset = 4;

    explicit TGridControl(QWidget* parent = nullptr);
    ~TGridControl() override;

    // ---- structure
    // False at 99 columns; widths below 10 count as 10. Columns come before rows.
    bool AddColumn(const QString& caption, int width, const QString& hint = {}, quint8 alignment = gcaLeft,
                   bool stretch = false);
    // A group-head row.
    TGridRow* AddRow() { return AddRowEx(true); }
    TGridRow* AddRowEx(bool groupHead);
    TGridCell* GetCell(int column, int row) const;
    TGridRow* Row(int index) const;
    TGridColumn* Column(int index) const { return m_header.Column(index); }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int ColumnCount() const { return m_header.ColumnCount(); }
    TGridRow* GetRowOfCell(const TGridCell* cell) const;
    int RowIndexOf(const TGridRow* row) const;
    // Recomputes the group heads of every column (with at least two rows) and redraws.
    void UpdateGroupStates();
    // Recomputes the group heads of one column.
    void UpdateGroupState(int column);

    // ---- geometry
    // RowHeight x (rows + 1) + 24 expanded, 22 collapsed; never below 20.
    int ControlHeight() const;
    // Fits the stretch columns and the last column to the width (done before every drawing);
    // the other columns grow to their widest text.
    void FitColumnWidths();
    // Row under a point inside the control; -1 above the first row or below the last.
    int RowAt(int y) const;
    // Column under x; -1 outside.
    int ColumnAt(int x) const;
    TGridCell* CellAt(const QPoint& pos) const;
    // Left edge and clipped width of a column after FitColumnWidths.
    QRect CellRect(int column, int row) const;

    // ---- properties
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // Invalid: none.
    QDateTime TimeStamp() const { return m_timeStamp; }
    void SetTimeStamp(const QDateTime& time);
    bool ShowTime() const { return m_showTime; }
    void SetShowTime(bool on);
    bool BlinkTitleButton() const { return m_blinkTitleButton; }
    void SetBlinkTitleButton(bool on) { m_blinkTitleButton = on; }
    bool MouseHover() const { return m_mouseHover; }
    void SetMouseHover(bool on);
    PanelFontStyles HeaderFontStyle() const { return m_headerFontStyle; }
    void SetHeaderFontStyle(PanelFontStyles style);
    TCheckBoxStyle CheckBoxStyle() const { return m_checkBoxStyle; }
    void SetCheckBoxStyle(TCheckBoxStyle style);
    int RowHeight() const { return m_rowHeight; }
    void SetRowHeight(int height);

    const QImage& LockedBitmap() const { return m_lockedBitmap; }
    void SetLockedBitmap(const QImage& image);
    const QImage& CheckedBitmap() const { return m_checkedBitmap; }
    void SetCheckedBitmap(const QImage& image);
    const QImage& UncheckedBitmap() const { return m_uncheckedBitmap; }
    void SetUncheckedBitmap(const QImage& image);

    // Title, title-button and grid colours at once (the title button takes its five).
    TGridColors Colors() const;
    void SetColors(const TGridColors& colors);
    QColor TitleStartColor() const { return m_colors.titleStartColor; }
    void SetTitleStartColor(const QColor& c) { SetColor(&TGridColors::titleStartColor, c); }
    QColor TitleEndColor() const { return m_colors.titleEndColor; }
    void SetTitleEndColor(const QColor& c) { SetColor(&TGridColors::titleEndColor, c); }
    QColor TitleTextColor() const { return m_colors.titleTextColor; }
    void SetTitleTextColor(const QColor& c) { SetColor(&TGridColors::titleTextColor, c); }
    QColor TitleFocusText() const { return m_colors.titleFocusText; }
    void SetTitleFocusText(const QColor& c) { SetColor(&TGridColors::titleFocusText, c); }
    QColor GridHeaderColor() const { return m_colors.gridHeaderColor; }
    void SetGridHeaderColor(const QColor& c) { SetColor(&TGridColors::gridHeaderColor, c); }
    QColor GridHeaderTextColor() const { return m_colors.gridHeaderTextColor; }
    void SetGridHeaderTextColor(const QColor& c) { SetColor(&TGridColors::gridHeaderTextColor, c); }
    QColor GridBackColor() const { return m_colors.gridBackColor; }
    void SetGridBackColor(const QColor& c) { SetColor(&TGridColors::gridBackColor, c); }
    QColor GridGroupStateColor() const { return m_colors.gridGroupStateColor; }
    void SetGridGroupStateColor(const QColor& c) { SetColor(&TGridColors::gridGroupStateColor, c); }
    QColor GridTextColor() const { return m_colors.gridTextColor; }
    void SetGridTextColor(const QColor& c) { SetColor(&TGridColors::gridTextColor, c); }
    QColor GridLineColor() const { return m_colors.gridLineColor; }
    void SetGridLineColor(const QColor& c) { SetColor(&TGridColors::gridLineColor, c); }
    QColor GridHoverColor() const { return m_colors.gridHoverColor; }
    void SetGridHoverColor(const QColor& c) { SetColor(&TGridColors::gridHoverColor, c); }
    QColor FrameColor() const { return m_colors.frameColor; }
    void SetFrameColor(const QColor& c) { SetColor(&TGridColors::frameColor, c); }

    // Host keys.
    QString KeyText() const { return m_keyText; }
    void SetKeyText(const QString& key) { m_keyText = key; }
    int KeyNumber() const { return m_keyNumber; }
    void SetKeyNumber(int number) { m_keyNumber = number; }

    TGridTitleButton* TitleButton() const { return m_titleButton; }

    // ---- state under the pointer
    int HoverRow() const { return m_hoverRow; }
    bool TitleHovered() const { return m_titleHover; }
    // The caption as the title bar shows it now (cut with "..." when too long).
    QString DisplayedCaption() const;
    // Right end of the caption's room in the title bar.
    int TitleTextEnd() const;

    // Runs a click on a check-box cell as a left-button release over it does.
    void ClickCheckCell(TGridCell* cell);

    PanelNotifyEvent OnGridClick;
    PanelNotifyEvent OnTitleButtonClick;
    TGridMouseEvent OnGridMouseDown; // below the title bar
    TGridMouseEvent OnGridMouseUp;
    TGridCellClickEvent OnCellClick;
    TGridLockedCheckboxClickEvent OnLockedCheckboxClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void ExpandChanged() override;
    void BodyClick() override;
    // While the menu runs its "PopupComponent" property names this grid.
    void BeforePopup(QMenu* menu) override;

private:
    struct TitleLayout : TitleTime {
        QRect buttonRect; // empty without a visible button
    };
    TitleLayout LayoutTitle() const;
    // The width a column needs for the widest text of its cells, 0 without texts.
    int TextWidth(int column) const;
    void PlaceTitleButton();
    void SetColor(QColor TGridColors::*field, const QColor& color);
    void ToggleGroupCell(TGridCell* cell, int column, int row);
    void SetHoverCell(TGridCell* cell);

    // Drawing (grid_control_paint.cpp).
    void Render(QPainter& p);
    void DrawHeader(QPainter& p);
    void DrawRows(QPainter& p);
    void DrawColumnLines(QPainter& p, int top, int bottom);
    void DrawCheckBox(QPainter& p, const QRect& r, const TGridCell& cell);
    void DrawCheckBitmap(QPainter& p, const QRect& cellRect, const QImage& image);

    TGridHeader m_header;
    std::vector<std::unique_ptr<TGridRow>> m_rows;
    TGridTitleButton* m_titleButton = nullptr;
    QString m_caption;
    QDateTime m_timeStamp;
    bool m_showTime = true;
    bool m_blinkTitleButton = false;
    bool m_mouseHover = true;
    PanelFontStyles m_headerFontStyle;
    TCheckBoxStyle m_checkBoxStyle = cbsSTANDARD;
    int m_rowHeight = 18;
    QImage m_lockedBitmap;
    QImage m_checkedBitmap;
    QImage m_uncheckedBitmap;
    TGridColors m_colors;
    QString m_keyText = QStringLiteral("illegal_id");
    int m_keyNumber = -1;
    int m_hoverRow = -1;
    TGridCell* m_hoverCell = nullptr;
    bool m_titleHover = false;
    bool m_placingButton = false;
};
