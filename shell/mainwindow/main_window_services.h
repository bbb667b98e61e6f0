#pragma once

// The main window's services live in shell/window/; the business libraries still include them here.
#include "shell/window/main_window_services.h"
