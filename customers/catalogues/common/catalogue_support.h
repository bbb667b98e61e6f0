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
// The provider-group filter: "--- Leistungen aller Leistungserbringer anzeigen ---", then the
// nine groups; the first entry chosen.
void FillGroupFilter(QComboBox* box);
// A tool button with its own action in a list's button row, after the buttons there (before the
// row's spacer); the action runs the handler at the screen boundary.
QAction* AddToolAction(QWidget* buttonRow, const char* actionName, const char* buttonName, const QString& text,
                       const std::function<void()>& handler);
