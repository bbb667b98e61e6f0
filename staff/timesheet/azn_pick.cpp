#include "staff/timesheet/azn_pick.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <memory>
#include <optional>

#include "data/dataset/dataset_model.h"

AznPickComboBox::AznPickComboBox(QWidget* parent) : QComboBox(parent)
{
    // With a placeholder the box keeps "nothing chosen" when its list fills.
    setPlaceholderText(QStringLiteral(" "));
    setMaxVisibleItems(25);
    setMinimumWidth(120);
    // Sized by its width, not by measuring every entry (100,000 customers).
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
}

void AznPickComboBox::showPopup()
{
    if (BeforePopup)
        BeforePopup();
    QComboBox::showPopup();
}

void AznPickComboBox::setDropDownWidth(int width)
{
    view()->setMinimumWidth(width);
}

void AznPickList(QComboBox* box, Dataset& list, const char* display)
{
    auto* model = new DatasetModel(&list, box);
    model->setColumns({QLatin1String(display)});
    box->setModel(model);
    box->setCurrentIndex(-1);
    // A list read again resets the model, and the box would choose its first row: a filter nobody
    // chose. It keeps what was chosen (by its text), or nothing. The choice is noted when it
    // changes, not when the reset begins: by then the list's rows may already be gone.
    struct Choice {
        std::optional<QString> text;
        bool resetting = false;
    };
    auto choice = std::make_shared<Choice>();
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [box, choice](int index) {
        if (!choice->resetting)
            choice->text = index >= 0 ? std::optional<QString>(box->itemText(index)) : std::nullopt;
    });
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, box, [choice] { choice->resetting = true; });
    QObject::connect(model, &QAbstractItemModel::modelReset, box, [box, choice] {
        choice->resetting = false;
        box->setCurrentIndex(choice->text ? box->findText(*choice->text) : -1);
    });
}

Dataset* AznPickDataset(const QComboBox* box)
{
    const auto* model = qobject_cast<const DatasetModel*>(box->model());
    return model ? model->dataset() : nullptr;
}

QString AznPickKey(const QComboBox* box, const char* keyField)
{
    const Dataset* d = AznPickDataset(box);
    if (!d || !d->active() || box->currentIndex() < 0 || box->currentIndex() >= d->recordCount())
        return {};
    const Field* key = d->findField(QLatin1String(keyField));
    return key ? d->rowValue(box->currentIndex(), *key).toString() : QString();
}

void AznPickSelect(QComboBox* box, const char* keyField, const QString& value)
{
    const Dataset* d = AznPickDataset(box);
    const Field* key = d && d->active() ? d->findField(QLatin1String(keyField)) : nullptr;
    int found = -1;
    for (int row = 0; key && !value.isEmpty() && row < d->recordCount(); ++row) {
        if (d->rowValue(row, *key).toString() == value) {
            found = row;
            break;
        }
    }
    box->setCurrentIndex(found);
}
