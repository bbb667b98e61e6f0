// Ctrl+P on the list screens of the customer and master-data libraries: the report list is headed
// by the title the screen shows.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include "customer_desk.h"
#include "shell/frames/frame_default.h"
#include "shell/frames/frame_manager.h"
#include "support/text.h"

namespace {

class ListReportCaptionTest : public CustomerDeskTest {};

TEST_F(ListReportCaptionTest, TheReportListIsHeadedByTheListsTitle)
{
    const struct {
        const char* frameClass;
        const char* name;
        const char* caption;
    } lists[] = {
        {"TFRAME_Kundenuebersicht", "FRAME_Kundenuebersicht", "Druckreports - Kundenübersicht"},
        {"TFRAME_Dokumentenuebersicht", "FRAME_Dokumentenuebersicht",
         "Druckreports - Übersicht der Dokumente am Standort Mitte"},
        {"TFRAME_Aerzte_Uebersicht_ZorvDevCtrl", "FRAME_Aerzte_Uebersicht", "Druckreports - Ärzteliste"},
        {"TFRAME_HMK_REHA_FKT_UDF", "FRAME_HMK_REHA_FKT_UDF",
         "Druckreports - Heilmittelkatalog - Rehasport und Funktionstraining"},
    };
    // The main window is shown first, since the report list opens as a modal dialog from one of
    // its actions.
    desk->window().show();
    for (const auto& list : lists) {
        SCOPED_TRACE(list.frameClass);
        TFRAME_DEFAULT* frame = nullptr;
        ASSERT_TRUE(desk->manager().OpenFrame(frame, S(list.name), S(list.frameClass), nullptr, true));
        QString caption;
        // Context object of the timer: it is destroyed before caption at the end of the round,
        // which cancels a call that has not fired yet.
        QObject visitor;
        // Must be set before the trigger, which returns only when the modal dialog closes. The
        // timer fires inside the dialog's own event loop, notes the title and rejects the dialog.
        // If none opens, caption stays empty and the comparison fails.
        QTimer::singleShot(0, &visitor, [&caption] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                caption = dialog->windowTitle();
                dialog->reject();
            }
        });
        desk->window().action("Action_Print_Preview")->trigger();
        EXPECT_EQ(caption.toStdString(), list.caption);
    }
}

} // namespace
