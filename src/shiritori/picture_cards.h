// えでこたえる: the picture cards a child who cannot spell yet answers with.
// No widgets here: the game deals, the screen shows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/app_state.h"
#include "shiritori/game_view.h"
#include "shiritori/word_choice.h"
#include "store/store.h"

namespace wadorimina::shiritori {

inline constexpr int kCards = 4;

// The cards for the player's word after the computer's reading before
// (nullopt: the first word of a game, which follows on from nothing): one
// that passes every judge in force and kCards - 1 that do not, in a random
// order, drawn from the words with pictures (only nouns with noun_only).
// When no word with a picture would pass, a passing word without one
// stands in; when no word at all would pass, no card passes.
std::vector<Card> DealCards(
    GameStore& words, const std::vector<store::Store::PictureWord>& pictured,
    const std::optional<std::string>& before, bool noun_only,
    shell::Random& random);

}  // namespace wadorimina::shiritori
