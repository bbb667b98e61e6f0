// The menu of the grid's top-left cell: export, sort of single columns, the host's commands.
#include <QAbstractButton>
#include <QActionGroup>
#include <QMenu>

#include "components/grid/db_grid.h"
#include "components/grid/grid_headers.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"

namespace {
// Commands run from the menu report their errors here, at the screen boundary.
template <typename Fn> void guarded(Fn&& fn)
{
    // AbortOperation ends a command without a message, DataError is shown to the user, and other
    // exceptions pass through to the caller.
    try {
        fn();
    } catch (const AbortOperation&) {
    } catch (const DataError& e) {
        ShowError(e.message());
    }
}
} // namespace

// Builds the menu from the labels, formats and columns as they are now, and the caller owns it. An
// empty label leaves its entry out; a label whose function cannot be used at present appears
// disabled.
std::unique_ptr<QMenu> TZorvDevDbGrid::CreateTopLeftMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    // Qt would otherwise hide a separator that has nothing after it, as happens when no user label
    // is set.
    menu->setSeparatorsCollapsible(false);
    const bool linkActive = DataLinkActive();
    using Fmt = TZorvDevDbGridExportFormat;
    using S = TZorvDevSorting;

    if (!m_labelExporting.isEmpty()) {
        const TZorvDevDbGridExportFormats formats = m_exportOptions.ExportFileFormats;
        // Without a format, or with the data link closed, the label stays as one disabled entry
        // instead of opening an empty submenu.
        if (formats && linkActive) {
            QMenu* sub = menu->addMenu(m_labelExporting);
            if (formats.testFlag(Fmt::efCSV)) {
                sub->addAction(QStringLiteral("CSV-Datei (*.csv)"), this,
                               [this] { guarded([this] { ExportToFile(1); }); });
            }
            if (formats.testFlag(Fmt::efHTML)) {
                sub->addAction(QStringLiteral("HTML-Tabelle (*.html)"), this,
                               [this] { guarded([this] { ExportToFile(2); }); });
            }
        } else {
            menu->addAction(m_labelExporting)->setEnabled(false);
        }
    }

    if (!m_labelSorting.isEmpty()) {
        if (m_sortByTitleClick && linkActive) {
            QMenu* sub = menu->addMenu(m_labelSorting);
            for (int i = 0; i < m_columns.Count(); ++i) {
                TZorvDevColumn* column = m_columns.Items(i);
                // A column barred from sorting keeps its place in the list, greyed, so the entries
                // follow the order of the grid's columns.
                if (column->SortState() == S::ssNoSorting) {
                    sub->addAction(column->TitleCaption())->setEnabled(false);
                    continue;
                }
                QMenu* columnMenu = sub->addMenu(column->TitleCaption());
                // An action group is exclusive by default, so the three states behave like radio
                // buttons. The submenu owns the group and takes it along when destroyed.
                auto* group = new QActionGroup(columnMenu);
                const struct {
                    const char* caption;
                    S state;
                } entries[] = {
                    {"Unsortiert", S::ssUnsorted}, {"Aufsteigend", S::ssAscending}, {"Absteigend", S::ssDescending}};
                for (const auto& e : entries) {
                    QAction* action = columnMenu->addAction(QString::fromUtf8(e.caption));
                    action->setCheckable(true);
                    action->setChecked(column->SortState() == e.state);
                    group->addAction(action);
                    const S state = e.state;
                    // Columns may be rebuilt before the command runs: find it again by position.
                    connect(action, &QAction::triggered, this, [this, i, state] {
                        guarded([&] {
                            // Fewer columns may exist by then; a position without one does
                            // nothing.
                            if (TZorvDevColumn* c = m_columns.Items(i))
                                c->SetSortState(state);
                        });
                    });
                }
            }
        } else {
            menu->addAction(m_labelSorting)->setEnabled(false);
        }
    }

    menu->addSeparator();

    const TGridNotifyEvent* handlers[3] = {&OnTopLeftMenuUser1Click, &OnTopLeftMenuUser2Click,
                                           &OnTopLeftMenuUser3Click};
    for (int n = 0; n < 3; ++n) {
        if (m_labelUser[n].isEmpty())
            continue;
        QAction* action = menu->addAction(m_labelUser[n]);
        // The enabled state reflects the handler at building time. The handler is looked up and
        // tested again when the command runs, since it may have been removed or replaced
        // meanwhile.
        action->setEnabled(static_cast<bool>(*handlers[n]));
        connect(action, &QAction::triggered, this, [this, action, n] {
            const TGridNotifyEvent* events[3] = {&OnTopLeftMenuUser1Click, &OnTopLeftMenuUser2Click,
                                                 &OnTopLeftMenuUser3Click};
            if (*events[n])
                guarded([&] { (*events[n])(action); });
        });
    }
    return menu;
}

void TZorvDevDbGrid::ShowTopLeftMenu()
{
    if (!m_topLeftMenuEnabled)
        return;
    // Raw column 0 is the top-left cell, which looks pressed for as long as the menu is open.
    setPressedTitleColumn(0);
    std::unique_ptr<QMenu> menu = CreateTopLeftMenu();
    // The menu drops from the lower left of the corner; if that is absent or hidden, it opens at
    // the grid's inner top left, so the keyboard can still reach it.
    const QPoint at = m_corner && m_corner->isVisible() ? m_corner->mapToGlobal(QPoint(0, m_corner->height()))
                                                        : mapToGlobal(QPoint(frameWidth(), frameWidth()));
    // exec() returns after the menu has closed, and the chosen command runs inside it. The menu
    // must live until then, because user handlers receive its action as their sender.
    menu->exec(at);
    menu.reset();
    setPressedTitleColumn(-1);
}
