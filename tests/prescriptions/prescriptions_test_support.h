#pragma once

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "customers/interfaces/prescription_tabs.h"
#include "data/session/global_lookup.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/main_data_module.h"
#include "data/session/standorte.h"
#include "support/preset_dialogs.h"
#include "support/shell/test_main_window.h"
#include "support/test_database.h"
#include "support/text.h"

class Dataset;
class TFRAME_Rezept_DEFAULT;

// The prescription frames' main window: user 5 ("empfang") with the program's data module.
std::unique_ptr<TestMainWindow> MakePrescriptionWindow();

// The customer card as a prescription frame sees it: the customer's names and insurance-card
// rows (archived ones included), and a log of what the frame asked of it.
class TestCardOwner : public QWidget, public PrescriptionFrameOwner {
public:
    explicit TestCardOwner(const QString& kundenId, int standort);
    ~TestCardOwner() override;

    bool KundeDataChanged() const override { return dataChanged; }
    void OwnerExtRefresh() override { calls << QStringLiteral("ExtRefresh"); }
    void SetDataChangedSubframe() override
    {
        calls << QStringLiteral("SetDataChangedSubframe");
        dataChanged = true;
    }
    void CloseActiveRezept() override { calls << QStringLiteral("CloseActiveRezept"); }
    QString KundeVorname() const override { return vorname; }
    QString KundeNachname() const override { return nachname; }
    Dataset* KvkLookupRows() override { return m_kvk.get(); }

    QStringList calls;
    bool dataChanged = false;
    QString vorname = QStringLiteral("Anna");
    QString nachname = QStringLiteral("Müller");

private:
    std::unique_ptr<Dataset> m_kvk;
};

// A fresh database per suite with a small provider at location 1 (clock 14.06.2024 10:00, a
// Friday): customer KN00000001 Anna Müller with a current and an archived insurance card, two
// doctors (one with two sites), provider IKs (one for rehabilitation sport, two for functional
// training), fee positions, and the prescriptions of PrescriptionFixture.
class PrescriptionTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static QDate Today() { return QDate(2024, 6, 14); }
    void setClock(const QDateTime& moment);
    void exec(const QString& sql) { db().execute(sql); }
    int count(const QString& sql) { return db().scalar(sql).toInt(); }
    QString text(const QString& sql) { return db().scalar(sql).toString(); }
    // The frame of the kind and form version 2 for the customer card `owner`, loaded.
    template <class T = TFRAME_Rezept_DEFAULT>
    T* open(const QString& rezeptId, int kind = 0, const QString& kundenId = QStringLiteral("KN00000001"));
    PrescriptionFrame* create(int kind);

    std::unique_ptr<TestMainWindow> window;
    std::unique_ptr<PresetDialogs> dialogs;
    std::unique_ptr<TestCardOwner> owner;
};

// Rows of the fixture every prescription test starts from.
void StorePrescriptionFixture(DbConnection& db);

// The text of a PDF file as pdftotext -layout reads it.
QString PdfText(const QString& file);

template <class T> T* PrescriptionTest::open(const QString& rezeptId, int kind, const QString& kundenId)
{
    if (kind == 0)
        kind = rezeptId.startsWith(QLatin1String("FR")) ? 2 : 1;
    PrescriptionFrame* frame = create(kind);
    if (!frame)
        return nullptr;
    frame->LoadRezept(kundenId, QStringLiteral("1"), kind, rezeptId);
    return dynamic_cast<T*>(frame);
}

// A suite on the demo provider (db/demo.sql and db/demo.d) at Mitte, clock 12.06.2025 10:00,
// digital signatures on; the pictures of the prescription frames come from here.
class PrescriptionDemoTest : public DbTest {
public:
    static void SetUpTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;
    // The server time the screens see; rows the demo dates from today keep the real day.
    virtual QDateTime DemoClock() const { return QDateTime(QDate(2025, 6, 12), QTime(10, 0)); }
    // Draws the widget at the size; with MOVANTA_WRITE_SCREENSHOTS=1 the picture is kept as
    // docs/prescriptions-<name>.png. Answers whether it drew anything of that size.
    static bool picture(QWidget& widget, const char* name, const QSize& size);

    std::unique_ptr<TestMainWindow> window;
};
