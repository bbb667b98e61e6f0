// The designer's editing without a window: bands where users expect them, objects placed on the
// grid, names that stay unique, one undo step per edit, and definitions that come back from our
// format exactly as designed and print the same.
#include <QPair>
#include <QPointF>
#include <QSet>

#include <gtest/gtest.h>

#include "report_test_support.h"
#include "reports/designer/design_model.h"
#include "reports/designer/design_rules.h"
#include "support/text.h"

namespace {

// Lists the bands in their stored order, which is what the tests compare. The page index is not
// checked, so the page must exist.
QStringList bandNames(const ReportDesignModel& model, int page = 0)
{
    QStringList names;
    for (const ReportBand& b : model.definition().pages[static_cast<size_t>(page)].bands)
        names << b.name;
    return names;
}

// Two definitions count as equal here when their written form is equal, so a property that the
// writer leaves out would go unnoticed.
QString text(const ReportDefinition& definition)
{
    return WriteReportDefinition(definition);
}

// Every call builds its own frame and customer dataset, so two definitions are prepared from the
// same starting data. Frame, dataset and report are gone when the function returns; the result has
// to stand on its own.
PreparedReport prepare(const ReportDefinition& definition)
{
    StubReportFrame frame;
    const std::unique_ptr<Dataset> kunden = CustomerDataset();
    frame.Reports().AddReportDataSet(S("Kunden"), kunden.get());
    ZorvDevReport report;
    report.Frame = &frame;
    report.Definition() = definition;
    return report.Prepare();
}

} // namespace

// One model goes through the whole table, so each case starts from the bands the cases before it
// left. Moving or inserting a case changes the expected lists of those that follow.
TEST(DesignModel, BandsGoWhereTheyPrint)
{
    ReportDesignModel model(ReportDesignModel::NewDefinition());
    EXPECT_EQ(bandNames(model), QStringList({S("ReportTitle1"), S("MasterData1"), S("PageFooter1")}));
    // One row is the type to add, the band to add it at and the complete band list expected
    // afterwards.
    struct Case {
        BandType type;
        const char* anchor;
        QStringList after;
    };
    const Case cases[] = {
        {BandType::PageHeader, "", {S("ReportTitle1"), S("PageHeader1"), S("MasterData1"), S("PageFooter1")}},
        {BandType::ColumnHeader,
         "MasterData1",
         {S("ReportTitle1"), S("PageHeader1"), S("ColumnHeader1"), S("MasterData1"), S("PageFooter1")}},
        {BandType::GroupHeader,
         "MasterData1",
         {S("ReportTitle1"), S("PageHeader1"), S("ColumnHeader1"), S("GroupHeader1"), S("MasterData1"),
          S("PageFooter1")}},
        {BandType::GroupFooter,
         "GroupHeader1",
         {S("ReportTitle1"), S("PageHeader1"), S("ColumnHeader1"), S("GroupHeader1"), S("MasterData1"),
          S("GroupFooter1"), S("PageFooter1")}},
        {BandType::DetailData,
         "MasterData1",
         {S("ReportTitle1"), S("PageHeader1"), S("ColumnHeader1"), S("GroupHeader1"), S("MasterData1"),
          S("DetailData1"), S("GroupFooter1"), S("PageFooter1")}},
        {BandType::Child,
         "MasterData1",
         {S("ReportTitle1"), S("PageHeader1"), S("ColumnHeader1"), S("GroupHeader1"), S("MasterData1"), S("Child1"),
          S("DetailData1"), S("GroupFooter1"), S("PageFooter1")}},
        {BandType::ReportSummary,
         "MasterData1",
         {S("ReportTitle1"), S("PageHeader1"), S("ColumnHeader1"), S("GroupHeader1"), S("MasterData1"), S("Child1"),
          S("DetailData1"), S("GroupFooter1"), S("ReportSummary1"), S("PageFooter1")}},
        // A second group is the outer one: its header goes before the first.
        {BandType::GroupHeader,
         "",
         {S("ReportTitle1"), S("PageHeader1"), S("ColumnHeader1"), S("GroupHeader2"), S("GroupHeader1"),
          S("MasterData1"), S("Child1"), S("DetailData1"), S("GroupFooter1"), S("ReportSummary1"), S("PageFooter1")}},
    };
    for (const Case& c : cases) {
        const QString added = model.addBand(0, c.type, QString::fromUtf8(c.anchor));
        EXPECT_EQ(bandNames(model), c.after) << BandTypeName(c.type).toStdString();
        // addBand returns the name it gave the band, and that name is used here to look the band
        // up.
        EXPECT_DOUBLE_EQ(model.findBand(added)->height, DefaultBandHeight(c.type));
    }
    // The anchor does more than choose the place: a detail band keeps it as its master and a child
    // band as its parent.
    EXPECT_EQ(model.findBand(S("DetailData1"))->master, S("MasterData1"));
    EXPECT_EQ(model.findBand(S("Child1"))->parent, S("MasterData1"));

    // Bands move one place at a time and never off the page.
    model.moveBand(S("PageFooter1"), 1);
    EXPECT_EQ(bandNames(model).last(), S("PageFooter1"));
    // One place up puts the footer above the summary, which is then the last band.
    model.moveBand(S("PageFooter1"), -1);
    EXPECT_EQ(bandNames(model).last(), S("ReportSummary1"));
    model.removeBand(S("Child1"));
    EXPECT_FALSE(bandNames(model).contains(S("Child1")));

    // A second page takes the paper of the last; the last page stays.
    model.editPage(0, S("Querformat"), [](ReportPage& p) {
        // The callback returns true to say that it changed the page; returning false makes no undo
        // step, as a later test shows for objects.
        p.landscape = true;
        return true;
    });
    // addPage returns the index of the new page, while the page name counts from 1: index 1
    // becomes "Seite2".
    EXPECT_EQ(model.addPage(), 1);
    EXPECT_EQ(model.definition().pages[1].name, S("Seite2"));
    EXPECT_TRUE(model.definition().pages[1].landscape);
    EXPECT_EQ(model.addBand(1, BandType::MasterData), S("MasterData2")) << "names are unique over all pages";
    EXPECT_EQ(model.pageOf(S("MasterData2")), 1);
    // The first call removes the old page and leaves the one with MasterData2 at index 0. The
    // second call then meets the last page and must leave it alone.
    model.removePage(0);
    model.removePage(0);
    ASSERT_EQ(model.definition().pages.size(), 1u);
    EXPECT_EQ(bandNames(model), QStringList({S("MasterData2")}));
}

