#pragma once

class TFRAME_DEFAULT;

// Lets the frame take local files dropped from the desktop's file manager and hands their paths
// to its CustomerCardFrame::FilesDropped. Calling it again changes nothing.
void AcceptDroppedFiles(TFRAME_DEFAULT* frame);
