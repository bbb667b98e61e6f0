#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class DbConnection;
class QObject;
class QWidget;
class TGlobalDbValues;
class TZorvBenutzerClass;
class TZorvDevStandorte;
class TZorvHelperClass;

// Progress of the contract maintenance: (number of contracts, position, stop flag); called with
// (n, 0) before the first contract and after each one; setting the flag stops the run early.
using ContractProgress = std::function<void(int total, int current, bool& stop)>;

// What the login needs of libraries built on top of this one: the main window with its objects,
// the contract maintenance and the signature settings. The program installs the real ones at
// start-up; until a library exists a harmless stand-in takes its place.
class LoginServices {
public:
    virtual ~LoginServices() = default;

    // ---- objects the main window owns and the login fills
    virtual TZorvBenutzerClass& currentUser() = 0;
    virtual TZorvDevStandorte& standorte() = 0;
    // Server clock, ids and locks; asked for only after the connect (it needs the data module).
    virtual TZorvHelperClass& helper() = 0;

    // ---- daily contract maintenance; false reports a failed run
    [[nodiscard]] virtual bool CheckVertraegeEndetMitVO(const ContractProgress& progress) = 0;
    [[nodiscard]] virtual bool CheckVertraegeLaufzeit(const ContractProgress& progress) = 0;
    // Recount of the approved units of functional-training prescriptions at the date over all
    // locations (created for all, then executed); false when the prescriptions could not be
    // loaded; an invalid date raises.
    [[nodiscard]] virtual bool runFunctionalTrainingRecount(const QDate& date) = 0;

    // ---- main window
    // The window may show itself now (it stays hidden until showMainWindow).
    virtual void enableMainWindow() = 0;
    // Stores the login user id; only the login button is a valid sender.
    virtual void SetLoginUserID(QObject* sender, int benutzerId) = 0;
    // The rights administration is offered to administrators only.
    virtual void setRightsAdministrationAvailable(bool available) = 0;
    // Loads the signature settings of the current location; true when digital signatures are on.
    virtual bool LoadSignatureSettings() = 0;
    // After a user switch: the caption names the new user.
    virtual void UpdateMainCaption() = 0;
    // After the login dialog closed with OK.
    virtual void showMainWindow() = 0;
};

// Stands in for the later libraries: owns the user, the locations and the helper, runs the
// contract maintenance as a successful no-op and shows a plain window with user and location
// in place of the main window.
class DefaultLoginServices : public LoginServices {
public:
    DefaultLoginServices();
    ~DefaultLoginServices() override;

    TZorvBenutzerClass& currentUser() override;
    TZorvDevStandorte& standorte() override;
    TZorvHelperClass& helper() override;

    [[nodiscard]] bool CheckVertraegeEndetMitVO(const ContractProgress& progress) override;
    [[nodiscard]] bool CheckVertraegeLaufzeit(const ContractProgress& progress) override;
    [[nodiscard]] bool runFunctionalTrainingRecount(const QDate& date) override;

    void enableMainWindow() override {}
    void SetLoginUserID(QObject* sender, int benutzerId) override;
    void setRightsAdministrationAvailable(bool available) override { m_rightsAvailable = available; }
    bool LoadSignatureSettings() override { return false; }
    void UpdateMainCaption() override;
    void showMainWindow() override;

    int loginUserId() const { return m_loginUserId; }
    bool rightsAdministrationAvailable() const { return m_rightsAvailable; }
    // The plain window once shown (nullptr before).
    QWidget* window() const;

private:
    struct Objects;
    std::unique_ptr<Objects> m_objects;
    int m_loginUserId = 0;
    bool m_rightsAvailable = false;
};

// The main window's caption: program version, user, current location with its id, and the
// database (without the hosting prefix "usr_web") on its server; missing parts stay empty.
QString MainCaptionText(const TZorvBenutzerClass& user, const TZorvDevStandorte& standorte);

// The installed services (not owned); the default stand-in while none is installed.
LoginServices& GetLoginServices();
void SetLoginServices(LoginServices* services);

// ---- the daily contract maintenance of the login

enum class DailyCheckOutcome {
    AlreadyDone,  // recorded for this server day (or later)
    Done,         // ran and every step succeeded: recorded
    Failed,       // ran, a step reported failure: not recorded, the next login runs it again
    OtherRunning, // another workstation runs it right now: skipped
};

// Runs the maintenance once per server day: the date of the last successful run is kept in the
// global value "VertraegeLaufzeitCheckDate" ("yyyy-mm-dd"). While it runs, the workstation holds
// a named server lock; a workstation that finds the lock taken skips the run (the other one does
// it). Errors raise; the date is then not recorded either.
DailyCheckOutcome RunDailyContractMaintenance(LoginServices& services, DbConnection& db, TGlobalDbValues& values,
                                              const QDate& today, const ContractProgress& progress);
