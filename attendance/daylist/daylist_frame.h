#pragma once

// TFRAME_TAGESLISTE ("Tagesliste", day list): the screen of one day's check-ins.

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

#include "shell/frames/frame_default.h"

class Dataset;
class DayListCheckOut;
class DayListCoursePanel;
class DayListFilters;
class DayListRows;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class TZorvDevChevronPanel;
class TZorvDevDbGrid;
class TZorvDevPanelControl;

namespace Ui {
class Panel_Tagesliste;
}

// "Tagesliste": who has been checked in at the location on one day, one row per customer and
// check-out state, with check-in and check-out time, the services used with their remaining
// units, changing room and locker, and the signature state; the customer details of the current
// row above it. Past days are read-only except for the check-out. Loads never nest: a refresh
// asked for while a load runs, a row is edited or a search text filters the list waits and runs
// afterwards.
class TFRAME_TAGESLISTE : public TFRAME_DEFAULT {
    Q_OBJECT
public:
    static QString StaticClassName() { return QStringLiteral("TFRAME_TAGESLISTE"); }
    QString ClassName() const override { return StaticClassName(); }
    static QString FrameName() { return QStringLiteral("FRAME_TAGESLISTE"); }

    explicit TFRAME_TAGESLISTE(QObject* owner = nullptr);
    ~TFRAME_TAGESLISTE() override;

    void AfterConstruction() override;
    void SetFrameTitle(const QString& text) override;
    QString ReportAreaCaption() const override;
    bool CanPrint() override;
    void BeforeReport(ZorvDevReport& report) override;
    bool GetReportParams(ZorvDevReport& report) override;
    void ReportFinished() override;

    // ---- what the check-in engine and the message list call
    // A customer was checked in: the id becomes the last checked-in customer (drawn bold) and the
    // list reads the new visits (or does so once an edit or search is over). `serverNow` is the
    // server's time the check-in has just read; a list that reads at once colours the course panel
    // by it instead of asking the server again.
    void NotifyCheckIn(const QString& kundenId, int standort, const QDateTime& serverNow = {});
    // Sets the check-out time of the current row and writes it at once (the engine locates the
    // customer's row first).
    void SetCheckOutTime(const QDateTime& time);
    // Checks the customer out of every shown row that is not checked out yet (pending edits are
    // dropped first) and returns to the row that was current; answers how many rows it ended.
    int CheckOutCustomer(const QString& kundenId, const QDateTime& time);

    // ---- loading
    // The row statement for a full load or for the visits not shown yet.
    QString BuildDayListSql(bool full);
    // A full or incremental load now, or once the edit, the search or the running load is over.
    void RequestRefresh(bool full);
    // Loads the rows: full, or appends the visits not shown yet and writes their day-list rows.
    // Raises "LD_TL Fehler:" when the statement fails; ends on the last row in every case.
    void LoadDayList(bool full);
    // Shows another day (not after today) and loads it; past days are read-only.
    void ShowDay(const QDate& day);
    void StepDay(int step);
    void FillProviderList();
    void LoadCourseProviderMap();
    // The course panel beside the list: the series of the shown day (while it is unfolded).
    void LoadCourseDates();
    DayListCoursePanel* CoursePanel() const { return m_coursePanel; }

    QDate ShownDay() const { return m_day; }
    bool ReadOnlyView() const { return m_readOnly; }
    bool Loading() const { return m_loading; }
    bool RefreshPending() const { return m_refreshPending; }
    const QString& LastCheckedIn() const { return m_lastCheckedIn; }
    // The visits shown, as quoted ids joined with ",".
    const QString& ShownVisits() const { return m_shownVisits; }
    // The course numbers of the chosen provider ("0": none; empty: no restriction).
    const QString& CourseNumbers() const { return m_courseNumbers; }
    int Standort() const { return m_standort; }

    // ---- row actions
    // "AUS": checks the row out at the server time, or undoes the check-out.
    void ToggleCheckOut();
    // Whether the room or locker of the current cell may be chosen now (today, not checked
    // out); then prepares the choices. A row change (rowChange) only switches editing off.
    bool UpdateEditOptions(bool rowChange);
    // The rooms for the customer's salutation and the free lockers of the row's room (also
    // put into the locker column's pick list).
    QStringList SchraenkeFiltern();
    // Opens the choice of room or locker over the current cell; false when not allowed.
    bool EditCell(bool popup);
    // Stores a chosen room or locker ("Umkleide_ID" or "Schrank_ID") when it differs.
    void ApplyCellValue(const QString& fieldName, const QString& value);
    QComboBox* CellChooser() const;
    // Ctrl+Del: deletes the row's visits after the question (right to delete visits needed).
    void DeleteRow();
    // "Kundenformular öffnen": the customer card, with Ctrl at the row's prescription or contract.
    void LoadSelectedKunde(bool withCtrl);
    void ShowKundenBemerkungen();
    void FolgekursCheckIn();
    void ShowBesuchshistorie();
    // "DS": the stored signature of the row, when signatures are on.
    void ShowSignature();

