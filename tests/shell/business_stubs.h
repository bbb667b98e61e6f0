/*
 * Lets the shell be tested without the business libraries: the stubs do no work but note their
 * calls in public lists and counters that a test reads afterwards. Frame stubs are made by the
 * frame registry under a class name, which ScopedStubClasses enters and takes out again. Service
 * stubs put themselves into effect in their constructors and withdraw in their destructors, so one
 * has to live as long as the shell may call it. Some answers can be set beforehand through public
 * fields.
 */
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>

#include <memory>
#include <vector>

#include "data/core/db_connection.h"
#include "data/dataset/ado_components.h"
#include "shell/devices/check_in_engine.h"
#include "shell/frames/frame_form.h"
#include "shell/navigation/business_services.h"
#include "shell/navigation/frame_interfaces.h"
#include "stub_frames.h"

// Stand-ins for the frames and services of the business libraries, which the shell reaches only
// through the frame registry and its interfaces.

// A frame of any class name, with a search edit and a list query as the list screens have.
class NamedStubFrame : public StubFrame {
    Q_OBJECT
public:
    // The edit and the query carry fixed object names, by which code that knows only the frame can
    // find them. The query has a field but is not opened here.
    NamedStubFrame(QObject* owner, const QString& className) : StubFrame(owner), m_className(className)
    {
        auto* layout = new QVBoxLayout(ClientArea());
        search = new QLineEdit(ClientArea());
        search->setObjectName(QStringLiteral("Edit_Suchen"));
        layout->addWidget(search);
        query = new TZorvDevADODataSet(this);
        query->setObjectName(QStringLiteral("ADOQuery_Liste"));
        query->addField(QStringLiteral("Nr"), FieldType::Integer);
        // Counts how often the frame was initialised, which tells a newly prepared frame from one
        // that was merely shown again.
        connect(InitFrame(), &QAction::triggered, this, [this] { ++inits; });
    }
    QString ClassName() const override { return m_className; }

    QLineEdit* search;
    TZorvDevADODataSet* query;
    int inits = 0;

private:
    QString m_className;
};

// Registers named stand-ins for the classes while it lives.
class ScopedStubClasses {
public:
    explicit ScopedStubClasses(const QStringList& classNames = {}) : m_classNames(classNames)
    {
        // The name is captured by value because the registry calls the function later, when the
        // caller's list may be gone.
        for (const QString& name : classNames)
            FrameRegistry::instance().add(name, [name](QObject* owner) { return new NamedStubFrame(owner, name); });
    }
    // A copy would take the same names out of the registry when it is destroyed, while the first
    // object still counts on them.
    ScopedStubClasses(const ScopedStubClasses&) = delete;
    ScopedStubClasses& operator=(const ScopedStubClasses&) = delete;
    ~ScopedStubClasses()
    {
        for (const QString& name : m_classNames)
            FrameRegistry::instance().remove(name);
    }
    // For stubs that implement an interface. The class must supply StaticClassName, which is noted
    // here so that the destructor can remove the entry.
    template <class T> void add()
    {
        RegisterFrameClass<T>();
        m_classNames << T::StaticClassName();
    }

private:
    QStringList m_classNames;
};

// The customer card: notes what it was asked to load.
class CustomerCardStub : public StubFrame, public CustomerCardFrame {
    Q_OBJECT
    Q_INTERFACES(CustomerCardFrame)
public:
    // The action is a child of the frame and can be found by its object name; the counter shows
    // that it was triggered.
    explicit CustomerCardStub(QObject* owner) : StubFrame(owner)
    {
        auto* add = new QAction(this);
        add->setObjectName(QStringLiteral("Action_Dokument_Add"));
        connect(add, &QAction::triggered, this, [this] { ++documentsAdded; });
    }
    // The stub answers to this class name, so the registry hands it out wherever the shell asks
    // for the customer card.
    static QString StaticClassName() { return QStringLiteral("TFRAME_Kundenstammdaten_ZorvDevCtrl"); }
    QString ClassName() const override { return StaticClassName(); }

