#pragma once

class QWidget;

// Fills a frame's page (or panel) with the content widget a form was set up on.
void PutOnPage(QWidget* page, QWidget* content);

// The pages take the height a frame has; its button row below them keeps its own.
void KeepButtonRowAtBottom(QWidget* buttonRow, QWidget* pages);
