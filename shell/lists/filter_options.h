#pragma once

// TFORM_FILTEROPTIONS_DEFAULT_LIST ("Filteroptionen", filter options of the older list base): the
// filter window.

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class Dataset;
class QComboBox;
class QLineEdit;
class QToolButton;
class QTreeWidget;

namespace Ui {
class TFORM_FILTEROPTIONS_DEFAULT_LIST;
}

// One condition row of the filter window.
struct FilterCondition {
    QString field;
    QString op; // "=", ">", "<", ">=", "<=", "<>", "like" or "zwischen"
    QString value;
};

// The client-side filter expression of the condition rows: conditions on the same field are
// alternatives, conditions on different fields must all hold, "zwischen" ranges ("A;M") hold for
// every term. Rows without field, operator or value are left out. fieldOrder gives the order of
// the fields' groups (the entries of the field boxes).
QString BuildFilterText(const QStringList& fieldOrder, const std::vector<FilterCondition>& conditions);

// The filter window of the older list base: up to ten rows of field, operator and value build a
// filter expression that switches the list's dataset filter on and off without a new query.
// A tool window that the frame creates once and keeps; closing only hides it.
class TFORM_FILTEROPTIONS_DEFAULT_LIST : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxRows = 10;

    explicit TFORM_FILTEROPTIONS_DEFAULT_LIST(QWidget* owner = nullptr);
    ~TFORM_FILTEROPTIONS_DEFAULT_LIST() override;

    void SetDataSet(Dataset* dataset);
    Dataset* DataSet() const { return m_dataset; }
    // The caption becomes "[" + name + "] Filtern".
    void SetListName(const QString& name);
    QString ListName() const { return m_listName; }
    // 1 before the first show, 10 afterwards.
    int RowCount() const { return m_rowCount; }

    // The expression of the rows as they stand.
    QString BuildFilterText() const;

    void FormShow();
    // Builds the expression, hands it to the dataset and switches its filter on or off.
    void ToolButton_FilterOnOffClick();
    void ToolButton_FieldsOnOffClick() { ArrangeView(); }
    void ToolButton_FilterListOnOffClick() { ArrangeView(); }
    void Button_CancelClick() { hide(); }

    QComboBox* ComboBox_Fieldname(int row) const;
    QComboBox* ComboBox_Operator(int row) const;
    QLineEdit* Edit_FilterValue(int row) const;
    QToolButton* ToolButton_FilterOnOff() const;
    QToolButton* ToolButton_FieldsOnOff() const;
    QToolButton* ToolButton_FilterListOnOff() const;
    QWidget* Panel_FilterRows() const;
    QTreeWidget* ListView_ListFilter() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateRows();
    void ArrangeView();

    std::unique_ptr<Ui::TFORM_FILTEROPTIONS_DEFAULT_LIST> m_ui;
    QPointer<Dataset> m_dataset;
    QString m_listName;
    int m_rowCount = 1;
};
