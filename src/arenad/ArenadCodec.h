#pragma once

// How arenad reads a data request's bytes and writes its answer. Kept to these
// few functions so that the forms can change in one place.

#include "ludora/core/records/LDResponse.h"
#include "ludora/host/base/SysValue.h"

#include <optional>

namespace ludora::arenad {

/// The request's header (a dictionary in the binary form); none for bytes that are no such dictionary.
std::optional<SysDictionary> readRequestHeader(const SysData& bytes);
/// The request's body (the XML form); an empty body is none.
std::optional<SysValue> readRequestBody(const SysData& bytes);
/// The keyed archive of an answer record; empty data when it cannot be archived.
SysData archiveAnswer(const Ref<LDResponse>& answer);

} // namespace ludora::arenad
