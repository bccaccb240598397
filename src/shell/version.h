// The program's version, as the splash screen and the menu show it. The
// build reads it from here for the package too.
#pragma once

namespace wadorimina::shell {

inline constexpr const char* kVersion = "2.0a";

}  // namespace wadorimina::shell
