#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QComboBox;
class QWidget;

// Chores the catalogue screens share.

// "Bitte folgende Felder ausfüllen:" with the labels one a line, shown as an error; the first
// missing field gets the focus.
void ShowMissingFields(const QStringList& labels, QWidget* firstMissing);
// The provider-group filter "ComboBox_Leistungsbereiche" at the front of a list's search row:
// "--- Leistungen aller Leistungserbringer anzeigen ---", then the nine groups; the first entry is
// chosen, and every other choice runs `changed` at the screen boundary.
QComboBox* AddGroupFilter(QWidget* searchRow, const std::function<void()>& changed);
// Enter in the grid runs the handler (the grid's own Enter would only move on).
void RunOnEnter(QWidget* grid, const std::function<void()>& handler);
// A tool button with its own action in a list's button row, after the buttons there (before the
// row's spacer); the action runs the handler at the screen boundary.
QAction* AddToolAction(QWidget* buttonRow, const char* actionName, const char* buttonName, const QString& text,
                       const std::function<void()>& handler);