    // ---- customer details
    void LoadCustomerDetails();
    void LoadRemarks(bool forced);
    void LoadContacts();
    void LoadServices();
    // "als erledigt kennzeichnen" on the current remark of the details.
    void MarkRemarkDone();
    void MailToContact();
    void OpenService();

    Dataset& ClientDataSet_Tagesliste() const { return *m_rows; }
    Dataset& ADOQuery_Umkleiden() const { return *m_rooms; }
    Dataset& ADOQuery_Schraenke() const { return *m_lockers; }
    Dataset& ClientDataSet_Details() const { return *m_details; }
    Dataset& ClientDataSet_Bemerkungen() const { return *m_remarks; }
    Dataset& ClientDataSet_Kontakte() const { return *m_contacts; }
    Dataset& ClientDataSet_Leistungen() const { return *m_services; }
    TZorvDevDbGrid* ZorvDevDbGrid_Tagesliste() const;
    TZorvDevDbGrid* ZorvDevDbGrid_Leistungen() const;
    TZorvDevPanelControl* ZorvDevPanelControl_Tagesliste() const;
    TZorvDevChevronPanel* ZorvDevChevronPanel_Details() const;
    QLineEdit* Edit_Suchen() const;
    QCheckBox* CheckBox_Dienstleister() const;
    QComboBox* ComboBox_Dienstleister() const;
    QAction* Action_LoadSelectedKunde() const { return m_openCard; }
    QAction* Action_Kunde_Bemerkungen() const { return m_remarksAction; }
    QAction* Action_FolgekursCheckIn() const { return m_followUp; }
    // The text of the details' validity, street and place labels.
    QString DetailsText() const;

protected:
    void ExtRefreshExecute() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // daylist_frame.cpp
    // The frame's part of the rows: edits, the current row and the actions.
    void setUpRows();
    void setUpGrid();
    void setUpControls();
    void drawCell(const QRect& rect, int dataCol, class TZorvDevColumn* column);
    QString dayTitle() const;
    void showTitles();
    void rowChanged();
    void editEnded();
    void runPendingLater();
    void updateActions();
    // daylist_actions.cpp
    bool postRow();
    void closeChooser();
    void chooserChosen(int index);
    bool gridKey(class QKeyEvent* key);
    void cellClicked(class TZorvDevColumn* column);
    void cellDoubleClicked(class TZorvDevColumn* column);
    QString current(const char* fieldName) const;
    // daylist_details.cpp
    void setUpDetails();
    void clearDetails();
    // Opens the details of the customer (from the rows just appended or by their own read);
    // false when there is no such customer.
    bool openDetails(const QString& kundenId);
    QString intervalWords(const QString& dpzArt);

    std::unique_ptr<Ui::Panel_Tagesliste> m_ui;
    DayListRows* m_list;
    // The list's datasets (m_list holds them), then those of the details.
    Dataset* m_rows;
    Dataset* m_query;
    Dataset* m_rooms;
    Dataset* m_lockers;
    Dataset* m_details;
    Dataset* m_remarks;
    Dataset* m_contacts;
    Dataset* m_services;
    DayListFilters* m_filters = nullptr;
    DayListCheckOut* m_checkOut = nullptr;
    QComboBox* m_chooser = nullptr;
    QString m_chooserField;
    QAction* m_openCard;
    QAction* m_remarksAction;
    QAction* m_followUp;
    QMenu* m_rowMenu;
    DayListCoursePanel* m_coursePanel = nullptr;

    int m_standort = 0;
    QDate m_day;
    QString m_title;
    bool m_readOnly = true;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_editing = false;
    bool m_refreshPending = false;
    bool m_fullRefreshPending = false;
    bool m_pendingQueued = false;
    bool m_printing = false;
    bool m_openingCard = false;
    int m_suppressDetails = 0;
    QString m_shownVisits;
    QString m_lastCheckedIn;
    int m_lastCheckInStandort = 0;
    QDateTime m_checkInServerNow; // only while a check-in's refresh runs
    QString m_courseNumbers;
    QMap<QString, QString> m_intervalWords;
    // Whose open remarks the remarks tab shows, and how many the details counted then.
    QString m_remarksOf;
    int m_remarksCount = 0;
};

// The day list of the current location; nullptr when it is not open there.
TFRAME_TAGESLISTE* CurrentTagesliste();
