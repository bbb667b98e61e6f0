#pragma once

// Registers the frames of every library the program links: the administration, the news page and
// the business libraries. Part of the program, not of a library (it names the later ones).
void RegisterProgramFrames();
