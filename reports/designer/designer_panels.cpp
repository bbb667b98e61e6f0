/*
 * Fills the designer's side panels: a tree of dataset fields to drag onto the canvas, a catalogue
 * of functions for expressions, and a table of the report's variables. The trees are filled from
 * lists and hold the text a drag or an insertion needs. The table mirrors the model: a cell edit
 * runs commit(), which sends the whole list to the model, and refresh() copies the model back
 * where the two differ. m_showing keeps refresh() from triggering commit().
 */
#include "reports/designer/designer_panels.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "reports/designer/design_model.h"
#include "reports/designer/design_rules.h"
#include "reports/designer/design_scene.h"
#include "reports/run/zorv_dev_report.h"

namespace {

// The declaration is shown in the tree and also yields the text to insert, so it must start with
// the function's name or with "[". Both texts are read as UTF-8.
struct EngineFunction {
    const char* declaration;
    const char* description;
};

// The report engine's own functions, offered in every report.
constexpr EngineFunction EngineFunctions[] = {
    {"IIF(Bedingung, Dann, Sonst)", "Dann, wenn die Bedingung zutrifft, sonst Sonst"},
    {"Today()", "das heutige Datum"},
    {"FormatDate(Datum, Format)", "Datum als Text, ohne Format dd.MM.yyyy"},
    {"FormatDateTime(Zeitpunkt, Format)", "Datum und Uhrzeit als Text, ohne Format dd.MM.yyyy hh:mm"},
    {"FormatNumber(Zahl, Stellen)", "Zahl mit deutschen Trennzeichen"},
    {"FormatCurrency(Betrag)", "Betrag in Euro: 1.234,50 €"},
    {"COUNT()", "Anzahl der Datensätze (Gruppenfuß, Berichtsfuß)"},
    {"SUM(Ausdruck)", "Summe (Gruppenfuß, Berichtsfuß)"},
    {"AVG(Ausdruck)", "Mittelwert (Gruppenfuß, Berichtsfuß)"},
    {"MIN(Ausdruck)", "kleinster Wert (Gruppenfuß, Berichtsfuß)"},
    {"MAX(Ausdruck)", "größter Wert (Gruppenfuß, Berichtsfuß)"},
    {"[Page]", "die aktuelle Seite"},
    {"[TotalPages]", "die Zahl der Seiten"},
    {"[Line]", "die Zeilennummer im Band"},
    {"[Date]", "das heutige Datum"},
    {"[Time]", "die Uhrzeit"},
};

} // namespace

