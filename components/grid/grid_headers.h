#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

class TZorvDevDbGrid;

// The title row: painted by the grid (sort symbols, ranks, pressed and flat looks); presses,
// moves and releases go to the grid, and only with Ctrl held to the header's own column
// moving and sizing.
class GridTitleHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridTitleHeader(TZorvDevDbGrid* grid);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    bool ownHandling(const QMouseEvent* event) const;
    TZorvDevDbGrid* m_grid;
    bool m_passedOn = false; // the current press went to the header's own handling
};

// The indicator column: the current-record mark, and click events of its own.
class GridIndicatorHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridIndicatorHeader(TZorvDevDbGrid* grid);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    TZorvDevDbGrid* m_grid;
};

// Data cells are painted by the grid's own cell drawing; editors take the designer's colours.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridCellDelegate(TZorvDevDbGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    // The text editor of a date cell.
    static bool IsDateEditor(const QWidget* editor);
    // Why the date typed into the cell editor cannot be taken; "" when it can (or none was typed).
    QString TypedDateError(QWidget* editor) const;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QWidget* editorFor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // Editors take the designer's colours and no frame.
    void styleEditor(QWidget* editor) const;
    // The field of a date column, whose cells take a date typed whole (TT.MM.JJJJ).
    bool isDateCell(const QModelIndex& index) const;
    TZorvDevDbGrid* m_grid;
};
