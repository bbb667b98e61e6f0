// "Kurszuordnung vornehmen" on the customer card reaches the course assignment dialog of this
// area for the focused current prescription or contract, as the program wires it.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "attendance/courses/course_assignment_dialog.h"
#include "attendance/courses/course_screens.h"
#include "components/grid/db_grid.h"
#include "course_test_support.h"
#include "customers/card/contracts_overview.h"
#include "customers/card/customer_card.h"
#include "customers/card/prescriptions_overview.h"
#include "customers/customers_library.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "shell/frames/frame_manager.h"
#include "support/rows.h"
#include "support/text.h"

namespace {

// Opens real customer cards inside a plain widget. The area is declared before the manager, so it
// is still there when the manager is destroyed.
class CardCourseAssignment : public CourseScreenTest {
protected:
    void SetUp() override
    {
        CourseScreenTest::SetUp();
        storeMasterData();
        // Clears the details first, so that exactly one row, that of KN00000001, is left for the
        // card.
        exec(S("DELETE FROM tab_kunden_details"));
        Rows(db()).customerDetails("KN00000001").insert();
        RegisterCustomersLibrary();
        RegisterCourseScreens();
        manager.SetDefaultParent(&area);
    }

    QWidget area;
    TZorvDevFrameManager manager;
};

TEST_F(CardCourseAssignment, OpensTheDialogOfTheFocusedService)
{
    QStringList shown;
    // Stands in for the user at each modal dialog: it notes the prescription or contract the
    // dialog was opened for and rejects it. Any other dialog is noted as "?", which makes the
    // comparison at the end fail.
    PresetAnyModal([&shown](QDialog& dialog) {
        auto* assignment = dynamic_cast<TFORM_DLG_KURSZUWEISUNG*>(&dialog);
        shown << (assignment ? assignment->RKV_ID() : S("?"));
        return int(QDialog::Rejected);
    });
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = nullptr;
    ASSERT_TRUE(manager.OpenFrame(card, S("FRAME_KundenstammdatenEx_KN00000001"), nullptr, true));
    ASSERT_TRUE(card->LoadKunde(S("KN00000001")));
    area.show();
    // Keyboard focus needs an active window, and the action depends on which grid has the focus.
    QApplication::setActiveWindow(&area);
    auto* pages = card->findChild<QTabWidget*>(S("PageControl_Kunde"));
    QAction* assign = card->Action(S("Action_Load_DLGKuzu"));

    pages->setCurrentWidget(card->Sheet(S("Rezepte")));
    ASSERT_TRUE(card->RezeptUebersicht()->ClientDataSet_Rezepte_Aktuell().locate(S("Rezept_ID"), S("RR00000002")));
    card->RezeptUebersicht()->ZorvDevDbGrid_Rezepte_Aktuell()->setFocus();
    // Emitting the signal replaces a right click: the card decides in response to it whether the
    // action is enabled, so it is repeated after each change of page or focus.
    Q_EMIT card->PopupMenu_Frame_Context()->aboutToShow();
    ASSERT_TRUE(assign->isEnabled());
    assign->trigger();

    card->LoadKundeVertraege(S("KN00000001"));
    pages->setCurrentWidget(card->Sheet(S("Verträge")));
    // No row is located here, unlike for the prescriptions: the row current after loading is
    // expected to be VG00000003.
    card->VertragUebersicht()->ZorvDevDbGrid_Vertraege_Aktuell()->setFocus();
    Q_EMIT card->PopupMenu_Frame_Context()->aboutToShow();
    ASSERT_TRUE(assign->isEnabled());
    assign->trigger();
    EXPECT_EQ(shown, (QStringList{S("RR00000002"), S("VG00000003")}));

    // Elsewhere the entry is off.
    pages->setCurrentWidget(card->Sheet(S("Stammdaten")));
    Q_EMIT card->PopupMenu_Frame_Context()->aboutToShow();
    EXPECT_FALSE(assign->isEnabled());
}

} // namespace
