/*
 * Turns rows of field, operator and value into a filter expression and runs the window in which
 * they are entered. The free BuildFilterText does the text work, and the dialog's method of the
 * same name collects the rows for it. The first show with an active dataset creates the rows the
 * form lacks and fills the field boxes. A click on the filter button then hands the expression to
 * the dataset and flips its filter.
 */
#include "shell/lists/filter_options.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>

#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/frame_list.h"
#include "ui_filter_options.h"

namespace {
const QString kBetween = QStringLiteral("zwischen");

// 'text' with inner quotes doubled: the literal form of the filter syntax.
QString filterLiteral(const QString& text)
{
    // Doubling keeps a quote in the value from ending the literal: Tom's becomes 'Tom''s'.
    QString inner = text;
    inner.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// Names that are not plain identifiers ("Geb. Datum") are written in brackets.
QString filterField(const QString& name)
{
    // A dot is allowed after the first character but a blank is not, so "k.Name" stays bare.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_ÄÖÜäöüß][A-Za-z0-9_.ÄÖÜäöüß]*$"));
    return plain.match(name).hasMatch() ? name : QLatin1Char('[') + name + QLatin1Char(']');
}

QString objectNameOf(const char* prefix, int row)
{
    return QLatin1String(prefix) + QString::number(row);
}
} // namespace

QString BuildFilterText(const QStringList& fieldOrder, const std::vector<FilterCondition>& conditions)
{
    std::vector<QStringList> groups(fieldOrder.size());
    QString range;
    for (const FilterCondition& c : conditions) {
        const qsizetype group = fieldOrder.indexOf(c.field);
        if (c.field.isEmpty() || c.op.isEmpty() || c.value.isEmpty() || group < 0)
            continue;
        const QString field = filterField(c.field);
        if (c.op == kBetween) {
            // Splits at the first ";": "A;M" gives lower "A" and upper "M". Without one the whole
            // value is the upper bound and the lower is the empty text. Only the upper bound is
            // cut to 255 characters.
            const qsizetype split = c.value.indexOf(u';');
            const QString lower = split < 0 ? QString() : c.value.left(split);
            const QString upper = (split < 0 ? c.value : c.value.mid(split + 1)).left(255);
            // Ranges are joined by AND, even two on the same field, where other conditions become
            // alternatives.
            if (!range.isEmpty())
                range += QStringLiteral(" AND ");
            range += field + QStringLiteral(" >= ") + filterLiteral(lower) + QStringLiteral(" AND ") + field +
                     QStringLiteral(" <= ") + filterLiteral(upper);
            continue;
        }
        groups[group] << field + u' ' + c.op + u' ' + filterLiteral(c.value);
    }
    // The loop below takes one entry from each group and would read past the end of an empty one.
    std::erase_if(groups, [](const QStringList& group) { return group.isEmpty(); });
    if (groups.empty())
        return range;

    // Every combination of one condition per group, the first group varying slowest.
    QStringList terms;
    // pick holds the chosen entry of each group. Name = 'A', Name = 'B' and Ort = 'X' form groups
    // of 2 and 1, which gives (Name = 'A' AND Ort = 'X') OR (Name = 'B' AND Ort = 'X'). The number
    // of terms is the product of the group sizes.
    std::vector<qsizetype> pick(groups.size(), 0);
    for (;;) {
        QStringList parts;
        for (size_t g = 0; g < groups.size(); ++g)
            parts << groups[g].at(pick[g]);
        if (!range.isEmpty())
            parts << range;
        terms << QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        size_t g = groups.size();
        // Counts up from the last group: one that runs over returns to 0 and carries to the group
        // before it. A carry out of the first group means that all combinations are written.
        while (g > 0) {
            --g;
            if (++pick[g] < groups[g].size())
                break;
            pick[g] = 0;
            if (g == 0)
                return terms.join(QStringLiteral("\r\n OR\r\n"));
        }
    }
}

TFORM_FILTEROPTIONS_DEFAULT_LIST::TFORM_FILTEROPTIONS_DEFAULT_LIST(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ui(std::make_unique<Ui::TFORM_FILTEROPTIONS_DEFAULT_LIST>())
{
    m_ui->setupUi(this);
    setModal(false);
    SetListName(QString());
    // No stored filters exist yet: the list and its button stay out of sight.
    m_ui->ToolButton_FilterListOnOff->hide();
    m_ui->ListView_ListFilter->hide();

    const auto guarded = [this](void (TFORM_FILTEROPTIONS_DEFAULT_LIST::*handler)()) {
        return [this, handler] { RunAtScreenBoundary([this, handler] { (this->*handler)(); }); };
    };
    connect(m_ui->ToolButton_FilterOnOff, &QToolButton::clicked, this,
            guarded(&TFORM_FILTEROPTIONS_DEFAULT_LIST::ToolButton_FilterOnOffClick));
    connect(m_ui->ToolButton_FieldsOnOff, &QToolButton::clicked, this,
            guarded(&TFORM_FILTEROPTIONS_DEFAULT_LIST::ToolButton_FieldsOnOffClick));
    connect(m_ui->ToolButton_FilterListOnOff, &QToolButton::clicked, this,
            guarded(&TFORM_FILTEROPTIONS_DEFAULT_LIST::ToolButton_FilterListOnOffClick));
    connect(m_ui->Button_Cancel, &QPushButton::clicked, this, &TFORM_FILTEROPTIONS_DEFAULT_LIST::Button_CancelClick);
    // OK only hides the window, as Cancel does; handing the expression to the dataset is left to
    // ToolButton_FilterOnOffClick.
    connect(m_ui->Button_OK, &QPushButton::clicked, this, &TFORM_FILTEROPTIONS_DEFAULT_LIST::hide);
}

// Defined here, where the Ui class is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
TFORM_FILTEROPTIONS_DEFAULT_LIST::~TFORM_FILTEROPTIONS_DEFAULT_LIST() = default;

void TFORM_FILTEROPTIONS_DEFAULT_LIST::SetDataSet(Dataset* dataset)
{
    if (m_dataset == dataset)
        return;
    m_dataset = dataset;
    // Another dataset has other fields: the boxes are filled again at the next show.
    for (int row = 0; row < m_rowCount; ++row)
        ComboBox_Fieldname(row)->clear();
    m_ui->ToolButton_FilterOnOff->setChecked(dataset && dataset->filtered());
}

void TFORM_FILTEROPTIONS_DEFAULT_LIST::SetListName(const QString& name)
{
    m_listName = name;
    setWindowTitle(QLatin1Char('[') + name + QStringLiteral("] Filtern"));
}

QComboBox* TFORM_FILTEROPTIONS_DEFAULT_LIST::ComboBox_Fieldname(int row) const
{
    // Null for a row not yet created, which is how CreateRows sees what is missing.
    return findChild<QComboBox*>(objectNameOf("ComboBox_Fieldname_", row));
}
QComboBox* TFORM_FILTEROPTIONS_DEFAULT_LIST::ComboBox_Operator(int row) const
{
    return findChild<QComboBox*>(objectNameOf("ComboBox_Operator_", row));
}
QLineEdit* TFORM_FILTEROPTIONS_DEFAULT_LIST::Edit_FilterValue(int row) const
{
    return findChild<QLineEdit*>(objectNameOf("Edit_FilterValue_", row));
}
QToolButton* TFORM_FILTEROPTIONS_DEFAULT_LIST::ToolButton_FilterOnOff() const
{
    return m_ui->ToolButton_FilterOnOff;
}
QToolButton* TFORM_FILTEROPTIONS_DEFAULT_LIST::ToolButton_FieldsOnOff() const
{
    return m_ui->ToolButton_FieldsOnOff;
}
QToolButton* TFORM_FILTEROPTIONS_DEFAULT_LIST::ToolButton_FilterListOnOff() const
{
    return m_ui->ToolButton_FilterListOnOff;
}
QWidget* TFORM_FILTEROPTIONS_DEFAULT_LIST::Panel_FilterRows() const
{
    return m_ui->Panel_FilterRows;
}
QTreeWidget* TFORM_FILTEROPTIONS_DEFAULT_LIST::ListView_ListFilter() const
{
    return m_ui->ListView_ListFilter;
}

QString TFORM_FILTEROPTIONS_DEFAULT_LIST::BuildFilterText() const
{
    QStringList fields;
    // The entries of row 0 set the order of the groups; the blank one is left out.
    QComboBox* first = m_ui->ComboBox_Fieldname_0;
    for (int i = 0; i < first->count(); ++i)
        if (!first->itemText(i).isEmpty())
            fields << first->itemText(i);
    std::vector<FilterCondition> conditions;
    for (int row = 0; row < m_rowCount; ++row)
        conditions.push_back({ComboBox_Fieldname(row)->currentText(), ComboBox_Operator(row)->currentText(),
                              Edit_FilterValue(row)->text()});
    return ::BuildFilterText(fields, conditions);
}

void TFORM_FILTEROPTIONS_DEFAULT_LIST::CreateRows()
{
    auto* rowsLayout = qobject_cast<QVBoxLayout*>(m_ui->Panel_FilterRows->layout());
    const QComboBox* fieldTemplate = m_ui->ComboBox_Fieldname_0;
    const QComboBox* operatorTemplate = m_ui->ComboBox_Operator_0;
    // Row 0 comes from the form, and rows 1 to 9 are built after its pattern. Existing rows are
    // skipped, so later shows create nothing.
    for (int row = 1; row < kMaxRows; ++row) {
        if (ComboBox_Fieldname(row))
            continue;
        auto* panel = new QWidget(m_ui->Panel_FilterRows);
        panel->setObjectName(objectNameOf("Panel_FilterRow_", row));
        panel->setFixedHeight(25);
        auto* layout = new QHBoxLayout(panel);
        layout->setContentsMargins(2, 0, 2, 0);
        layout->setSpacing(m_ui->gridLayout_FilterRow_0->horizontalSpacing());
        auto* field = new QComboBox(panel);
        field->setObjectName(objectNameOf("ComboBox_Fieldname_", row));
        auto* op = new QComboBox(panel);
        op->setObjectName(objectNameOf("ComboBox_Operator_", row));
        for (int i = 0; i < operatorTemplate->count(); ++i)
            op->addItem(operatorTemplate->itemText(i));
        op->setCurrentIndex(0);
        auto* value = new QLineEdit(panel);
        value->setObjectName(objectNameOf("Edit_FilterValue_", row));
        field->setFixedWidth(fieldTemplate->maximumWidth());
        op->setFixedWidth(operatorTemplate->maximumWidth());
        value->setFixedWidth(m_ui->Edit_FilterValue_0->maximumWidth());
        layout->addWidget(field);
        layout->addWidget(op);
        layout->addWidget(value);
        layout->addStretch();
        rowsLayout->addWidget(panel);
    }
    // Raised only once the rows exist, because loops up to m_rowCount use the looked-up widgets
    // without a null test.
    m_rowCount = kMaxRows;
}

void TFORM_FILTEROPTIONS_DEFAULT_LIST::FormShow()
{
    if (!m_dataset || !m_dataset->active()) {
        ShowError(QStringLiteral("Fehler bei Einlesen der Feldliste!"));
        hide();
        return;
    }
    CreateRows();
    // The blank entry stands first, so a new box starts with no field chosen and its row stays out
    // of the expression.
    QStringList entries{QString()};
    entries << m_dataset->fieldNames();
    for (int row = 0; row < m_rowCount; ++row) {
        QComboBox* box = ComboBox_Fieldname(row);
        // A filled box is left alone, which keeps the user's choice while the window is hidden;
        // SetDataSet empties the boxes to have them filled anew.
        if (box->count() == 0)
            box->addItems(entries);
    }
    ArrangeView();
}

void TFORM_FILTEROPTIONS_DEFAULT_LIST::ArrangeView()
{
    m_ui->Panel_FilterRows->setVisible(m_ui->ToolButton_FieldsOnOff->isChecked());
    const bool list = m_ui->ToolButton_FilterListOnOff->isVisible() && m_ui->ToolButton_FilterListOnOff->isChecked();
    m_ui->ListView_ListFilter->setVisible(list);
    if (list)
        m_ui->ListView_ListFilter->setFixedHeight(m_ui->Panel_FilterRows->sizeHint().height());
    adjustSize();
}

void TFORM_FILTEROPTIONS_DEFAULT_LIST::ToolButton_FilterOnOffClick()
{
    // The button shows the dataset's state until the dataset has taken the change.
    m_ui->ToolButton_FilterOnOff->setChecked(m_dataset && m_dataset->filtered());
    if (!m_dataset)
        return;
    // The text is set before the filter flips, so switching on works with the rows as they stand.
    // It is handed over when switching off, too.
    m_dataset->setFilterText(BuildFilterText());
    m_dataset->setFiltered(!m_dataset->filtered());
    const bool on = m_dataset->filtered();
    m_ui->ToolButton_FilterOnOff->setChecked(on);
    // Walks up the dataset's owners to the nearest list frame, if there is one, and brings its
    // button in line. setChecked emits no clicked signal, so no click handler runs.
    for (QObject* owner = m_dataset->parent(); owner; owner = owner->parent()) {
        if (auto* frame = qobject_cast<TFRAME_DEFAULT_LIST*>(owner)) {
            frame->ToolButton_Filter()->setChecked(on);
            break;
        }
    }
}

void TFORM_FILTEROPTIONS_DEFAULT_LIST::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Needed at each show, because SetDataSet may have emptied the boxes since the last one.
    RunAtScreenBoundary([this] { FormShow(); });
}

void TFORM_FILTEROPTIONS_DEFAULT_LIST::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Leaving the window closes it, as a drop-down would.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        hide();
}

void TFORM_FILTEROPTIONS_DEFAULT_LIST::keyPressEvent(QKeyEvent* event)
{
    // Hides directly, because QDialog's own Escape handling would call reject() and emit rejected
    // and finished.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QDialog::keyPressEvent(event);
}
