#pragma once

#include "ludora/host/base/SysCoding.h"

namespace ludora {

/// The record classes that may stand in an answer from arenad: the answers
/// that arenad sends and the sixteen records. Reading an answer archive
/// refuses every other class name.
const SysClassRegistry& LDAnswerClassRegistry();

} // namespace ludora
