#pragma once

#include <QTableView>

// A table whose first columns stay in place while the others scroll sideways: a second view of
// the same model and selection lies over the left edge and shows only those columns.
class FrozenColumnsView : public QTableView {
    Q_OBJECT
public:
    explicit FrozenColumnsView(QWidget* parent = nullptr);
    ~FrozenColumnsView() override;

    void setModel(QAbstractItemModel* model) override;
    void SetFrozenColumns(int count);
    int FrozenColumns() const { return m_count; }
    QTableView* FrozenView() const { return m_frozen; }
    // Width of a column in both views.
    void SetColumnWidth(int column, int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void syncColumns();
    void updateFrozenGeometry();

    QTableView* m_frozen;
    int m_count = 0;
};
