#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <memory>

class Dataset;
class QAction;
class QCheckBox;
class QDateEdit;
class QStackedWidget;
class QTabBar;
class TFRAME_Kundenstammdaten_ZorvDevCtrl;
class TZorvDevDbGrid;
namespace Ui {
class CustomerCoursesPages;
}

// The course container of the card's master-data sheet: "Kurszuordnungen" (which course series
// the customer's prescriptions and contracts are assigned to, and until when) and "Kurstermine und
// Kursanwesenheit" (the customer's course dates of a period with the attendance of each). From here
// the user assigns a service to courses and deletes assignments.
class CustomerCoursesPages : public QObject {
    Q_OBJECT
public:
    // Puts its two pages into the card's course container; the tab strip switches them.
    CustomerCoursesPages(TFRAME_Kundenstammdaten_ZorvDevCtrl& card, QTabBar* tabs, QStackedWidget* pages);
    ~CustomerCoursesPages() override;

    bool LoadKurszuordnungen(const QString& kundenId, int standort);
    // The same for the loaded customer (the check box "nur aktive Kurszuordnungen anzeigen ").
    void ReloadKurszuordnungen();
    bool LoadKurstermine(const QString& kundenId, int standort, const QDate& from, const QDate& to);
    // The same for the loaded customer and the two date pickers.
    void ReloadKurstermine();
    // Deletes one assignment period after the question (delete right bit 4); the assignments are
    // read again in any case.
    void DeleteKurszuordnung(const QString& kundenId, const QString& rkvId, const QDate& gueltigAb,
                             const QString& serienId, int standortId);
    // "Kurszuordnung vornehmen" for one prescription or contract.
    void OpenKurszuweisung(const QString& rezeptId, const QString& kundenId, int standortId,
                           const QString& rezeptArtId);
    // Before printing: the dates are read when they are not yet.
    void PrepareReports();

    Dataset& ADOQuery_Kurszuordnungen() const { return *m_assignments; }
    Dataset& ADOQuery_Kurstermine() const { return *m_dates; }
    TZorvDevDbGrid* ZorvDevDbGrid_Kurszuordnungen() const;
    TZorvDevDbGrid* ZorvDevDbGrid_Kurstermine() const;
    QCheckBox* CheckBox_nurAktiveKuzu() const;
    QDateEdit* DateTimePicker_Kurstermine_Von() const;
    QDateEdit* DateTimePicker_Kurstermine_Bis() const;

    // The card's context menu is opening: the entries follow the focused list.
    void UpdateActions();

private:
    void showPage(int index);
    void assignFocusedService();
    void deleteSelected();
    // The current prescriptions' or contracts' list when it has the focus and a row.
    Dataset* focusedServiceList() const;

    TFRAME_Kundenstammdaten_ZorvDevCtrl& m_card;
    std::unique_ptr<Ui::CustomerCoursesPages> m_ui;
    QStackedWidget* m_pages;
    Dataset* m_assignments;
    Dataset* m_dates;
    QAction* m_assign = nullptr;
    QAction* m_delete = nullptr;
};
