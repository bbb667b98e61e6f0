/*
 * Turns a change of the letter tabs into a new run of the list's search. The control's OnChange
 * leads to FilterTabSetChange, which works on the search edit and action passed in by the list.
 * The chosen letter is not pushed to the list: NameCondition derives it from the current tab
 * whenever it is asked.
 */
#include "shell/lists/filter_tab_set.h"

#include <QAction>
#include <QLineEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "components/panels/tabs_control.h"
#include "data/core/dialogs.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/dyn_frame_sql.h"

TFrame_FilterTabSet::TFrame_FilterTabSet(QWidget* listFrame, QLineEdit* searchEdit, QAction* searchAction)
    : QFrame(listFrame), m_tabs(new TZorvDevTabsControl(this)), m_searchEdit(searchEdit), m_searchAction(searchAction)
{
    setObjectName(QStringLiteral("Frame_FilterTabSet"));
    m_tabs->setObjectName(QStringLiteral("FilterTabSet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    setFixedHeight(m_tabs->minimumHeight());

    QStringList captions;
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter)
        captions << QString(QChar(letter));
    captions << AllCaption();
    m_building = true;
    {
        // If filling the tabs fires OnChange, the flag makes FilterTabSetChange return; the guard
        // resets it even when an exception leaves the block.
        const auto built = qScopeGuard([this] { m_building = false; });
        m_tabs->OnChange = [this](QObject*, int index) {
            RunAtScreenBoundary([this, index] { FilterTabSetChange(index); });
        };
        m_tabs->SetTabItems(captions);
        // 26 letters and the closing caption make 27 tabs, so index 26 is selected.
        m_tabs->SetTabIndex(int(captions.size()) - 1);
    }
}

TFrame_FilterTabSet::~TFrame_FilterTabSet() = default;

void TFrame_FilterTabSet::SetTabIndex(int index)
{
    auto handler = std::move(m_tabs->OnChange);
    m_tabs->OnChange = nullptr;
    // Declared after handler, so it runs first on leaving and moves a still living handler back.
    const auto restore = qScopeGuard([this, &handler] { m_tabs->OnChange = std::move(handler); });
    m_tabs->SetTabIndex(index);
}

int TFrame_FilterTabSet::TabIndex() const
{
    return m_tabs->TabIndex();
}

QString TFrame_FilterTabSet::SelectedCaption() const
{
    return m_tabs->TabItems().value(m_tabs->TabIndex());
}

QString TFrame_FilterTabSet::NameCondition(const QString& alias) const
{
    const QString caption = SelectedCaption();
    // An index without a tab, such as -1, gives an empty caption and therefore no condition.
    if (caption.isEmpty() || caption == AllCaption())
        return {};
    return SqlLetterTabCondition(caption, alias);
}

void TFrame_FilterTabSet::FilterTabSetChange(int tabIndex)
{
    if (m_building)
        return;
    QStringList missing;
    if (!m_searchEdit)
        missing << QStringLiteral("Suchfeld nicht vorhanden");
    if (!m_searchAction)
        missing << QStringLiteral("SearchAction nicht vorhanden");
    if (!missing.isEmpty()) {
        ShowError(QStringLiteral("Fehler in Subframe:\n") + missing.join(u'\n'));
        return;
    }
    // Clearing must come before the trigger, or the search would still find the old text.
    if (m_tabs->TabItems().value(tabIndex) != AllCaption())
        m_searchEdit->clear();
    m_searchAction->trigger();
}
