#pragma once

// TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN ("Kursteilnehmer-Zuweisungen", assignments of course
// participants): the dialog of the participants of one course date.

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

class Dataset;
class DatasetModel;

namespace Ui {
class TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN;
}

// "Kursverwaltung - Teilnehmerzuordnung": the participants of one date of a course series, seen
// from the course. Customers are added through one of their open services and removed, and
// their periods adjusted; every change waits in memory until "Übernehmen" writes them all in
// one transaction. While changes wait, the date cannot be changed.
class TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN : public QDialog {
    Q_OBJECT
public:
    static QString StaticClassName() { return QStringLiteral("TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN"); }

    // LoadCourse flags.
    enum LoadFlag {
        lcRestrictCourse = 0x01,  // the course list holds the given course only
        lcLocateSeries = 0x02,    // select the first date of the given series in the week
        lcKeepCourseList = 0x04,  // an open course list stays as it is
        lcOnlyCourseList = 0x08,  // nothing but the course list is loaded
        lcReloadCategories = 0x10 // the customer categories are read again
    };

    explicit TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN(QWidget* parent = nullptr);
    ~TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN() override;

    // The names of places and leaders of the dates come from the caller's lists (else the
    // dialog reads its own). Both keyed by Kursort_ID / Kursleiter_ID with the name in Kursort /
    // Kursleiter. Not owned.
    void SetLookups(Dataset* kursorte, Dataset* kursleiter);
    bool LoadCourse(int standort, const QString& kursId, const QString& serienId, int flags);

    // The kind of customers (RezeptArtID; 0 none) and the name search.
    void SetCategory(int kind);
    void SetSearchText(const QString& text);
    // The Monday-to-Sunday week of the date; one week back (-1) or forth (+1).
    void SetWeek(const QDate& date);
    void StepWeek(int weeks);
    QDate Week() const;

    // "Hinzufügen >>": the selected customer's selected service to the selected date.
    bool AddParticipant();
    // "<< Entfernen": after the question, with the right to delete course assignments.
    bool RemoveParticipant();
    // "Übernehmen": writes every held change; true when nothing is held any longer.
    bool Save();
    // "Verwerfen".
    void Discard();
    // "Schließen" (asks when changes are held) and "Abbrechen".
    void Close();

    bool Pending() const { return m_pending; }
    // Something was written since the dialog opened.
    bool Saved() const { return m_saved; }
    QString LeistungText() const;

    Dataset& ADOQuery_Kategorien() const { return *m_kategorien; }
    Dataset& ADOQuery_Kunden() const { return *m_kunden; }
    Dataset& ADOQuery_Leistungen() const { return *m_leistungen; }
    Dataset& ADOQuery_Kurse() const { return *m_kurse; }
    Dataset& ADOQuery_Kurstermine() const { return *m_termine; }
    Dataset& ClientDataSet_Teilnehmer() const { return *m_teilnehmer; }

private:
    void setUpCustomers();
    void setUpDates();
    void setUpParticipants();
    void connectControls();
    void loadCategories();
    void loadCustomers();
    void loadServices();
    void loadCourses(const QString& onlyKursId);
    void loadDates(const QString& locateSerienId);
    void loadParticipants();
    void setPending(bool pending);
    void countPlaces();
    void clearCountedPlaces();
    bool writeParticipant(Dataset& teilnehmer, int kind);
    void updateControls();
    void showService();
    QString courseId() const;

    std::unique_ptr<Ui::TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN> m_ui;
    Dataset* m_kategorien;
    Dataset* m_kunden;
    Dataset* m_leistungen;
    Dataset* m_kurse;
    Dataset* m_termine;
    Dataset* m_teilnehmer;
    Dataset* m_kursorte;
    Dataset* m_kursleiter;
    Dataset* m_ownKursorte;
    Dataset* m_ownKursleiter;
    DatasetModel* m_kategorienModel;
    DatasetModel* m_kurseModel;
    int m_standort = 0;
    bool m_pending = false;
    bool m_saved = false;
    int m_loading = 0;
    bool m_weekChosen = false;
};
