// The lossless JSON form of a Variant (docs/host.md): the kinds a job carries most, a
// 32-bit integer, a Boolean, a wide text and a 0-based array, are plain JSON; every
// other kind is an object naming it.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/Variant.h"

namespace ox::host {

nlohmann::json VariantToJson(const Variant& value);

}  // namespace ox::host
