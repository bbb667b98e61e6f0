// The billing state each prescription keeps of its stages (data/domain/billing_state.h): every
// writer of stage rows keeps it in its own transaction, and the automatic provision and the
// prepared cases list what they listed when they derived it from the stages.
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "billing/prepared/prepared_cases_sql.h"
#include "billing/provision/auto_provision_sql.h"
#include "billing/run/record/billing_case_record.h"
#include "billing_state_check.h"
#include "data/core/db_connection.h"
#include "data/domain/check_ar.h"
#include "prescriptions/prescriptions_test_support.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/text.h"

namespace {

// The kept state in a statement replaced by the stages it sums up, as the lists read it before.
QString DerivedFromStages(QString sql)
{
    const QString stages =
        S(" FROM tab_rezepte_ar a WHERE a.Rezept_ID=r.Rezept_ID AND a.Standort_ID=r.StandortID AND a.Stufe IN");
    sql.replace(S("r.AbgerechnetBis"), S("(SELECT MAX(a.AR_Bis)") + stages + S("('TA','EA'))"));
    sql.replace(S("r.Bereitgestellt=0"), S("NOT EXISTS(SELECT 1") + stages + S("('bereitTA','bereitEA'))"));
    return sql;
}

// The rows sorted: rows of one customer tie in the lists' order.
QStringList RowsOf(DbConnection& db, const QString& sql)
{
    QStringList rows;
    for (const QVariantList& row : db.select(sql).rows) {
        QStringList values;
        for (const QVariant& value : row)
            values << value.toString();
        rows << values.join(u'|');
    }
    rows.sort();
    return rows;
}

} // namespace

class BillingState : public PrescriptionTest {
protected:
    void SetUp() override
    {
        PrescriptionTest::SetUp();
        window->user.StandortListe = {S("1")};
        exec(S("UPDATE tab_rezepte SET istFertig=1"));
        for (const char* id : {"RR00000101", "RR00000102", "RR00000103"})
            candidate(id);
    }

    // An open prescription with four signed visits before 10.06.2024.
    void candidate(const char* id)
    {
        const Rows rows(db());
        rows.prescription(S(id), S("KN00000001"))
            .issued("2023-10-02")
            .valid("2023-10-02", "2024-12-31")
            .units(50)
            .card(S("KV00000002"))
            .ik(1)
            .doctor("MD00000001", "721234500")
            .fee(1, "604503")
            .insert();
        for (int i = 0; i < 4; ++i) {
            const QString verlaufId = S("BV") + QString(id).right(4) + QString::number(i).rightJustified(4, u'0');
            rows.visit(verlaufId, S(id), QDateTime(QDate(2024, 6, 10).addDays(-7 * i), QTime(17, 0)))
                .leistung(2)
                .insert();
            rows.visitSignature(verlaufId, S("MVSIG1\nend\n")).insert();
        }
    }

    // What the lists show, read with the kept state and with the stages.
    void expectListsAsDerived()
    {
        EXPECT_EQ(StaleBillingStates(db()), QStringList());
        for (const bool sixMonths : {false, true}) {
            AutoProvisionQuery provision;
            provision.admin = true;
            provision.sixMonthRule = sixMonths;
            const QString sql = SqlBuildAutoProvision(provision);
            EXPECT_EQ(RowsOf(db(), sql), RowsOf(db(), DerivedFromStages(sql))) << sixMonths;
        }
        PreparedCasesQuery prepared;
        prepared.admin = true;
        prepared.endDate = Today();
        const QString sql = BuildListSql(prepared);
        EXPECT_EQ(RowsOf(db(), sql), RowsOf(db(), DerivedFromStages(sql)));
    }
    QString state(const char* id)
    {
        return text(S("SELECT CONCAT(IFNULL(AbgerechnetBis,'-'),' ',Bereitgestellt) FROM tab_rezepte WHERE "
                      "Rezept_ID='%1'")
                        .arg(S(id)));
    }
    static QDateTime run(int day) { return QDateTime(QDate(2024, 6, day), QTime(9, 30)); }
    void closeInOneRun(std::vector<CaseClosing> cases, const QDateTime& at, bool commit)
    {
        Transaction transaction(db());
        size_t current = 0;
        CloseBillingCases(db(), cases, at, false, current);
        if (commit)
            transaction.commit();
    }
};

// Each writer of stages in turn, as the desks and the runs write them: the state it leaves.
TEST_F(BillingState, EveryStageWriterKeepsThePrescriptionsState)
{
    const QDate provided(2024, 6, 11);
    const QDateTime stamp(provided, QTime(0, 0)); // the provision's AR_Datum
    const auto provide = [&](const char* id, bool final) {
        return InsertProvisionOnce(db(), S(id), 1, 1, final, provided, 0, {});
    };
    struct Step {
        const char* what;
        std::function<void()> write;
        const char* id;
        const char* expected;
    };
    const std::vector<Step> steps = {
        {"provided by the automatic provision",
         [&] { EXPECT_EQ(provide("RR00000101", false), ProvisionResult::Provided); }, "RR00000101", "- 1"},
        {"provided twice: nothing changes",
         [&] { EXPECT_EQ(provide("RR00000101", false), ProvisionResult::AlreadyProvided); }, "RR00000101", "- 1"},
        {"provided from the editor",
         [&] { EXPECT_TRUE(TCheckAr(1, S("RR00000102"), 0).ProvideForBilling({}, 1, true, provided)); }, "RR00000102",
         "- 1"},
        {"provision taken back",
         [&] {
             TCheckAr checkAr(1, S("RR00000102"), 0);
             EXPECT_EQ(checkAr.DeleteProvision(checkAr.ProvidedStage().value()), ShownWrite::Written);
         },
         "RR00000102", "- 0"},
        {"one case closed by a run",
         [&] { CloseBillingCase(db(), 1, S("RR00000101"), run(12), S("05000001"), QString(), 0, stamp); }, "RR00000101",
         "2024-06-11 0"},
        {"a run that fails leaves the state with its stages",
         [&] {
             EXPECT_EQ(provide("RR00000103", true), ProvisionResult::Provided);
             closeInOneRun({{S("RR00000103"), 1, S("05000002"), QString(), stamp, {}}}, run(12), false);
         },
         "RR00000103", "- 1"},
        {"cases closed in one batch",
         [&] {
             EXPECT_EQ(provide("RR00000102", false), ProvisionResult::Provided);
             closeInOneRun({{S("RR00000102"), 1, S("05000003"), QString(), stamp, {}},
                            {S("RR00000103"), 1, S("05000004"), QString(), stamp, {}}},
                           run(13), true);
         },
         "RR00000103", "2024-06-11 0"},
        {"the last billing cancelled",
         [&] {
             TCheckAr checkAr(1, S("RR00000101"), 0);
             EXPECT_EQ(checkAr.CancelBilling({checkAr.LastBillingDate(), S("TA"), QString()}), ShownWrite::Written);
         },
         "RR00000101", "- 0"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.write();
        EXPECT_EQ(state(step.id), S(step.expected));
        expectListsAsDerived();
    }
    EXPECT_EQ(state("RR00000102"), S("2024-06-11 0"));
}
