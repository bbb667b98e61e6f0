#pragma once

class QWidget;

// Fills a frame's page (or panel) with the content widget a form was set up on.
void PutOnPage(QWidget* page, QWidget* content);
