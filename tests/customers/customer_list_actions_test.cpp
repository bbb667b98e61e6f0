// What the customer list does with its selected row, against a stand-in main window: each entry
// needs a row, and those of later areas their installed service.
#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

#include "components/signature/signature_request.h"
#include "customers/interfaces/customer_privacy.h"
#include "customers/list/customer_list.h"
#include "data/dataset/ado_components.h"
#include "shell/devices/check_in_engine.h"
#include "shell/navigation/customer_remarks.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/customers_db_test.h"
#include "support/shell/test_main_window.h"

namespace {

// Every service records its calls in one list; the check-in leaves a visit to be signed.
struct Recorder {
    // Calls that reach the main window are not in here; TestMainWindow keeps a list of its own, so
    // a test can tell which way an entry went.
    QStringList calls;
};

// Stands in for the check-in. It keeps references only, so the recorder and the window must
// outlive it.
class RecordingCheckIn : public CheckInEngine {
public:
    RecordingCheckIn(Recorder& r, TestMainWindow& w) : m_r(r), m_window(w) {}
    void CheckInByCustomerNo(const QString& customerNo, int mode, const QDateTime& time) override
    {
        // The validity of the time is recorded instead of the time itself: "CheckIn KN00000001 0
        // 0" means mode 0 and no valid time.
        m_r.calls << QStringLiteral("CheckIn %1 %2 %3").arg(customerNo).arg(mode).arg(time.isValid());
        // The visit is left in the window's pending request, from where the signature form gets
        // its data after the check-in.
        ZorvDevDSData& request = m_window.PendingSignature();
        request.RKV_ID = QStringLiteral("RR00000007");
        request.Standort_ID = 1;
        request.CheckInZeit = QDateTime(QDate(2024, 6, 15), QTime(10, 0));
    }
    void CheckInByInsuranceNo(const QString&, const QString&, int, const QDateTime&) override {}
    void RejectCard() override {}
    void ShowInsuranceNoOwners(const QString&) override {}

private:
    Recorder& m_r;
    TestMainWindow& m_window;
};

// One object serves as all three services, so each setter can be given the same pointer. Calls the
// tests expect are recorded with their arguments; the Ex and single-remark variants just return
// false.
struct Services : CustomerRemarksService, CustomerDataExportService, CustomerErasureService {
    explicit Services(Recorder& r) : m_r(r) {}
    bool ShowKundenBemerkungen(const QString& kundenId, int standort, bool newRemark, QWidget*) override
    {
        m_r.calls << QStringLiteral("Bemerkungen %1 %2 %3").arg(kundenId).arg(standort).arg(newRemark);
        return true;
    }
    bool ShowKundenBemerkungenEx(const QString&, int, int, bool&, QWidget*) override { return false; }
    bool ShowKundenBemerkung(const QString&, int, int, const QDateTime&, QWidget*) override { return false; }
    bool ExportXml(const QString& kundenId, int standort, QWidget*) override
    {
        m_r.calls << QStringLiteral("Export %1 %2").arg(kundenId).arg(standort);
        return true;
    }
    void DeleteKunde(QWidget*, const QString&, int) override { m_r.calls << QStringLiteral("Loeschen"); }
    Recorder& m_r;
};

class CustomerListActions : public CustomersDbTest {
protected:
    void SetUp() override
    {
        CustomersDbTest::SetUp();
        // The library installs its own services at registration; these tests start without.
        SetCustomerDataExportService(nullptr);
        SetCustomerErasureService(nullptr);
        // The window and the rows have to be in place before the list is created below.
        SetMainWindow(&window);
        const Rows rows(db());
        rows.customer("KN00000001", "Anna", "Albers").insert();
        rows.customer("KN1", "Kurz", "Abel").insert();
        rows.customer("KN00000002", "Otto", "Arndt").at(2).insert();
        list = std::make_unique<TFRAME_Kundenuebersicht>();
        list->AfterConstruction();
    }
    void TearDown() override
    {
        // The list goes first, while the services and the window it may use are still set. The
        // global pointers are then cleared, because they point to members of this fixture.
        list.reset();
        SetCustomerRemarksService(nullptr);
        SetCustomerDataExportService(nullptr);
        SetCustomerErasureService(nullptr);
        SetMainWindow(nullptr);
        CustomersDbTest::TearDown();
    }
    // The entries as the menus enable them when they open.
    QStringList enabled()
    {
        // The entries are switched on and off when their menu is about to show, so emitting the
        // signal is enough and no menu has to open.
        Q_EMIT list->PopupMenu_Grid()->aboutToShow();
        Q_EMIT list->PopupMenu_DSGVO()->aboutToShow();
        QStringList names;
        for (QAction* a :
             {list->Action_LoadSelectedKN(), list->Action_OpenFormBemerkungen(), list->Action_Abwesenheitsmeldung(),
              list->Action_CheckInKN(), list->Action_Kunde_Export(), list->Action_Kunde_Loeschen()}) {
            if (a->isEnabled())
                names << a->objectName();
        }
        return names;
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void select(const QString& kundenId) { ASSERT_TRUE(list->ADOQuery_Kunden().locate(S("Kunden_ID"), kundenId)); }

    PresetDialogs dialogs;
    TestMainWindow window;
    Recorder recorder;
    // Takes a reference to the recorder, which is therefore declared before it.
    Services services{recorder};
    std::unique_ptr<TFRAME_Kundenuebersicht> list;
};

TEST_F(CustomerListActions, EntriesNeedARowAndTheirService)
{
    // Three customers are seeded, but the one at location 2 does not belong in this list.
    EXPECT_EQ(list->ADOQuery_Kunden().recordCount(), 2);
    EXPECT_EQ(enabled(), QStringList{S("Action_LoadSelectedKN")});
    // Nothing installed: nothing happens, nothing pretends to.
    for (QAction* a : {list->Action_OpenFormBemerkungen(), list->Action_CheckInKN(), list->Action_Kunde_Export(),
                       list->Action_Kunde_Loeschen()})
        a->trigger();
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_TRUE(window.calls.isEmpty());

    RecordingCheckIn engine(recorder, window);
    window.checkIn = &engine;
    SetCustomerRemarksService(&services);
    SetCustomerDataExportService(&services);
    SetCustomerErasureService(&services);
    // Action_Abwesenheitsmeldung is asked for by enabled() as well, but stays off even with these
    // services installed.
    EXPECT_EQ(enabled(), (QStringList{S("Action_LoadSelectedKN"), S("Action_OpenFormBemerkungen"),
                                      S("Action_CheckInKN"), S("Action_Kunde_Export"), S("Action_Kunde_Loeschen")}));

    // An empty list offers nothing.
    list->Edit_Suchen()->setText(S("niemand"));
    list->Action_Search()->trigger();
    EXPECT_EQ(enabled(), QStringList());
}

TEST_F(CustomerListActions, TheSelectedCustomerIsOpenedCheckedInExportedAndDeleted)
{
    RecordingCheckIn engine(recorder, window);
    window.checkIn = &engine;
    SetCustomerRemarksService(&services);
    SetCustomerDataExportService(&services);
    SetCustomerErasureService(&services);
    // Called for its effect, not its result: it lets the menus enable the entries before they are
    // triggered.
    enabled();
    select(S("KN00000001"));
    list->Action_LoadSelectedKN()->trigger();
    list->Action_OpenFormBemerkungen()->trigger();
    list->Action_Kunde_Export()->trigger();
    list->Action_Kunde_Loeschen()->trigger();
    // Opening and deleting go through the main window, remarks and export through their services.
    // That "Loeschen" is missing from the recorder shows that the list does not call DeleteKunde
    // itself.
    EXPECT_EQ(window.calls, (QStringList{S("ShowKunde KN00000001"), S("ShowKundeLoeschen KN00000001")}));
    EXPECT_EQ(recorder.calls, (QStringList{S("Bemerkungen KN00000001 1 0"), S("Export KN00000001 1")}));

    // A check-in by hand clears the pending signature first; the visit it leaves is signed when
    // the location signs digitally.
    window.calls.clear();
    recorder.calls.clear();
    // Signatures are not switched on yet, so the request left by the check-in is not followed by a
    // signature form.
    list->Action_CheckInKN()->trigger();
    EXPECT_EQ(window.calls, QStringList{S("ClearSignatureRequest")});
    EXPECT_EQ(recorder.calls, QStringList{S("CheckIn KN00000001 0 0")});
    window.calls.clear();
    context.signaturesOn = true;
    list->Action_CheckInKN()->trigger();
    // The form gets what RecordingCheckIn left behind: visit RR00000007, location 1 and the time
    // 10:00:00. The blank at the end is part of the recorded text.
    EXPECT_EQ(window.calls, (QStringList{S("ClearSignatureRequest"), S("ShowFormSignature RR00000007 1 10:00:00 ")}));

    // A number that is no customer number stops with a message.
    select(S("KN1"));
    window.calls.clear();
    recorder.calls.clear();
    // The refusal comes before anything else happens: neither is the pending signature cleared nor
    // the check-in called, so both lists stay empty.
    list->Action_CheckInKN()->trigger();
    EXPECT_TRUE(dialogs.wasShown(S("interner Fehler: ungültige Kundennummer")));
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_TRUE(window.calls.isEmpty());
}

} // namespace
