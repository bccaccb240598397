// Moving the run to another data file without ever being left with none.
#pragma once

#include <optional>
#include <string>

#include "store/store.h"

namespace wadorimina::options {

// Opens path beside the open data file and, only when it opened, closes the
// old one and takes the new one (DataFilePath becomes path). On an error the
// slot is untouched: the old file stays open under its old path.
std::optional<store::OpenError> SwitchDataFile(store::DataFileSlot& slot,
                                               const std::string& path);

}  // namespace wadorimina::options
