#pragma once

#include <QString>
#include <QVariant>

// The statements the places (tab_orte) are read with: the dialog's list and the "Ort" box of the
// master-data screens. The dialog's write is in masterdata/record/place_record.h.

// The places whose name or postcode holds the text (all for none), by postcode and name.
QString SqlPlaceList(const QString& text);
// Ort_ID, PLZ, Ort and Staat_ID of the places of a postcode, of a postcode's start, of a postcode
// pattern with "%" (by postcode and name), and of one place (none for a null id).
QString SqlPlacesOfPostcode(const QString& plz);
QString SqlPlacesOfPostcodePrefix(const QString& start);
QString SqlPlacesOfPostcodePattern(const QString& pattern);
QString SqlPlace(const QVariant& ortId);
// The postcode of a place.
QString SqlPostcodeOf(int ortId);
