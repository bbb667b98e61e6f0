/*
 * Supplies small building blocks for catalogue screens: an error for missing fields, a group
 * filter, an Enter key handler and tool buttons. The callbacks passed in are run through
 * RunAtScreenBoundary, and the objects created are owned by the widget they are added to.
 */
#include "masterdata/catalogues/common/catalogue_support.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QWidget>

#include "data/core/dialogs.h"
#include "data/domain/remedies_catalogue.h"
#include "shell/frames/screen_boundary.h"

void ShowMissingFields(const QStringList& labels, QWidget* firstMissing)
{
    QString text = QStringLiteral("Bitte folgende Felder ausfüllen:\n");
    for (const QString& label : labels)
        text += label + u'\n';
    ShowError(text);
    if (firstMissing)
        firstMissing->setFocus();
}

QComboBox* AddGroupFilter(QWidget* searchRow, const std::function<void()>& changed)
{
    auto* box = new QComboBox(searchRow);
    box->setObjectName(QStringLiteral("ComboBox_Leistungsbereiche"));
    {
        // No signal is raised while the box is filled, and the handler is connected afterwards, so
        // building the filter does not start a search.
        const QSignalBlocker quiet(box);
        box->addItems(HmkGroupFilterEntries());
        box->setCurrentIndex(0);
    }
    static_cast<QBoxLayout*>(searchRow->layout())->insertWidget(0, box, 1);
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [changed] { RunAtScreenBoundary(changed); });
    return box;
}

namespace {
// Parented to the grid it watches, so it is destroyed together with it.
class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QWidget* grid, std::function<void()> handler) : QObject(grid), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Key_Return is the main key and Key_Enter the one on the keypad. Returning true
            // consumes the event, so the grid does not see it.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                RunAtScreenBoundary(m_handler);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};
} // namespace

void RunOnEnter(QWidget* grid, const std::function<void()>& handler)
{
    grid->installEventFilter(new EnterKeyFilter(grid, handler));
}

QAction* AddToolAction(QWidget* buttonRow, const char* actionName, const char* buttonName, const QString& text,
                       const std::function<void()>& handler)
{
    QWidget* owner = buttonRow->window();
    auto* action = new QAction(text, buttonRow);
    action->setObjectName(QLatin1String(actionName));
    action->setToolTip(text);
    QObject::connect(action, &QAction::triggered, owner, [handler] { RunAtScreenBoundary(handler); });
    auto* button = new QToolButton(buttonRow);
    button->setObjectName(QLatin1String(buttonName));
    // The button takes text, tooltip and enabled state from the action, so disabling the returned
    // action also disables the button.
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    auto* row = static_cast<QBoxLayout*>(buttonRow->layout());
    // Without a spacer the button goes to the end. With two buttons and then a spacer, the spacer
    // is item 2, so the new button is inserted at 2 and pushes the spacer to 3.
    int at = row->count();
    for (int i = 0; i < row->count(); ++i) {
        if (row->itemAt(i)->spacerItem()) {
            at = i;
            break;
        }
    }
    row->insertWidget(at, button);
    return action;
}
