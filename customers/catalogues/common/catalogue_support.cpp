/*
 * Small widget helpers for list screens: one reports empty mandatory fields, one refills the
 * provider-group box, and one adds a button with its action to a button row. They keep no state
 * between calls and work only on the widgets handed in.
 */
#include "customers/catalogues/common/catalogue_support.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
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

void FillGroupFilter(QComboBox* box)
{
    // Without the blocker, clearing and refilling would emit index changes while the list is half
    // built. Choosing entry 0 is silent too, so a caller that filters by this box has to apply the
    // filter itself.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(HmkGroupFilterEntries());
    box->setCurrentIndex(0);
}

QAction* AddToolAction(QWidget* buttonRow, const char* actionName, const char* buttonName, const QString& text,
                       const std::function<void()>& handler)
{
    // The window is looked up now and serves as the connection's context: once it is destroyed the
    // handler no longer runs. The row should therefore already sit in its final window.
    QWidget* owner = buttonRow->window();
    auto* action = new QAction(text, buttonRow);
    action->setObjectName(QLatin1String(actionName));
    action->setToolTip(text);
    QObject::connect(action, &QAction::triggered, owner, [handler] { RunAtScreenBoundary(handler); });
    auto* button = new QToolButton(buttonRow);
    button->setObjectName(QLatin1String(buttonName));
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    // The cast is unchecked, so the row must already have a box layout.
    auto* row = static_cast<QBoxLayout*>(buttonRow->layout());
    // With two buttons and then a spacer, the loop stops at index 2 and the new button lands
    // between them; without a spacer the position stays at the count, which appends.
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
