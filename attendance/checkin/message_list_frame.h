#pragma once

// TFRAME_AuswahlCheckIN ("Auswahl beim Check-in", the choice at check-in): the message list of the
// check-ins that wait for the desk.

#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <vector>

#include "shell/frames/frame_default.h"

class QMenu;
class QTimer;
class QToolButton;
class TCheckInOut;
class TGridCell;
class TGridControl;
class TKunde;
class TKursData;
class TLeistung2;
class TRezept;
class TZorvDevGridCollection;

namespace Ui {
class Panel_AuswahlCheckIN;
}

// "Meldungsliste": the check-ins the engine left open (several prescriptions or contracts,
// flagged services, several courses today, a second check-in today). One grid per waiting
// customer with the entries, their services and today's courses; the desk ticks what to check in
// and saves. The engine fills it; it reads nothing itself but the course names. A customer waits
// exactly as long as the grid stands; the frame closes when the last grid goes.
class TFRAME_AuswahlCheckIN : public TFRAME_DEFAULT {
    Q_OBJECT
public:
    static QString StaticClassName() { return QStringLiteral("TFRAME_AuswahlCheckIN"); }
    QString ClassName() const override { return StaticClassName(); }
    static QString FrameName() { return QStringLiteral("FRAME_AuswahlCheckIN"); }

    explicit TFRAME_AuswahlCheckIN(QObject* owner = nullptr);
    ~TFRAME_AuswahlCheckIN() override;

    void SetFrameTitle(const QString& text) override;

    // The customer's grid: entries, services with their counts and locks, today's courses.
    void AddCustomer(TCheckInOut& engine, TKunde& kunde);
    // "Speichern": checks in what is ticked, the customers from the last added on.
    void SaveMessageList();
    // "Neu Prüfen": the grid goes and the customer is checked in again, once the click is over.
    void Recheck(TGridControl* grid);
    // The customer's remarks; the title button keeps blinking while open ones remain.
    void OpenRemarks(TGridControl* grid);
    // Switches the picture of the main window's "Checkin Meldungsliste anzeigen" (every 500 ms).
    void BlinkTick();

    TGridControl* GridOf(const QString& customerNo) const;
    // The waiting customer of a grid; nullptr once the engine has let it go.
    TKunde* CustomerOf(const TGridControl* grid) const;
    TZorvDevGridCollection* Scrollbox() const;
    QToolButton* ToolButton_Save() const;
    QMenu* PopupMenuGrid() const { return m_popup; }
    QTimer* Timer_InfoCheckIn_Loaded() const { return m_blink; }

protected:
    void ExtSaveExecute() override;

private:
    // What a grid row stands for.
    struct RowRef {
        TRezept* entry = nullptr;
        TLeistung2* service = nullptr;
        TKursData* course = nullptr;
    };

    void setUpPopup();
    void addEntryRows(TGridControl& grid, TRezept& entry);
    void addCourseRows(TGridControl& grid, TKunde& kunde);
    void showRemarksState(TGridControl& grid, bool open);
    const RowRef* refOf(const TGridControl& grid, int row) const;
    void cellClicked(TGridControl& grid, TGridCell& cell);
    void courseTicked(TGridControl& grid, const TKursData& course, bool ticked);
    void readTicks(TGridControl& grid);
    bool lockedClicked(TGridControl& grid, TGridCell& cell);
    bool mayRemove(TGridControl& grid);
    void gridRemoved(TGridControl& grid);
    void afterRemove();
    TGridControl* popupGrid() const;

    std::unique_ptr<Ui::Panel_AuswahlCheckIN> m_ui;
    QPointer<TCheckInOut> m_engine;
    std::map<const TGridControl*, std::vector<std::unique_ptr<RowRef>>> m_rows;
    QMenu* m_popup;
    QTimer* m_blink;
    bool m_blinkLit = false;
    bool m_keepOpen = false;
};

// Opens the message list in the current location's frame manager (in front only when the settings
// say so or a re-check runs) and adds the customer's grid. Answers 1, also when no frame opened.
int ShowServiceSelection(TCheckInOut& engine, TKunde& kunde);
