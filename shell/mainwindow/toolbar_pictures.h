#pragma once

// The toolbar's pictures live in shell/window/; the business libraries still include them here.
#include "shell/window/toolbar_pictures.h"
