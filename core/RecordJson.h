#pragma once

#include "core/RecordCodec.h"
#include "engine/serial/Result.h"

#include <string>
#include <string_view>

namespace tw {

// A record as one JSON object on one line: fields named and ordered as declared, floats in
// shortest round-trip form, an absent list, entry or string as null. A float that is not a
// finite number has no JSON form and is an error.
serial::Result<std::string> recordToJson(const SaveRecord& record);

// Reads a record from its JSON form. An object with a "PromoListList" field is a promotion
// list, any other a player record. Every field must be present with its type, no other field
// may be; numbers must fit their field exactly. Lists come out as built by adds.
serial::Result<SaveRecord> recordFromJson(std::string_view text);

} // namespace tw
