#pragma once

// TFORM_INFOPANEL ("Infopanel", info panel): the info panel window of a location.

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class TInfoPanelMsg;
class TZorvDevADODataSet;
class TZorvDevDbGrid;
class TZorvDevDbGridDesigner;
class TZorvDevDropInfosControl;
class TZorvDevPanelControl;
class TZorvDevStandort;

namespace Ui {
class TFORM_INFOPANEL;
}

// The kinds of the panel's messages (TInfoPanelMsg::Kind).
inline constexpr quint8 kInfoNotice = 1;
inline constexpr quint8 kInfoCustomerHint = 2;
inline constexpr quint8 kInfoError = 3;
// The notices the panel keeps: a busy desk checks in a thousand customers a day and more, and
// nobody scrolls back that far; older ones go as new ones come.
inline constexpr int kKeptInfoMessages = 100;

// The info panel of one location ("Form_InfoPanel"): a small frameless tool window at the bottom
// right of the screen's available area. Its page "Programmhinweise" stacks the program's notices,
// newest on top, the newest kKeptInfoMessages of them; "Geburtstagsliste " lists the location's
// customers with a birthday around today.
class TFORM_INFOPANEL : public QWidget {
    Q_OBJECT
public:
    explicit TFORM_INFOPANEL(QWidget* parent = nullptr);
    ~TFORM_INFOPANEL() override;

    static QString StaticClassName() { return QStringLiteral("TFORM_INFOPANEL"); }

    // Places the panel at the bottom right of the available screen area and shows it.
    void PositionPanel();
    // Reads the birthday list of the panel's location on the server's today. Database errors raise.
    void BuildBirthdayList();

    int StandortID() const { return m_standortId; }
    void SetStandortID(int standortId) { m_standortId = standortId; }
    int BirthdayRange() const { return m_birthdayRange; }
    void SetBirthdayRange(int days) { m_birthdayRange = days; }
    // The server's date of the last birthday list.
    QDate Today() const { return m_today; }
    // Height of what the desktop keeps free below the available area (the task bar).
    int TaskbarHeight() const { return m_taskbarHeight; }

    TZorvDevADODataSet* ADOQuery_Geburtstagsliste() const { return m_birthdays; }
    TZorvDevDbGrid* ZorvDevDbGrid_Geburtstagsliste() const;
    QCheckBox* CheckBox_Geburtstagsliste_OnlyToday() const;
    TZorvDevDropInfosControl* ScrollBox_Info() const;
    TZorvDevPanelControl* ZorvDevPanelControl_Messages() const;
    void SetGridDesigner(TZorvDevDbGridDesigner* designer);

    // A click on a notice's text: a customer hint hands its customer id on, an error its key.
    void ScrollBox_InfoTextClick(TInfoPanelMsg* message);
    std::function<void(const QString& sender, const QString& kundenId)> OnKundeMessage;
    std::function<void(const QString& sender, const QString& key)> OnInsuranceNoMessage;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpBirthdayList();
    void setUpNotices();
    void applyOnlyTodayFilter();

    std::unique_ptr<Ui::TFORM_INFOPANEL> m_ui;
    TZorvDevADODataSet* m_birthdays;
    int m_standortId = 0;
    int m_birthdayRange = 1;
    QDate m_today;
    int m_taskbarHeight = 0;
    bool m_textClickBusy = false;
};

// The location's hold on its info panel: the child "Form_InfoPanel" of the location entry, which
// owns the panel window and shows or hides it through its property "visible".
class TInfoPanelHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ isPanelVisible WRITE setPanelVisible)
public:
    TInfoPanelHolder(TZorvDevStandort* standort, QWidget* windowParent);
    ~TInfoPanelHolder() override;

    TFORM_INFOPANEL* Panel() const { return m_panel; }
    bool isPanelVisible() const;
    void setPanelVisible(bool visible);

private:
    QPointer<TFORM_INFOPANEL> m_panel;
};
