// Store work that a screen starts: a failure is told to the user in a
// message box (what failed, the data file, the reason) and goes no further.
// The store's half of this contract is in src/store/DESIGN.md.
#pragma once

#include <functional>
#include <string_view>

#include "shell/app_context.h"
#include "store/settings.h"
#include "store/store.h"

namespace wadorimina::shell {

// The first line of each such message.
inline constexpr std::string_view kDataFileFailed =
    "データファイルを読み書きできませんでした。";
inline constexpr std::string_view kSettingsNotRead =
    "設定を読み込めませんでした。読めなかった設定は書きかえずに残します。";
inline constexpr std::string_view kSettingsNotSaved =
    "設定を保存できませんでした。";
inline constexpr std::string_view kFirstRunNotMarked =
    "起動したしるしをデータファイルに書き込めませんでした。";

void ReportStoreFailure(AppContext& app, std::string_view what,
                        const store::Failure& failure);

// Saves app.settings as they stand. On a failure the record is put back to
// before, so that it keeps to what the file holds, the user is told, and the
// result is false.
bool SaveSettingsOrTell(AppContext& app, const store::Settings& before);

// Runs work; when it throws, reports the failure and returns false.
bool GuardStore(AppContext& app, std::string_view what,
                const std::function<void()>& work);

}  // namespace wadorimina::shell
