// libFuzzer entry: every input goes through the card parsers (see card_fuzz_entry.h).
#include "components/cardreader/card_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCardParsers(data, size);
    return 0;
}