    // The number is noted even when loadResult is false, so a test can play a failing load and
    // still see what was asked for.
    bool LoadKunde(const QString& kundenId) override
    {
        loads << kundenId;
        return loadResult;
    }
    bool LoadKundeRKV(const QString& kundenId, const QString& rkvId) override
    {
        // Both ways of loading share one list. Customer "K1" with "7" is noted as "K1/7", a plain
        // load as "K1".
        loads << kundenId + u'/' + rkvId;
        return loadResult;
    }
    // The paths of several drops run together in one list, without a mark between them.
    void FilesDropped(const QStringList& paths) override { dropped << paths; }

    QStringList loads;
    QStringList dropped;
    bool loadResult = true;
    int documentsAdded = 0;
};

class DoctorStub : public StubFrame, public DoctorFrame {
    Q_OBJECT
    Q_INTERFACES(DoctorFrame)
public:
    explicit DoctorStub(QObject* owner) : StubFrame(owner) {}
    static QString StaticClassName() { return QStringLiteral("TFRAME_AerzteStammdaten_ZorvDevCtrl"); }
    QString ClassName() const override { return StaticClassName(); }
    bool LoadArzt(const QString& arztId) override
    {
        // Loading succeeds for any number; unlike the customer card, this stub cannot be told to
        // fail.
        loads << arztId;
        return true;
    }
    QStringList loads;
};

class CategoryStub : public StubFrame, public CatalogueCategoryFrame {
    Q_OBJECT
    Q_INTERFACES(CatalogueCategoryFrame)
public:
    explicit CategoryStub(QObject* owner) : StubFrame(owner) {}
    static QString StaticClassName() { return QStringLiteral("TFRAME_Heilmittelkatalog_KategorieListe"); }
    QString ClassName() const override { return StaticClassName(); }
    void LoadKategorie(const QString& akId, const QString& name) override { loads << akId + u'/' + name; }
    QStringList loads;
};

// The billing list: loads itself on the first opening, while its query is closed.
class BillingListStub : public StubFrame, public SelfLoadingListFrame {
    Q_OBJECT
    Q_INTERFACES(SelfLoadingListFrame)
public:
    explicit BillingListStub(QObject* owner) : StubFrame(owner), query(new TZorvDevADODataSet(this))
    {
        query->setObjectName(QStringLiteral("ADOQuery_RezepteAR"));
        query->addField(QStringLiteral("Nr"), FieldType::Integer);
    }
    static QString StaticClassName() { return QStringLiteral("TFRAME_Verordnungsabrechnungen_Liste"); }
    QString ClassName() const override { return StaticClassName(); }
    void OpenList(int kind) override
    {
        kinds << kind;
        // Leaves the query open, by which a later opening can tell that the list is already
        // loaded. A second entry in "kinds" would mean it was loaded again.
        query->open();
    }
    void RefreshList() override {}
    TZorvDevADODataSet* query;
    QList<int> kinds;
};

// The employee form on the real table.
class EmployeeStub : public TFRAME_DEFAULT_FORM {
    Q_OBJECT
public:
    explicit EmployeeStub(QObject* owner) : TFRAME_DEFAULT_FORM(owner), query(new TZorvDevADODataSet(this))
    {
        query->setObjectName(QStringLiteral("ADOQuery_Mitarbeiter"));
        // The connection is fetched when the frame is made, so the main connection must be set up
        // by then.
        query->setConnection(DbConnection::main());
        connect(InitFrame(), &QAction::triggered, this, [this] { ++inits; });
    }
    static QString StaticClassName() { return QStringLiteral("TFRAME_DEFAULT_MITARBEITER_FORM"); }
    QString ClassName() const override { return StaticClassName(); }
    TZorvDevADODataSet* query;
    int inits = 0;
};

