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
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    TZorvDevDbGrid* m_grid;
};
