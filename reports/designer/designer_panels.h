#pragma once

#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

#include <vector>

class QTableWidget;
class ReportDesignModel;
struct ReportDataSetFields;
struct ReportScriptFunction;

// The datasets the report can read and their fields. A field dragged onto a band becomes a text
// object showing it.
class DataTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit DataTree(QWidget* parent = nullptr);
    void setDataSets(const std::vector<ReportDataSetFields>& dataSets);
    // The field of an item as "Dataset", "Field"; empty for a dataset.
    static QStringList FieldOf(const QTreeWidgetItem* item);
    // What a dragged field carries: ReportFieldMimeType and "[Dataset.Field]" as text.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;

protected:
    QStringList mimeTypes() const override;
};

// The functions a report can call: the ones the frame registered under their category and the
// report engine's own.
void FillFunctionCatalogue(QTreeWidget& tree, const std::vector<ReportScriptFunction>& functions);

// The report variables: name and the expression of their start value.
class VariablesEditor : public QWidget {
    Q_OBJECT
public:
    explicit VariablesEditor(ReportDesignModel& model, QWidget* parent = nullptr);
    // Shows the model's variables unless they are what the table already says.
    void refresh();
    QTableWidget& table() const { return *m_table; }
    void addVariable();
    void removeVariable();

private:
    void commit();

    ReportDesignModel& m_model;
    QTableWidget* m_table;
    bool m_showing = false;
};
