// The prescription dialogs on the demo provider, drawn offscreen. With MOVANTA_WRITE_SCREENSHOTS=1
// the pictures are kept as docs/prescriptions-<name>.png.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "components/calendar/calendar_clock.h"
#include "data/dataset/dataset.h"
#include "data/domain/receipt_number.h"
#include "prescriptions/dialogs/belegnummer_druck_dlg.h"
#include "prescriptions/dialogs/new_rezept_dlg.h"
#include "prescriptions/dialogs/rehaverlauf_edit_dlg.h"
#include "prescriptions/dialogs/rezept_duplikation_dlg.h"
#include "prescriptions/dialogs/simulverlauf_dlg.h"
#include "prescriptions_test_support.h"
#include "support/server_clock.h"
#include "support/test_environment.h"

namespace {

// Puts five prescription dialogs into a realistic state on the demo data, checks the values they
// work out, and takes a picture of each. The demo is loaded once for the suite, while the main
// window is built anew for each test and connected to the test database. The server clock is
// pinned to 12 June 2025, 10:00, so the dates typed below stay in the past. A picture counts as
// good when it has exactly the requested size, and it reaches the disk only on request.
class PrescriptionDialogScreenshots : public DbTest {
public:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        loadDemo();
    }

protected:
    void SetUp() override
    {
        window = std::make_unique<PrescriptionTestWindow>();
        window->dm.connectTo(TestServerParams(databaseName()));
        window->standorte.OpenStandort(1, S("Mitte"), true);
        SetMainWindow(window.get());
        SetServerClock(window->dm.connection(), QDateTime(QDate(2025, 6, 12), QTime(10, 0)));
        // The calendars' "Heute" follows the server clock, as in the program.
        SetCalendarClock([this] { return window->helper->ServerNow(); });
    }
    void TearDown() override
    {
        // The clock callback reads the window's helper, so it has to go before the window is
        // destroyed.
        SetCalendarClock({});
        SetMainWindow(nullptr);
        window.reset();
        DbConnection::setMain(&db());
    }
    // Draws the dialog and keeps the picture when asked; answers whether it drew anything.
    static bool picture(QWidget& dialog, const char* name, const QSize& size)
    {
        dialog.resize(size);
        dialog.show();
        // Showing and resizing only queue work; the event rounds let layout and painting settle
        // before the grab.
        QApplication::processEvents();
        QApplication::processEvents();
        const QImage image = dialog.grab().toImage();
        dialog.hide();
        // A dialog whose minimum size is larger than the requested one ends up here, so a layout
        // that outgrew its picture fails the test.
        if (image.isNull() || image.size() != size)
            return false;
        if (qEnvironmentVariable("MOVANTA_WRITE_SCREENSHOTS") == QLatin1String("1"))
            return image.save(QDir(SourceDir()).filePath(S("docs/prescriptions-%1.png").arg(S(name))));
        return true;
    }

    std::unique_ptr<PrescriptionTestWindow> window;
};

} // namespace

// RR00000361 of the demo: 120 units, 37 attended, billed up to 31.03.2025; FR00000362 with a
// fixed approval period. Dr. Sommer has two practice sites.
TEST_F(PrescriptionDialogScreenshots, TheFiveDialogsOnTheDemoProvider)
{
    TFORM_DLG_NEW_REZEPT created;
    created.InitNewRezept(S("KN00000013"), S("1"));
    created.Label_Person()->setText(S("Iwanow, Igor"));
    created.Label_Anschrift()->setText(S("Birkenallee 13, 10115 Berlin"));
    created.SetRezeptArt(1);
    const int doctor = created.DBLookupComboBox_Arzt()->findText(S("Dr. med. Miriam"));
    // findText gives -1 for a missing name, and the dialog would then be drawn without a doctor.
    ASSERT_GE(doctor, 0);
    created.DBLookupComboBox_Arzt()->setCurrentIndex(doctor);
    created.DBEdit_Datum()->setText(S("10.06.25"));
    EXPECT_TRUE(picture(created, "neues-rezept", QSize(460, 330)));

    TFORM_DLG_Rezeptduplikation copy;
    ASSERT_TRUE(copy.LoadSource(S("RR00000361"), 1, 1, S("Iwanow, Igor")));
    // 120 units less the 37 attended leave 83 for the copy.
    EXPECT_EQ(copy.findChild<QLabel*>(S("DBText_Anzahl"))->text(), S("83"));
    EXPECT_TRUE(picture(copy, "duplikation", QSize(420, 250)));

    TFORM_DLG_BELEGNUMMER_DRUCK receipt;
    receipt.LoadRezept(S("RR00000361"), 1);
    EXPECT_EQ(receipt.Label_Belegnummer()->text(), BuildBelegnummer(S("260000011"), S("RR00000361"), 1));
    EXPECT_TRUE(picture(receipt, "belegnummer", QSize(440, 170)));

    TFORM_DLG_REHAVERLAUF_EDIT keyboard;
    // The entry made below, 2 June 2025, lies after the billed period, which ends on 31 March, and
    // before the pinned clock.
    keyboard.Prepare({S("RR00000361"), 1, 120, true, true, QDate(2025, 1, 6), true, 2, QDate(), QDate(2025, 3, 31)});
    EXPECT_EQ(keyboard.ClientDataSet_Besuchsverlauf().recordCount(), 37);
    ASSERT_TRUE(keyboard.SetInsertMode());
    keyboard.DBEdit_Datum()->setText(S("02.06.25"));
    keyboard.DBEdit_Bemerkung()->setText(S("nachgetragen"));
    ASSERT_TRUE(keyboard.KeepEntry());
    ASSERT_TRUE(keyboard.SetEditMode());
    ASSERT_TRUE(keyboard.ClientDataSet_Besuchsverlauf().locate(S("Bemerkung"), S("nachgetragen")));
    EXPECT_TRUE(picture(keyboard, "tastaturerfassung", QSize(620, 560)));

    TFORM_DLG_SIMULVERLAUF calendar;
    ASSERT_TRUE(calendar.LoadPrescription(S("1"), S("RR00000361")));
    EXPECT_TRUE(calendar.AddDay(S("02.06.2025")));
    EXPECT_TRUE(calendar.AddDay(S("05.06.2025")));
    // 120 units less 37 attended less the two days just added make 81. The visit kept in the
    // keyboard dialog is not part of this sum.
    EXPECT_EQ(calendar.PanelText(4), S("VRE: 81 / 120"));
    EXPECT_TRUE(picture(calendar, "schnellerfassung", QSize(780, 800)));
}
