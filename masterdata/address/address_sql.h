#pragma once

#include <QString>

// The statements the address editor reads with; the writes are in masterdata/record/address_record.h.

// The current (not archived) row of the address at the location.
QString SqlCurrentAddress(const QString& adressId, int standort);
// Every country, by name: Land_ID, Land.
QString SqlCountries();
// The country of a state (Staat_ID of a place); 0 stands for Germany.
QString SqlCountryOfState(int staatId);
// Joins the current row of the owner table's address (kept at the location the expression gives)
// and its place to a list of owners.
QString SqlJoinCurrentAddress(const QString& ownerTable, const QString& addressLocation);