DataTree::DataTree(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TreeWidget_Data"));
    setHeaderHidden(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void DataTree::setDataSets(const std::vector<ReportDataSetFields>& dataSets)
{
    clear();
    for (const ReportDataSetFields& set : dataSets) {
        auto* top = new QTreeWidgetItem(this, {set.name});
        // A new tree item can be dragged by default, so the flags are set without
        // ItemIsDragEnabled here and on the hint row; FieldOf() takes that flag as the mark of a
        // real field.
        top->setFlags(Qt::ItemIsEnabled);
        for (const QString& field : set.fields) {
            auto* item = new QTreeWidgetItem(top, {field});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
            item->setToolTip(0, u'[' + set.name + u'.' + field + u']');
        }
        if (set.fields.isEmpty()) {
            auto* hint = new QTreeWidgetItem(top, {QStringLiteral("(Felder erst nach dem Öffnen)")});
            hint->setFlags(Qt::ItemIsEnabled);
            hint->setForeground(0, Qt::gray);
        }
        top->setExpanded(true);
    }
}

// Gives either an empty list or exactly dataset and field, the two parts DesignView expects in a
// drop. Dataset rows fail the parent test, hint rows the drag flag.
QStringList DataTree::FieldOf(const QTreeWidgetItem* item)
{
    if (!item || !item->parent() || !(item->flags() & Qt::ItemIsDragEnabled))
        return {};
    return {item->parent()->text(0), item->text(0)};
}

QStringList DataTree::mimeTypes() const
{
    return {QLatin1String(ReportFieldMimeType), QStringLiteral("text/plain")};
}

QMimeData* DataTree::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    const QStringList field = items.isEmpty() ? QStringList() : FieldOf(items.first());
    // No data means no drag: the item view starts none when it gets null.
    if (field.isEmpty())
        return nullptr;
    auto* mime = new QMimeData;
    // The field Ort of the dataset Kunden travels as the two names with a line break between them
    // for the canvas, and as [Kunden.Ort] for targets that take plain text.
    mime->setData(QLatin1String(ReportFieldMimeType), field.join(u'\n').toUtf8());
    mime->setText(u'[' + field.join(u'.') + u']');
    return mime;
}

void FillFunctionCatalogue(QTreeWidget& tree, const std::vector<ReportScriptFunction>& functions)
{
    tree.clear();
    tree.setHeaderHidden(true);
    std::map<QString, QTreeWidgetItem*> categories;
    // Creates a category on first use, so they are added in the order of their first function.
    // Script functions filed under "Allgemein" share that node with the engine's own.
    auto category = [&](const QString& name) {
        auto it = categories.find(name);
        if (it == categories.end()) {
            auto* item = new QTreeWidgetItem(&tree, {name});
            item->setExpanded(true);
            it = categories.emplace(name, item).first;
        }
        return it->second;
    };
    for (const ReportScriptFunction& f : functions) {
        auto* item = new QTreeWidgetItem(category(f.category), {f.declaration});
        item->setToolTip(0, f.description.isEmpty() ? f.declaration : f.description);
        item->setData(0, Qt::UserRole, QString(f.name() + u'('));
    }
    for (const EngineFunction& f : EngineFunctions) {
        const QString declaration = QString::fromUtf8(f.declaration);
        auto* item = new QTreeWidgetItem(category(QStringLiteral("Allgemein")), {declaration});
        item->setToolTip(0, QString::fromUtf8(f.description));
        // SUM(Ausdruck) is cut at its bracket to "SUM(", ready for the arguments, while [Page] is
        // kept whole.
        const QString call = declaration.startsWith(u'[') ? declaration : declaration.section(u'(', 0, 0) + u'(';
        item->setData(0, Qt::UserRole, call);
    }
    tree.expandAll();
}

VariablesEditor::VariablesEditor(ReportDesignModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_table(new QTableWidget(0, 2, this))
{
    setObjectName(QStringLiteral("VariablesEditor"));
    m_table->setObjectName(QStringLiteral("Table_Variablen"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Ausdruck")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    auto* add = new QPushButton(QStringLiteral("&Neu"), this);
    add->setObjectName(QStringLiteral("BitBtn_VariableNeu"));
    auto* remove = new QPushButton(QStringLiteral("&Löschen"), this);
    remove->setObjectName(QStringLiteral("BitBtn_VariableLoeschen"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &VariablesEditor::addVariable);
    connect(remove, &QPushButton::clicked, this, &VariablesEditor::removeVariable);
    connect(m_table, &QTableWidget::itemChanged, this, [this] {
        if (!m_showing)
            commit();
    });
    refresh();
}

// When table and model agree, as after most commits, the table is left alone and keeps its items
// and current cell. A name typed with blanks round it is stored trimmed, so the two differ and the
// table is filled again.
void VariablesEditor::refresh()
{
    const std::vector<ReportVariable>& variables = m_model.definition().variables;
    bool same = m_table->rowCount() == static_cast<int>(variables.size());
    for (int r = 0; same && r < m_table->rowCount(); ++r)
        same = m_table->item(r, 0) && m_table->item(r, 1) &&
               m_table->item(r, 0)->text() == variables[static_cast<size_t>(r)].name &&
               m_table->item(r, 1)->text() == variables[static_cast<size_t>(r)].expression;
    if (same)
        return;
    // Filling cells fires itemChanged as typing does. Without the flag, commit() would read a
    // half-filled table, where a missing cell counts as an empty name.
    ScopedValue showing(m_showing, true);
    m_table->setRowCount(static_cast<int>(variables.size()));
    for (int r = 0; r < m_table->rowCount(); ++r) {
        m_table->setItem(r, 0, new QTableWidgetItem(variables[static_cast<size_t>(r)].name));
        m_table->setItem(r, 1, new QTableWidgetItem(variables[static_cast<size_t>(r)].expression));
    }
}

// All rows or none: at the first invalid name the message is shown, refresh() puts the model's
// values back and nothing is sent. Names are trimmed, expressions kept as typed.
void VariablesEditor::commit()
{
    std::vector<ReportVariable> variables;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const QString name = m_table->item(r, 0) ? m_table->item(r, 0)->text().trimmed() : QString();
        const QString expression = m_table->item(r, 1) ? m_table->item(r, 1)->text() : QString();
        if (!IsValidDesignName(name)) {
            ShowError(QStringLiteral("Der Variablenname \"%1\" ist nicht gültig: erlaubt sind Buchstaben, Ziffern und "
                                     "\"_\", am Anfang ein Buchstabe.")
                          .arg(name));
            refresh();
            return;
        }
        variables.push_back({name, expression});
    }
    m_model.setVariables(variables);
}

void VariablesEditor::addVariable()
{
    std::vector<ReportVariable> variables = m_model.definition().variables;
    QString name;
    // Finds the lowest free number without regard to case: with Variable1 and variable2 in the
    // list, the new one is Variable3.
    for (int n = 1; name.isEmpty(); ++n) {
        const QString candidate = QStringLiteral("Variable%1").arg(n);
        if (std::none_of(variables.begin(), variables.end(),
                         [&](const ReportVariable& v) { return v.name.compare(candidate, Qt::CaseInsensitive) == 0; }))
            name = candidate;
    }
    variables.push_back({name, QStringLiteral("''")});
    // endMerge() on both sides sets this step apart from the edits before and after it, such as
    // typing the final name.
    m_model.endMerge();
    m_model.setVariables(variables);
    m_model.endMerge();
    // The variable was appended, so it is in the last row once refresh() has shown the model's new
    // list. Its name opens for editing right away.
    m_table->setCurrentCell(m_table->rowCount() - 1, 0);
    m_table->editItem(m_table->item(m_table->rowCount() - 1, 0));
}

void VariablesEditor::removeVariable()
{
    const int row = m_table->currentRow();
    std::vector<ReportVariable> variables = m_model.definition().variables;
    // The table row doubles as the index into the model's list, as refresh() fills the rows in
    // that order. Without a current cell the row is -1 and nothing is removed.
    if (row < 0 || row >= static_cast<int>(variables.size()))
        return;
    variables.erase(variables.begin() + row);
    m_model.endMerge();
    m_model.setVariables(variables);
    m_model.endMerge();
}