// Keeps the written definition after every step and walks back through those texts, so an undo
// that restores only part of an edit shows up at the step where it happens.
TEST(DesignModel, EveryEditIsOneUndoStepBackToTheStart)
{
    ReportDesignModel model(ReportDesignModel::NewDefinition());
    // states[i] is the definition after i steps, with the untouched start at 0. Seven steps give
    // eight states.
    std::vector<QString> states = {text(model.definition())};
    int changes = 0;
    // Counts the signals, because views rely on one notice per edit just as undo relies on one
    // command.
    QObject::connect(&model, &ReportDesignModel::changed, [&changes] { ++changes; });
    const std::vector<std::function<void()>> steps = {
        [&] { model.addBand(0, BandType::PageHeader); },
        [&] {
            model.addFieldText(S("MasterData1"), S("Kunden"), S("Nachname"), {13, 3});
        },
        [&] {
            model.addFieldText(S("MasterData1"), S("Kunden"), S("Vorname"), {140, 0});
        },
        [&] {
            model.nudgeObjects({S("Memo_Vorname")}, {8, 0});
        },
        [&] {
            // Gives the band and the rectangle together, so the object leaves MasterData1 and
            // takes its new position in a single command.
            model.placeObjects({{S("Memo_Nachname"), S("PageHeader1"), QRectF(0, 8, 120, 20)}});
        },
        [&] { model.removeObjects({S("Memo_Vorname")}); },
        [&] { model.setScript(S("var x = 1;")); },
    };
    for (const auto& step : steps) {
        // Closes the running merge, so that neighbouring moves cannot join into one command and
        // the count stays at seven.
        model.endMerge();
        step();
        states.push_back(text(model.definition()));
        // The new state is already in the list, so the one before it sits at size() - 2.
        EXPECT_NE(states.back(), states[states.size() - 2]) << "step " << states.size() - 1;
    }
    EXPECT_EQ(model.undoStack().count(), static_cast<int>(steps.size()));
    EXPECT_EQ(changes, static_cast<int>(steps.size()));
    EXPECT_TRUE(model.isModified());

    // The dragged object changed its band.
    EXPECT_EQ(model.bandOf(S("Memo_Nachname")), S("PageHeader1"));
    // The test runs before the decrement, so with eight states i goes from 6 down to 0 and the
    // unsigned index never wraps inside the loop.
    for (size_t i = states.size() - 1; i-- > 0;) {
        model.undoStack().undo();
        EXPECT_EQ(text(model.definition()), states[i]) << "after undoing to step " << i;
    }
    EXPECT_FALSE(model.isModified());

    // A dropped field snaps to the grid, is named after the field and binds the empty data band.
    model.undoStack().setIndex(2);
    // Index 2 is the state after the page header and the first field. The later move to the page
    // header and the second field are not in it.
    const ReportObject* field = model.findObject(S("Memo_Nachname"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text, S("[Kunden.Nachname]"));
    // Dropped at (13, 3) on a grid of 8: 13 / 8 = 1.625 rounds to 2, giving 16, and 3 / 8 = 0.375
    // rounds to 0.
    EXPECT_EQ(QPointF(field->left, field->top), QPointF(16, 0));
    EXPECT_EQ(model.findBand(S("MasterData1"))->dataset, S("Kunden"));
    // Jumping to the end redoes the remaining five steps, which must lead to the same text as
    // doing them the first time.
    model.undoStack().setIndex(static_cast<int>(steps.size()));
    EXPECT_EQ(text(model.definition()), states.back());
}

// Shows where a run of small edits is one undo step and where a new one begins. Expected counts
// are relative to start, which is taken after the object was added.
TEST(DesignModel, ArrowsAndTypingMergeUntilTheSelectionChanges)
{
    ReportDesignModel model(ReportDesignModel::NewDefinition());
    const QString memo = model.addObject(S("MasterData1"), ObjectType::Text, {0, 0});
    const int start = model.undoStack().count();
    for (int i = 0; i < 5; ++i)
        model.nudgeObjects({memo}, {0, 8});
    // Five presses of 8 units reach 40 and still make one command.
    EXPECT_EQ(model.undoStack().count(), start + 1);
    EXPECT_DOUBLE_EQ(model.findObject(memo)->top, 40);
    // The band grew with the object.
    EXPECT_DOUBLE_EQ(model.findBand(S("MasterData1"))->height, 60);
    // Nothing moves off the band's top-left corner.
    model.nudgeObjects({memo}, {-500, -500});
    // Both coordinates stop at 0 instead of going negative, and the press still belongs to the
    // open merge, so the count below does not change.
    EXPECT_EQ(QPointF(model.findObject(memo)->left, model.findObject(memo)->top), QPointF(0, 0));
    EXPECT_EQ(model.undoStack().count(), start + 1);

    model.endMerge();
    // The three edits carry the same last argument, "text", and follow each other without
    // endMerge, so together they make one step.
    for (const QString& typed : {S("K"), S("Ku"), S("Kun")})
        model.editObject(
            memo, S("Text"),
            [&typed](ReportObject& o) {
                o.text = typed;
                return true;
            },
            S("text"));
    EXPECT_EQ(model.undoStack().count(), start + 2);
    model.endMerge();
    model.editObject(
        memo, S("Text"),
        [](ReportObject& o) {
            o.text = S("Kunde");
            return true;
        },
        S("text"));
    // The same kind of edit after endMerge starts a new step, although its last argument is
    // unchanged.
    EXPECT_EQ(model.undoStack().count(), start + 3);
    model.undoStack().undo();
    // The first undo takes back "Kunde" alone; the second takes back the typed run as a whole,
    // without stopping at "Ku" or "K".
    EXPECT_EQ(model.findObject(memo)->text, S("Kun"));
    model.undoStack().undo();
    EXPECT_EQ(model.findObject(memo)->text, QString());

    // An edit that changes nothing is no step.
    const int steps = model.undoStack().count();
    // count() still includes the two steps just undone. A command pushed here would drop them from
    // the stack and change the number.
    model.editObject(memo, S("Nichts"), [](ReportObject&) { return false; });
    // Setting a height equal to the present one must be noticed by the model itself, as no
    // callback reports it.
    model.setBandHeight(S("MasterData1"), model.findBand(S("MasterData1"))->height);
    EXPECT_EQ(model.undoStack().count(), steps);
}

TEST(DesignModel, NamesStayUniqueAndRenamesCarryTheirReferences)
{
    ReportDesignModel model(ReportDesignModel::NewDefinition());
    // Detail and child bands refer to the master band by its name, so renaming it has to update
    // both references.
    model.addBand(0, BandType::DetailData, S("MasterData1"));
    model.addBand(0, BandType::Child, S("MasterData1"));
    const QString a = model.addObject(S("MasterData1"), ObjectType::Text, {0, 0});
    const QString b = model.addObject(S("MasterData1"), ObjectType::Picture, {200, 0});
    EXPECT_EQ(a, S("Memo1"));
    EXPECT_EQ(b, S("Picture1"));

    QString why;
    EXPECT_TRUE(model.rename(S("MasterData1"), S("MasterData_Kunden"), &why));
    EXPECT_EQ(model.findBand(S("DetailData1"))->master, S("MasterData_Kunden"));
    EXPECT_EQ(model.findBand(S("Child1"))->parent, S("MasterData_Kunden"));
    // Pairs a refused name with a part of the message that explains the refusal.
    struct Refused {
        const char* name;
        const char* reason;
    };
    // "picture1" clashes with Picture1 because names are compared without regard to case; the next
    // two break the rule for valid names with a leading digit and a space.
    for (const Refused& r : {Refused{"picture1", "bereits vergeben"}, Refused{"1Memo", "nicht gültig"},
                             Refused{"Memo Name", "nicht gültig"}, Refused{"", "nicht gültig"}}) {
        // Without this, the reason of the previous round could satisfy the check.
        why.clear();
        EXPECT_FALSE(model.rename(a, QString::fromUtf8(r.name), &why)) << r.name;
        EXPECT_TRUE(why.contains(QString::fromUtf8(r.reason))) << why.toStdString();
    }
    // The search for a clash must leave out the object itself, or its own old name would block the
    // change. The variable a keeps the old spelling, so the lines below use the new name.
    EXPECT_TRUE(model.rename(a, S("MEMO1"))) << "only the case changes";

    // Copies pasted onto themselves get new names and sit one grid step off; elsewhere they keep
    // their places.
    const QString clip = model.copyObjects({S("MEMO1"), b});
    const QStringList pasted = model.pasteObjects(clip, S("MasterData_Kunden"));
    ASSERT_EQ(pasted, QStringList({S("Memo2"), S("Picture2")}));
    // The source is at (200, 0) in the same band, and a grid step of 8 is added in both
    // directions.
    EXPECT_EQ(QPointF(model.findObject(S("Picture2"))->left, model.findObject(S("Picture2"))->top), QPointF(208, 8));
    const QStringList again = model.pasteObjects(clip, S("PageFooter1"));
    ASSERT_EQ(again, QStringList({S("Memo3"), S("Picture3")}));
    EXPECT_EQ(QPointF(model.findObject(S("Picture3"))->left, model.findObject(S("Picture3"))->top), QPointF(200, 0));
    EXPECT_GE(model.findBand(S("PageFooter1"))->height, 96) << "the band grew to hold the picture";
    // Foreign text and an unknown band both give an empty list.
    EXPECT_TRUE(model.pasteObjects(S("<TfrxReport/>"), S("PageFooter1")).isEmpty());
    EXPECT_TRUE(model.pasteObjects(clip, S("GibtEsNicht")).isEmpty());
}

// Compares the design with its written and parsed copy in three ways: as text, by single
// properties and by the pages they print.
TEST(DesignModel, ADesignedReportComesBackUnchangedAndPrintsTheSame)
{
    ReportDesignModel model(ReportDesignModel::NewDefinition());
    model.setReportInfo(S("Kundenliste"), S("Kunden nach Ort"));
    DesignCustomerList(model);
    // A reference into the model, so the model must stay unchanged while it is in use.
    const ReportDefinition& designed = model.definition();

    const QString written = text(designed);
    QString why;
    std::optional<ReportDefinition> read = ParseReportDefinition(written, &why);
    ASSERT_TRUE(read) << why.toStdString();
    EXPECT_EQ(text(*read), written);
    EXPECT_EQ(read->name, S("Kundenliste"));
    // Single values are checked as well, because something missing from the written form would be
    // missing on both sides of the text comparison.
    const ReportObject* units = read->findObject(S("Memo_Einheiten"));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->format, S("number:2"));
    EXPECT_EQ(units->alignment, Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(read->findObject(S("Memo_Nachname"))->width, 200);

    const PreparedReport before = prepare(designed);
    const PreparedReport after = prepare(*read);
    EXPECT_EQ(DumpPrepared(after), DumpPrepared(before));
    const QStringList texts = before.pageTexts(0);
    // The expected texts are whole entries of page 0. The amount has two decimals and a comma, and
    // the last text counts the three customers of the test dataset.
    for (const QString& expected :
         {S("Kundenliste"), S("Name"), S("Bonn"), S("Musterfrau"), S("12,00"), S("Köln"), S("Kunden gesamt: 3")})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << " in " << texts.join(u'|').toStdString();
}

TEST(DesignModel, FreeSpotsAndTheGrid)
{
    // 13 / 8 = 1.625 rounds up to 16, while 11.9 / 8 = 1.4875 rounds down to 8. A grid of 0 leaves
    // the value as it is.
    EXPECT_DOUBLE_EQ(SnapToGrid(13, 8), 16);
    EXPECT_DOUBLE_EQ(SnapToGrid(11.9, 8), 8);
    EXPECT_DOUBLE_EQ(SnapToGrid(13, 0), 13);
    ReportBand band;
    EXPECT_EQ(FreeSpot(band, {120, 20}, 700, 8), QPointF(0, 0));
    ReportObject o;
    o.left = 0;
    o.width = 130;
    o.height = 20;
    band.objects.push_back(o);
    // The object ends at 130 and the next grid line is 136. The new one would end at 256, which
    // fits into 700 but not into 200, so in the second case it goes below: the bottom at 20 moves
    // on to 24.
    EXPECT_EQ(FreeSpot(band, {120, 20}, 700, 8), QPointF(136, 0));
    EXPECT_EQ(FreeSpot(band, {120, 20}, 200, 8), QPointF(0, 24)) << "a full row continues below";
}

// Pasted objects whose names are taken get new ones in one pass over the definition: 2,500 copies
// pasted onto their sources come with names of their own, each a grid step off its source (found
// name by name through the whole definition this took minutes). A paste past the objects a
// definition may hold pastes nothing and says why.
TEST(DesignModel, ManyPastedObjectsAreRenamedAtOnceWithinTheDefinitionsBounds)
{
    // The objects are put straight into the definition, before a model exists, so they leave no
    // undo steps behind.
    ReportDefinition start = ReportDesignModel::NewDefinition();
    // Taken by position; the check below makes sure that this is the data band.
    ReportBand& master = start.pages[0].bands[1];
    ASSERT_EQ(master.name, S("MasterData1"));
    QStringList sources;
    for (int i = 1; i <= 2500; ++i) {
        ReportObject line;
        line.type = ObjectType::Line;
        line.name = S("Line%1").arg(i);
        // Forty columns, 16 apart, then the next row. Sources sit on multiples of 16, so copies
        // shifted by one grid step of 8 fall between them and no two objects share a spot.
        line.left = (i % 40) * 16;
        line.top = (i / 40) * 16;
        line.width = 8;
        master.objects.push_back(line);
        sources << line.name;
    }
    ReportDesignModel model(start);
    const QString clip = model.copyObjects(sources);
    QString why;
    const QStringList pasted = model.pasteObjects(clip, S("MasterData1"), &why);
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    ASSERT_EQ(pasted.size(), 2500);
    // Numbers go on after the highest source name, in the order of the copied objects.
    EXPECT_EQ(pasted.first(), S("Line2501"));
    EXPECT_EQ(pasted.last(), S("Line5000"));
    QSet<QString> names;
    QSet<QPair<double, double>> spots;
    for (const ReportObject& o : model.findBand(S("MasterData1"))->objects) {
        // Lower case, because names that differ only in case count as the same name.
        names.insert(o.name.toLower());
        spots.insert({o.left, o.top});
    }
    EXPECT_EQ(names.size(), 5000);
    EXPECT_EQ(spots.size(), 5000u) << "every copy can be seen";
    const ReportObject* copy = model.findObject(S("Line5000"));
    ASSERT_NE(copy, nullptr);
    // Line5000 is the copy of Line2500: 2500 % 40 = 20 gives 320 and 2500 / 40 = 62 gives 992,
    // each plus one grid step.
    EXPECT_EQ(QPointF(copy->left, copy->top), QPointF(320 + model.grid(), 992 + model.grid()));

    const int steps = model.undoStack().count();
    // The band holds 5,000 objects by now, so a single further one is refused.
    EXPECT_TRUE(model.pasteObjects(model.copyObjects({S("Line1")}), S("MasterData1"), &why).isEmpty());
    EXPECT_EQ(why, S("Der Report hätte danach 5.001 Objekte; erlaubt sind höchstens 5.000."));
    // A refused paste leaves neither an undo step nor an object behind.
    EXPECT_EQ(model.undoStack().count(), steps);
    EXPECT_EQ(model.findObject(S("Line5001")), nullptr);
}
