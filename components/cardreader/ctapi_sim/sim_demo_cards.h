#pragma once

#include <string>

#include "components/cardreader/ctapi_sim/sim_card.h"

// Images of the demo cards: "kvk", "egk" (documents in ISO-8859-15), "egk-utf8", "member"
// (argument: the member key, default KN00000001), "blank" (an unwritten memory card) and "other"
// (a memory card of another system). Empty with an error text for an unknown name.
std::string DemoCardImage(const std::string& name, const std::string& argument, std::string* error);

// gzip stream of the data, as the eGK keeps its documents.
Bytes Gzip(const std::string& data);
// An eGK image from its three documents (GVD may be empty: the card has none).
std::string EGKImage(const std::string& pd, const std::string& vd, const std::string& gvd);
