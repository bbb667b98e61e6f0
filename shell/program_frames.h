#pragma once

// Registers the frames of every library the program links: the administration, the news page and
// the business libraries. Not part of the shell library: it names the later ones.
void RegisterProgramFrames();
