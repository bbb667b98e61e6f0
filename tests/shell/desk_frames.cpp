/*
 * RegisterDeskFrames() only forwards to RegisterStubFrames(), so callers get the frames that
 * registers.
 */
#include "stub_frames.h"
#include "support/shell/desk_window.h"

void RegisterDeskFrames()
{
    RegisterStubFrames();
}
