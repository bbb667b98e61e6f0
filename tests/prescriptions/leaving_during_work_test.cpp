// The prescription screens whose work lets events run, asked to go in the middle of that work on
// the real main window: they stay until the work has gone through to its end.
#include <QAction>
#include <QComboBox>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "prescriptions/lists/verordnungen_frame.h"
#include "prescriptions/lists/verordnungen_sql.h"
#include "support/rows.h"
#include "support/shell/leaving_during_work.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

class PrescriptionsLeavingDuringWork : public DeskAtWork<MasterdataWindowTest> {
protected:
    static int unfinished(const QStringList& ids)
    {
        int count = 0;
        for (const QString& id : ids)
            count +=
                db().scalar(S("SELECT COUNT(*) FROM tab_rezepte WHERE Rezept_ID = ? AND istFertig = 0"), {id}).toInt();
        return count;
    }
};

TEST_F(PrescriptionsLeavingDuringWork, EachScreenStaysUntilItsWorkHasGoneThrough)
{
    // Finally billed prescriptions without their finished mark, archived again for every request.
    const Rows rows(db());
    rows.customer(S("KN00009801"), S("Hans"), S("Archiv")).insert();
    for (int i = 1; i <= 5; ++i) {
        const QString id = RecordId("RR", 9800 + i);
        rows.prescription(id, S("KN00009801")).insert();
        rows.billingStage(id, S("EA"), "2024-05-31").on("2024-06-03 09:00:00").invoice("R9800").insert();
    }
    // A row takes 20 ms: the archiving needs several slices, and the request comes between them.
    db().execute(S("CREATE TRIGGER test_slow_archiving BEFORE UPDATE ON tab_rezepte FOR EACH ROW BEGIN "
                   "IF NEW.Kunden_ID = 'KN00009801' THEN SET @slept = SLEEP(0.02); END IF; END"));
    QStringList archived;
    const FrameWork screens[] = {
        {"Übersicht Verordnungen: archivieren",
         [&] {
             for (const QString& id : archived)
                 db().execute(S("UPDATE tab_rezepte SET istFertig = 0, FertigDatum = NULL WHERE Rezept_ID = ?"), {id});
             auto* list = static_cast<TFRAME_Verordnungen*>(open("Action_Show_FRAME_VERORDNUNGEN"));
             if (!list)
                 return list;
             QComboBox* filter = list->ComboBox_Filter_Verordnungen();
             filter->setCurrentIndex(vfEndabgerechnet);
             Q_EMIT filter->activated(vfEndabgerechnet);
             archived.clear();
             Dataset& rows = list->ADOQuery_Verordnungen();
             for (int row = 0; row < rows.recordCount(); ++row)
                 archived << rows.rowValue(row, rows.fieldByName(S("Rezept_ID"))).toString();
             return list;
         },
         [&](TFRAME_DEFAULT& frame, const std::function<void()>& ask) {
             auto& list = static_cast<TFRAME_Verordnungen&>(frame);
             ASSERT_GT(archived.size(), 1);
             dialogs.answer(DlgButton::Yes);
             list.Action_Archivieren()->trigger();
             ask();
             const QPointer<TFRAME_Verordnungen> alive(&list);
             ASSERT_TRUE(WaitUntil([&alive] { return !alive || !alive->Archiving(); }, 10000));
         },
         [&](TFRAME_DEFAULT& frame) {
             EXPECT_EQ(unfinished(archived), 0);
             EXPECT_TRUE(static_cast<TFRAME_Verordnungen&>(frame).ADOQuery_Verordnungen().isEmpty()) << "reloaded";
         },
         // The list and its ✕ are disabled while its rows are archived.
         false},
    };
    for (const FrameWork& screen : screens)
        ExpectLeavingWaitsForTheWork(*desk, "Action_Load_Kundenuebersicht", screen);
    db().execute(S("DROP TRIGGER test_slow_archiving"));
}

} // namespace