// The dialogs of the master-data and customers libraries: note what they were asked.
class CustomerDialogsStub : public CustomerDialogs, public MasterdataDialogs {
public:
    CustomerDialogsStub()
    {
        // One object serves both interfaces, so the calls of both end up in one list in the order
        // they came.
        SetCustomerDialogs(this);
        SetMasterdataDialogs(this);
    }
    ~CustomerDialogsStub() override
    {
        // Cleared so that the shell does not keep a pointer to a destroyed object.
        SetCustomerDialogs(nullptr);
        SetMasterdataDialogs(nullptr);
    }
    void EditHmkLeistung(QWidget*, const QString& hmlId) override { calls << QStringLiteral("HMK ") + hmlId; }
    void AddDokument(QWidget*, const DokumentAddContext& context) override
    {
        calls << QStringLiteral("Dokument ") + context.kundenId + u' ' + context.dokumentId;
    }
    void DeleteKunde(QWidget*, const QString& kundenId, int standortId) override
    {
        calls << QStringLiteral("Löschen %1 %2").arg(kundenId).arg(standortId);
    }
    bool EditOrte(QWidget*) override
    {
        calls << QStringLiteral("Orte");
        // The answer is set by the test: true plays a user who changed something in the dialog.
        return orteChanged;
    }
    QStringList calls;
    bool orteChanged = false;
};

// The check-in engine: notes every call.
class CheckInEngineStub : public CheckInEngine {
public:
    void CheckInByCustomerNo(const QString& customerNo, int mode, const QDateTime& time) override
    {
        // Only whether a time was given is noted, not the time itself. Customer "17" in mode 2
        // without a time gives "Kunde 17 2 0".
        calls << QStringLiteral("Kunde %1 %2 %3").arg(customerNo).arg(mode).arg(time.isValid() ? 1 : 0);
        // Runs after the call has been noted, so the callback already finds it in the list. It may
        // be left unset.
        if (onCheckIn)
            onCheckIn(customerNo);
    }
    void CheckInByInsuranceNo(const QString& insuranceNo, const QString& insurerNo, int mode,
                              const QDateTime& time) override
    {
        // Both numbers go into one arg call, so a percent sign in the first is not taken for a
        // placeholder of the second.
        calls << QStringLiteral("KV %1 %2 %3 %4").arg(insuranceNo, insurerNo).arg(mode).arg(time.isValid() ? 1 : 0);
    }
    void RejectCard() override { calls << QStringLiteral("abgelehnt"); }
    void ShowInsuranceNoOwners(const QString& insuranceNo) override
    {
        calls << QStringLiteral("Inhaber ") + insuranceNo;
    }

    QStringList calls;
    std::function<void(const QString& customerNo)> onCheckIn;
};

// The attendance library as far as the shell calls it; the engine it makes is kept here.
class AttendanceServicesStub : public AttendanceServices {
public:
    AttendanceServicesStub() { SetAttendanceServices(this); }
    ~AttendanceServicesStub() override { SetAttendanceServices(nullptr); }
    std::unique_ptr<CheckInEngine> CreateCheckInEngine(QObject*) override
    {
        auto created = std::make_unique<CheckInEngineStub>();
        // The caller owns the engine. This pointer is valid only as long as the caller keeps it,
        // and it is replaced when another engine is made.
        engine = created.get();
        return created;
    }
    void ShowKundenBemerkungen(QWidget*, const QString& kundenId, int standortId) override
    {
        remarks << QStringLiteral("%1 %2").arg(kundenId).arg(standortId);
    }
    // Gives no dialog, so code that asks for one here has to cope with null.
    std::unique_ptr<SignatureCaptureDialog> CreateSignatureCaptureDialog(QWidget*) override { return nullptr; }

    CheckInEngineStub* engine = nullptr;
    QStringList remarks;
};
