#pragma once

#include <QString>

#include <functional>

class TFRAME_Kundenstammdaten_ZorvDevCtrl;

// Opens a customer's card ("0": a new customer); the program may route it through the main
// window's opener. Without one the card is opened in the current location's frame manager.
void OpenKundeCard(const QString& kundenId);
void SetKundeCardOpener(std::function<void(const QString& kundenId)> opener);

// Opens the card of a customer of the current location ("0": a new customer) in the current
// frame manager, or brings it to the front; nullptr when no location is open.
TFRAME_Kundenstammdaten_ZorvDevCtrl* ShowKundeCard(const QString& kundenId);
