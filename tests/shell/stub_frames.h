#pragma once

#include <QCoreApplication>
#include <QStringList>

#include "data/core/db_error.h"
#include "shell/frames/frame_admin.h"
#include "shell/frames/frame_default.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/frame_registry.h"

// What the stub frames went through, in order ("ask FRAME_A", "shown FRAME_A", ...).
inline QStringList& FrameLog()
{
    static QStringList log;
    return log;
}

// A frame that notes its hooks and answers the close question as told.
class StubFrame : public TFRAME_DEFAULT {
    Q_OBJECT
public:
    explicit StubFrame(QObject* owner) : TFRAME_DEFAULT(owner) {}
    static QString StaticClassName() { return QStringLiteral("TFRAME_Stub"); }
    QString ClassName() const override { return StaticClassName(); }

    bool CanCloseFrame() override
    {
        FrameLog() << QStringLiteral("ask ") + objectName();
        if (!allowClose && bringToFrontWhenAsked)
            FrameManagerShowMe()->trigger();
        return allowClose;
    }
    void FrameShown() override
    {
        TFRAME_DEFAULT::FrameShown();
        ++shown;
    }
    void FrameHidden() override { ++hidden; }
    void ActiveFrameTick(int interval) override
    {
        ++ticks;
        if (!keepTicking)
            TFRAME_DEFAULT::ActiveFrameTick(interval);
    }

    bool allowClose = true;
    // A frame with unsaved data comes to the front before it asks.
    bool bringToFrontWhenAsked = false;
    bool keepTicking = false;
    bool failRefresh = false;
    int shown = 0;
    int hidden = 0;
    int ticks = 0;
    int refreshes = 0;
    int saves = 0;
    int selectAlls = 0;
    int newRecords = 0;

protected:
    void ExtRefreshExecute() override
    {
        if (failRefresh)
            throw DataError(QStringLiteral("Die Liste konnte nicht gelesen werden."));
        ++refreshes;
        FrameLog() << QStringLiteral("refresh ") + objectName();
    }
    void ExtSaveExecute() override { ++saves; }
    void ExtSelectAllExecute() override { ++selectAlls; }
    void ExtInitNewDataExecute() override { ++newRecords; }
};

class OtherStubFrame : public StubFrame {
    Q_OBJECT
public:
    explicit OtherStubFrame(QObject* owner) : StubFrame(owner) {}
    static QString StaticClassName() { return QStringLiteral("TFRAME_OtherStub"); }
    QString ClassName() const override { return StaticClassName(); }
};

// Its construction fails.
class FailingStubFrame : public TFRAME_DEFAULT {
    Q_OBJECT
public:
    explicit FailingStubFrame(QObject* owner) : TFRAME_DEFAULT(owner)
    {
        throw DataError(QStringLiteral("Stub: Konstruktion fehlgeschlagen"));
    }
    static QString StaticClassName() { return QStringLiteral("TFRAME_FailingStub"); }
    QString ClassName() const override { return StaticClassName(); }
};

// Opens another frame while being built (as a constructor that processes messages may let a
// second click through).
class ReentrantStubFrame : public TFRAME_DEFAULT {
    Q_OBJECT
public:
    explicit ReentrantStubFrame(QObject* owner) : TFRAME_DEFAULT(owner)
    {
        if (auto* manager = qobject_cast<TZorvDevFrameManager*>(owner)) {
            TFRAME_DEFAULT* inner = nullptr;
            innerOpened =
                manager->OpenFrame(inner, QStringLiteral("FRAME_Inner"), StubFrame::StaticClassName(), nullptr, true);
            innerShown = manager->ShowFrame(inner, QStringLiteral("FRAME_Inner"), StubFrame::StaticClassName(),
                                            QStringLiteral("Inner"), {3, 2}, nullptr, nullptr, -1, nullptr, true);
        }
    }
    static QString StaticClassName() { return QStringLiteral("TFRAME_ReentrantStub"); }
    QString ClassName() const override { return StaticClassName(); }
    bool innerOpened = true;
    bool innerShown = true;
};

class AdminStubFrame : public TFRAME_DEFAULT_ADMIN_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit AdminStubFrame(QObject* owner) : TFRAME_DEFAULT_ADMIN_ZorvDevCtrl(owner) {}
    static QString StaticClassName() { return QStringLiteral("TFRAME_AdminStub"); }
    QString ClassName() const override { return StaticClassName(); }
    bool CanCloseFrame() override
    {
        FrameLog() << QStringLiteral("ask ") + objectName();
        return allowClose;
    }
    bool allowClose = true;
};

inline void RegisterStubFrames()
{
    RegisterFrameClass<StubFrame>();
    RegisterFrameClass<OtherStubFrame>();
    RegisterFrameClass<FailingStubFrame>();
    RegisterFrameClass<ReentrantStubFrame>();
    RegisterFrameClass<AdminStubFrame>();
}

// Frees the frames whose closing has finished.
inline void FreeClosedFrames()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
