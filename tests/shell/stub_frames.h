#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

#include "data/core/db_error.h"
#include "data/core/widget_helpers.h"
#include "shell/frames/frame_admin.h"
#include "shell/frames/frame_default.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/frame_registry.h"
#include "shell/mainwindow/progress_window.h"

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

// Its refresh is long work that lets events run, as the program's long work does: with the progress
// window, or without one (card readers, uploads). It writes to itself after every step, so the
// frame must outlive the work. Its "select all" works in a modal dialog of its own.
class WorkingStubFrame : public StubFrame {
    Q_OBJECT
public:
    enum class Work { Progress, Events };
    static constexpr int kSteps = 5;

    explicit WorkingStubFrame(QObject* owner) : StubFrame(owner) {}
    static QString StaticClassName() { return QStringLiteral("TFRAME_WorkingStub"); }
    QString ClassName() const override { return StaticClassName(); }

    Work work = Work::Progress;
    std::vector<int> steps;
    // Runs while the dialog of "select all" is up, before it is closed.
    std::function<void()> whileDialog;

protected:
    void ExtRefreshExecute() override
    {
        steps.clear();
        for (int step = 1; step <= kSteps; ++step) {
            if (work == Work::Progress)
                ShowProgress(0, kSteps, step, QStringLiteral("Schritt %1").arg(step));
            else
                ProcessMessages();
            steps.push_back(step);
        }
    }
    void ExtSelectAllExecute() override
    {
        QDialog dialog(this);
        QTimer::singleShot(0, &dialog, [this, &dialog] {
            if (whileDialog)
                whileDialog();
            // Closed only after the dialog has handled what is waiting.
            QTimer::singleShot(0, &dialog, &QDialog::accept);
        });
        dialog.exec();
        steps.push_back(0);
    }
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
    RegisterFrameClass<WorkingStubFrame>();
}

// Frees the frames whose closing has finished.
inline void FreeClosedFrames()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
