#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

class Dataset;
class QComboBox;

namespace Ui {
class Panel_Tagesliste;
}

// The filters of the day list: the search text over the customers' names and the provider whose
// courses' visits alone the list reads.
class DayListFilters : public QObject {
    Q_OBJECT
public:
    // Sets up the search box and the options panel of `ui` over `rows`.
    DayListFilters(Ui::Panel_Tagesliste& ui, Dataset& rows, QObject* parent);

    void SetStandort(int standort) { m_standort = standort; }
    // The providers of the location; the choice stays where it was.
    void FillProviderList();
    void LoadCourseProviderMap();
    // The provider chosen, while "Dienstleister" is ticked.
    std::optional<int> ChosenProvider() const;
    // The course numbers of the provider ("0": none; empty: no restriction).
    QString CourseNumbersOf(int provider) const;
    // A search text filters the rows.
    bool SearchActive() const;
    QComboBox* Providers() const { return m_providers; }

Q_SIGNALS:
    // The provider filter changed: the list must be read anew.
    void providerChanged();
    // The search text was cleared: a refresh put off for it may run.
    void searchCleared();

private:
    void searchChanged(const QString& text);
    void providerFilterChanged();

    Ui::Panel_Tagesliste& m_ui;
    Dataset& m_rows;
    QComboBox* m_providers = nullptr;
    int m_standort = 0;
    QMap<int, QList<int>> m_courseProviderMap;
};
