#pragma once

#include <QString>
#include <QStringList>

// What is wrong with an insurer about to be saved, one line each ("Die Krankenkassennummer
// fehlt,\r\n"); empty when nothing is. A number another insurer has counts only for a new one.
QString InsurerCheckText(bool numberMissing, bool numberTaken, bool nameMissing);
// The closing line of the box that shows InsurerCheckText.
QString InsurerCheckClosing();
