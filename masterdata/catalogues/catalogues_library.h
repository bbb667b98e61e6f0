#pragma once

// Registers the catalogue screens with the shell: the health insurers, the remedies catalogue
// (templates, billing categories, category positions) and the rehabilitation fee catalogue.
void RegisterCatalogueFrames();
