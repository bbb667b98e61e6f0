#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "components/grid/grid_types.h"
#include "components/panels/panel_image_list.h"

class Field;
class TZorvDevDbGridColumns;

// A field of numbers (integers, floats, money): its values stand right and stay numbers in exports.
bool IsNumberField(const Field* field);

// Caption and alignment of a column's title cell.
struct TColumnTitle {
    QString Caption; // empty: the field's display label
    Qt::Alignment Alignment = Qt::AlignLeft;
};

// One column of a data grid: the field it shows, how it is drawn (text, check box, picture,
// record number), its sort state and rank, and its check-box value lists.
class TZorvDevColumn {
public:
    static constexpr int DefaultWidth = 64;

    explicit TZorvDevColumn(TZorvDevDbGridColumns* collection);

    TZorvDevDbGridColumns* Collection() const { return m_collection; }
    TZorvDevDbGrid* Grid() const;
    int Index() const;

    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& name);
    // The field of the grid's dataset; nullptr without one.
    Field* GetField() const;

    TColumnTitle& Title() { return m_title; }
    const TColumnTitle& Title() const { return m_title; }
    // The caption shown: the title's caption, else the field's label, else the field name.
    QString TitleCaption() const;
    void SetTitleCaption(const QString& caption);

    // Cell alignment: set explicitly, or right for numeric fields and left otherwise.
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment alignment);

    int Width() const { return m_width; }
    // Also records the width as FixedWidth unless AutoWidth is on.
    void SetWidth(int width);
    int FixedWidth() const { return m_fixedWidth; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool on);
    QColor Color() const { return m_color; } // invalid: the grid's window colour
    void SetColor(const QColor& color);

    bool ReadOnly() const { return m_readOnly; }
    // Index columns are always read-only.
    void SetReadOnly(bool on);
    TZorvColumnDrawStyle DrawStyle() const { return m_drawStyle; }
    void SetDrawStyle(TZorvColumnDrawStyle style);
    bool TextEllipsis() const { return m_textEllipsis; }
    void SetTextEllipsis(bool on);
    bool AutoWidth() const { return m_autoWidth; }
    void SetAutoWidth(bool on);

    TZorvDevSorting SortState() const { return m_sortState; }
    int SortIndex() const { return m_sortIndex; }
    bool IsSorted() const
    {
        return m_sortState == TZorvDevSorting::ssAscending || m_sortState == TZorvDevSorting::ssDescending;
    }
    // Both setters sort in the multi-column manner, whatever the grid's SortExclusive says.
    void SetSortState(TZorvDevSorting state);
    void SetSortIndex(int index);
    // The one routine behind every sort change (title clicks, setters, menu, assignment).
    void ApplySort(TZorvDevSorting state, int rank, bool multiColumn);

    QString ValueChecked() const { return m_valueChecked; }
    QString ValueUnchecked() const { return m_valueUnchecked; }
    void SetValueChecked(const QString& values);
    void SetValueUnchecked(const QString& values);
    PanelImageList* ImageList() const { return m_imageList; }
    void SetImageList(PanelImageList* images);
    QStringList PickList() const { return m_pickList; }
    void SetPickList(const QStringList& list);
    QString Description() const { return m_description; }
    void SetDescription(const QString& text) { m_description = text; }
    QString IndexFormat() const { return m_indexFormat; }
    void SetIndexFormat(const QString& format);

    // 0 unchecked, 1 checked, 2 undetermined, for the dataset's current record.
    int GetCheckState() const;
    // Writes the state into the field when the grid may modify it (puts the dataset into edit).
    void SetCheckState(int state);
    // 0 becomes 1; 1 and 2 become 0.
    void ToggleCheck();

    void Assign(const TZorvDevColumn& other);
    void RestoreDefaults();

private:
    friend class TZorvDevDbGridColumns;
    friend class TZorvDevDbGrid;
    enum class Change { Repaint, Geometry, Structure };
    void changed(Change change);
    bool canModify() const;

    TZorvDevDbGridColumns* m_collection;
    QString m_fieldName;
    TColumnTitle m_title;
    Qt::Alignment m_alignment;
    bool m_alignmentSet = false;
    int m_width = DefaultWidth;
    int m_fixedWidth = DefaultWidth;
    bool m_visible = true;
    QColor m_color;
    bool m_readOnly = false;
    TZorvColumnDrawStyle m_drawStyle = TZorvColumnDrawStyle::cdsDefault;
    bool m_textEllipsis = false;
    bool m_autoWidth = false;
    TZorvDevSorting m_sortState = TZorvDevSorting::ssUnsorted;
    int m_sortIndex = -1;
    QString m_valueChecked;
    QString m_valueUnchecked;
    QPointer<PanelImageList> m_imageList;
    QStringList m_pickList;
    QString m_description;
    QString m_indexFormat;
};

// The columns of a grid. Columns added in code are kept ("customized"); without any the grid
// shows one column per visible field of its dataset and rebuilds them when the fields change.
class TZorvDevDbGridColumns {
public:
    explicit TZorvDevDbGridColumns(TZorvDevDbGrid* grid);
    ~TZorvDevDbGridColumns();

    TZorvDevDbGrid* Grid() const { return m_grid; }
    int Count() const { return static_cast<int>(m_items.size()); }
    TZorvDevColumn* Items(int index) const;
    TZorvDevColumn* operator[](int index) const { return Items(index); }
    int IndexOf(const TZorvDevColumn* column) const;
    TZorvDevColumn* FindByField(const QString& fieldName) const;

    TZorvDevColumn* Add();
    TZorvDevColumn* Add(const QString& fieldName, const QString& caption = {},
                        int width = TZorvDevColumn::DefaultWidth);
    void Delete(int index);
    void Clear();
    void Move(int from, int to);
    // True once columns were added in code.
    bool Customized() const { return m_customized; }

private:
    friend class TZorvDevDbGrid;
    // The grid's own default columns (one per visible field).
    void RebuildDefault(const QStringList& fieldNames);

    TZorvDevDbGrid* m_grid;
    std::vector<std::unique_ptr<TZorvDevColumn>> m_items;
    bool m_customized = false;
};

// The ";"-separated entries of a check value list, trimmed.
QStringList SplitCheckValues(const QString& values);
// Check state of a field value: 2 for NULL; Boolean fields 1/0; others by the value lists
// (case-insensitive), 2 when the text is in both or in neither.
int CheckStateOfValue(const Field& field, const QVariant& value, const QString& checked, const QString& unchecked);
