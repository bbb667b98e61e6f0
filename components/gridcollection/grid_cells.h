#pragma once

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

#include "components/panels/panel_painting.h"

// Check state of a check-box cell; hosts also pass the plain numbers 0, 1 and 2.
enum TGridCellState : quint8 { gcsUnchecked = 0, gcsChecked = 1, gcsLocked = 2 };
// What a cell shows; hosts also pass the plain numbers 0, 1 and 2.
enum TGridCellKind : quint8 { gckText = 0, gckCheckBox = 1, gckEmpty = 2 };
// Column alignment as AddColumn takes it.
enum TGridColumnAlignment : quint8 { gcaLeft = 0, gcaRight = 1, gcaCenter = 2 };

class TGridControl;

class TGridColumn {
public:
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption) { m_caption = caption; }
    int Width() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch) { m_stretch = stretch; }
    quint8 Alignment() const { return m_alignment; }
    void SetAlignment(quint8 alignment) { m_alignment = alignment; }
    // Kept with the column; the grid shows only cell hints.
    QString Hint() const { return m_hint; }
    void SetHint(const QString& hint) { m_hint = hint; }

private:
    QString m_caption;
    int m_width = 100;
    bool m_stretch = false;
    quint8 m_alignment = gcaLeft;
    QString m_hint;
};

class TGridHeader {
public:
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    TGridColumn* Column(int index) const;
    TGridColumn* AddColumn();

private:
    std::vector<std::unique_ptr<TGridColumn>> m_columns;
};

class TGridCell {
public:
    TGridCell(quint8 kind, const QString& text) : m_kind(kind), m_text(text) {}

    quint8 State() const { return m_state; }
    // The state a click returns to when a checked cell started locked; it follows every
    // change except the one made by the click on this very cell.
    quint8 InitialState() const { return m_initialState; }
    void SetChecked(quint8 state);
    bool ClickInProgress() const { return m_clicking; }

    quint8 Kind() const { return m_kind; }
    QString Text() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }
    QString Hint() const { return m_hint; }
    void SetHint(const QString& hint) { m_hint = hint; }
    PanelFontStyles FontStyle() const { return m_fontStyle; }
    void SetFontStyle(PanelFontStyles style) { m_fontStyle = style; }
    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor& color) { m_fontColor = color; }
    // Host object bound to the cell; not owned.
    void* Data() const { return m_data; }
    void SetData(void* data) { m_data = data; }

private:
    friend class TGridControl;
    quint8 m_state = gcsUnchecked;
    quint8 m_initialState = gcsUnchecked;
    bool m_clicking = false;
    quint8 m_kind;
    QString m_text;
    QString m_hint;
    PanelFontStyles m_fontStyle;
    QColor m_fontColor = Qt::black;
    void* m_data = nullptr;
};

class TGridRow {
public:
    TGridRow(int cellCapacity, bool groupHead) : m_cellCapacity(cellCapacity), m_groupHead(groupHead) {}

    // The grid's column count when the row was added: the row holds no more cells.
    int CellCapacity() const { return m_cellCapacity; }
    int CellCount() const { return static_cast<int>(m_cells.size()); }
    TGridCell* Cell(int index) const;
    // Throws std::out_of_range beyond CellCapacity.
    TGridCell* AddCell(quint8 kind, const QString& text = {});
    bool GroupHead() const { return m_groupHead; }
    void SetGroupHead(bool groupHead) { m_groupHead = groupHead; }
    // Host object bound to the row; not owned.
    void* Data() const { return m_data; }
    void SetData(void* data) { m_data = data; }

private:
    int m_cellCapacity;
    std::vector<std::unique_ptr<TGridCell>> m_cells;
    bool m_groupHead;
    void* m_data = nullptr;
};
