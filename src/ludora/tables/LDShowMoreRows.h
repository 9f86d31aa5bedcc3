#pragma once

#include "ludora/host/base/SysObject.h"

#include <cstddef>
#include <functional>

namespace ludora {

class LDTableView;

/// The rows a section of capped items changes when its show-more row is tapped: where `visible` of its
/// `items` showed, `width` to a row below `header` rows, `shown` show now. In one batch the show-more row
/// goes and the new rows come, with a new show-more row while some items stay hidden; `update` runs inside
/// the batch, where the section's own counts change.
void LDShowMoreRows(const Ref<LDTableView>& table, std::size_t section, int header, int visible, int shown, int items,
                    int width, const std::function<void()>& update);

} // namespace ludora
