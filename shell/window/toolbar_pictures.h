#pragma once

#include <QIcon>

// Pictures of the main window's toolbar that Qt's style has none of; they come with the program
// (shell/resources/pictures/, with their licence).
enum class ToolbarPicture {
    DayList,
    MessageList,
    // The message list calls for attention: it blinks between this and its resting picture.
    MessageListCalling,
    Print,
    Signature,
    PairingCode,
    Favourites,
    News,
};

QIcon ToolbarIcon(ToolbarPicture picture);
