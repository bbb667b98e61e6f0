#pragma once

// Registers the course plan and the course attendance with the frame registry and installs the course assignment of a
// service for the customer card and the prescription frame.
void RegisterCourseScreens();
