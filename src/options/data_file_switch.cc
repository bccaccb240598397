/*
 * Opens the chosen file in a slot of its own, so that a failed open returns before the caller's
 * slot is touched.
 */
#include "options/data_file_switch.h"

#include <utility>

namespace wadorimina::options {

std::optional<store::OpenError> SwitchDataFile(store::DataFileSlot& slot,
                                               const std::string& path) {
  store::DataFileSlot chosen;
  if (auto error = store::OpenDataFile(chosen, path)) return error;
  store::CloseDataFile(slot);
  slot = std::move(chosen);
  return std::nullopt;
}

}  // namespace wadorimina::options
