#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TFRAME_DEFAULT;

// Screens whose right can be taken away while they are open (by an administrator at another
// desk): the right is asked live where such a screen opens, before each of its frame actions and
// before each click or command key of the user in it or in its dialogs. Once the right is gone,
// nothing is done, the screens close and the user is told.
//
// `allowed` answers whether the user may use the classes now; it may raise DataError, which the
// user sees, and then nothing is done and the screen stays.
void SetGuardedFrames(const QStringList& frameClasses, std::function<bool()> allowed);
bool IsGuardedFrameClass(const QString& frameClass);
// True when the class may be used now; otherwise the user has been told.
bool GuardedFrameMayOpen(const QString& frameClass);
// True when the frame may go on; otherwise the user has been told and the guarded screens of its
// manager (the one it belongs to included) are closing.
bool GuardedFrameMayAct(TFRAME_DEFAULT& frame);

// What the user is told when the right went while the screen was open or before it opened.
QString GuardedFrameRefusal();
