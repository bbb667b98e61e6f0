/*
 * Lets the user narrow the day list in two ways that work differently. Search text filters the
 * rows already loaded, by a dataset filter on Kunde. The provider choice changes nothing in the
 * rows itself; it is announced with providerChanged, and the owner reads the list again using
 * ChosenProvider and CourseNumbersOf. The location must be set before the provider box or the
 * course map is filled, since both queries use it.
 */
#include "attendance/daylist/daylist_filters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <functional>

#include "attendance/daylist/daylist_rules.h"
#include "attendance/daylist/daylist_sql.h"
#include "components/panels/chevron_panel.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "data/domain/domain_sql.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_daylist_frame.h"

namespace {

// The provider box reads its entries again whenever it opens.
class ProviderComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;

    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

} // namespace

DayListFilters::DayListFilters(Ui::Panel_Tagesliste& ui, Dataset& rows, QObject* parent)
    : QObject(parent), m_ui(ui), m_rows(rows)
{
    connect(m_ui.Edit_Suchen, &QLineEdit::textChanged, this, &DayListFilters::searchChanged);
    auto* providers = new ProviderComboBox(m_ui.ZorvDevChevronPanel_Optionen);
    providers->setObjectName(QStringLiteral("ComboBox_Dienstleister"));
    providers->setMinimumWidth(260);
    providers->beforePopup = [this] { RunAtScreenBoundary([this] { FillProviderList(); }); };
    m_ui.Layout_Dienstleister->addWidget(providers);
    m_providers = providers;
    // activated and clicked fire for the user's own actions, not for changes made in code, so
    // FillProviderList can reset both controls without setting off a new read of the list.
    connect(m_providers, &QComboBox::activated, this, [this] { providerFilterChanged(); });
    connect(m_ui.CheckBox_Dienstleister, &QCheckBox::clicked, this, [this] { providerFilterChanged(); });
    m_ui.ZorvDevChevronPanel_Optionen->SetCaption(QStringLiteral("Optionen"));
    m_ui.ZorvDevChevronPanel_Optionen->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_ui.ZorvDevChevronPanel_Optionen->SetExpandHeight(56);
    m_ui.ZorvDevChevronPanel_Optionen->SetExpanded(false);
}

std::optional<int> DayListFilters::ChosenProvider() const
{
    // No value means no restriction: the box is unticked or no entry is selected.
    if (!m_ui.CheckBox_Dienstleister->isChecked() || m_providers->currentIndex() < 0)
        return std::nullopt;
    return m_providers->currentData().toInt();
}

QString DayListFilters::CourseNumbersOf(int provider) const
{
    return CourseNumbersOfProvider(m_courseProviderMap, provider);
}

bool DayListFilters::SearchActive() const
{
    return !m_ui.Edit_Suchen->text().isEmpty();
}

void DayListFilters::searchChanged(const QString& text)
{
    if (!m_rows.active())
        return;
    if (text.isEmpty()) {
        // The filter is taken off before searchCleared, so a refresh that was put off meets the
        // unfiltered rows.
        m_rows.setFiltered(false);
        Q_EMIT searchCleared();
        return;
    }
    m_rows.setFilterText(FilterLikeExpr(&m_rows, QStringLiteral("Kunde"), text));
    m_rows.setFiltered(true);
}

void DayListFilters::FillProviderList()
{
    // The choice is kept by position, not by provider: position 2 survives a refill with three
    // entries, while with two entries the first one is chosen. -1, for no choice yet, also becomes
    // the first.
    const int previous = m_providers->currentIndex();
    const SqlRows rows = Session().connection().select(SqlDayListProviders(m_standort));
    {
        const QSignalBlocker blocker(m_providers);
        m_providers->clear();
        for (const QVariantList& row : rows.rows)
            m_providers->addItem(row.value(1).toString(), row.value(0).toInt());
        if (m_providers->count() > 0)
            m_providers->setCurrentIndex(previous >= 0 && previous < m_providers->count() ? previous : 0);
    }
    // Without providers there is nothing to filter by.
    const bool any = m_providers->count() > 0;
    m_ui.CheckBox_Dienstleister->setEnabled(any);
    if (!any)
        m_ui.CheckBox_Dienstleister->setChecked(false);
    m_providers->setEnabled(any && m_ui.CheckBox_Dienstleister->isChecked());
}

void DayListFilters::LoadCourseProviderMap()
{
    m_courseProviderMap =
        ParseCourseProviderMap(Session().connection().scalar(SqlCourseProviderMap(m_standort)).toString());
}

void DayListFilters::providerFilterChanged()
{
    m_providers->setEnabled(m_ui.CheckBox_Dienstleister->isChecked() && m_providers->count() > 0);
    Q_EMIT providerChanged();
}
