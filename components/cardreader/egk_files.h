#pragma once

#include "components/cardreader/card_channel.h"
#include "components/cardreader/card_records.h"

// Reads EF.PD and EF.VD of an electronic health card whose application is selected: the length
// field and the offsets of the containers, then the containers in chunks, inflated into egk.
enum class EGKReadResult {
    Ok,
    CommandFailed, // a command failed; the reader's result holds its code
    DataInvalid,   // a chunk failed, a length or offset is out of range, or a container is broken
};

EGKReadResult ReadEGKFiles(CardChannel& channel, TZorvDevCTAPI_EGK& egk);

// Size of the read buffer; a range that does not fit is invalid data.
inline constexpr int EGKReadBufferSize = 65536;
