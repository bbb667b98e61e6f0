/*
 * Lets check boxes stand for bits of one integer and lets code set a box together with its field
 * without running their change handlers. Both tasks rely on linkOf(), which finds the FieldLink
 * that joins a box to its field. BindBitCheckBoxes() stores in the links the two numbers a box
 * stands for, and SetDBCheckBoxSilently() reads them back when it writes the field.
 */
#include "data/dataset/check_box_links.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include <functional>

#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/dataset/field_link.h"

namespace {
FieldLink* linkOf(QCheckBox* box, QObject* scope)
{
    if (!box)
        return nullptr;
    if (auto* link = box->findChild<FieldLink*>())
        return link;
    // A link may also be parented elsewhere on the form.
    if (scope) {
        const auto links = scope->findChildren<FieldLink*>();
        for (FieldLink* link : links) {
            if (link->editor() == box)
                return link;
        }
    }
    return nullptr;
}
} // namespace

void BindBitCheckBoxes(QWidget* owner, int value, int baseBit, const QStringList& names)
{
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        QCheckBox* box = owner ? owner->findChild<QCheckBox*>(name) : nullptr;
        FieldLink* link = linkOf(box, owner);
        if (!link) {
            // The name dummy keeps a bit position free, so the names after it still get their own
            // bits.
            if (name.compare(QLatin1String("dummy"), Qt::CaseInsensitive) != 0)
                ShowError(QStringLiteral("Interner Fehler: %1. CheckBox existiert nicht!").arg(i + 1));
            continue;
        }
        if (i >= 62)
            continue; // no such bit
        // With value 5 and baseBit 1, i = 1 gives bit 2, so checked is 7 and unchecked 5; i = 2
        // gives bit 4, so checked is 5 and unchecked 1.
        const qint64 bit = static_cast<qint64>(baseBit) << i;
        const qint64 v = value;
        const qint64 checked = (v & bit) ? v : v + bit;
        const qint64 unchecked = (v & bit) ? v - bit : v;
        const QString checkedText = QString::number(checked);
        const QString uncheckedText = QString::number(unchecked);
        link->setCheckValues(checkedText, uncheckedText);
    }
}

void SetDBCheckBoxSilently(QCheckBox* box, bool checked)
{
    if (!box)
        return;
    {
        const QSignalBlocker blocker(box);
        box->setChecked(checked);
    }
    FieldLink* link = linkOf(box, box->window());
    Field* field = link ? link->field() : nullptr;
    if (!field)
        return;
    // Without values of its own the box stands for the Boolean 1/0, as its link does.
    const QVariant stored = checked ? link->checkedValue() : link->uncheckedValue();
    const QVariant value = stored.isValid() ? stored : QVariant(checked ? 1 : 0);

    // Puts the handler and the signal state back on leaving, also when edit() or setValue()
    // throws. A box that was already blocked stays blocked.
    struct Silence {
        QCheckBox* box;
        Field* field;
        std::function<void(Field&)> onChange;
        bool wasBlocked;
        ~Silence()
        {
            field->OnChange = std::move(onChange);
            box->blockSignals(wasBlocked);
        }
    } silence{box, field, std::move(field->OnChange), box->blockSignals(true)};
    field->OnChange = nullptr;

    Dataset* dataset = field->dataSet();
    if (dataset->state() != DatasetState::Edit && dataset->state() != DatasetState::Insert)
        dataset->edit();
    field->setValue(value);
}

void CheckDBCheckBoxSilently(QCheckBox* box)
{
    SetDBCheckBoxSilently(box, true);
}

void UncheckDBCheckBoxSilently(QCheckBox* box)
{
    SetDBCheckBoxSilently(box, false);
}
