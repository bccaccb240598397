// The words the computer learned in games, for the grown-up's list: what
// the list asks and what deleting some of them does. No widgets here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/store.h"

namespace wadorimina::registration {

// "えらんだ３語を消してよいですか": asked before the selected words go.
std::string DeleteLearnedQuestion(std::size_t count);

// Deletes the words, all of them or, when the data file fails, none; a word
// already gone is no failure. The failure, or nullopt.
std::optional<store::Failure> DeleteLearnedWords(
    store::Store& db, const std::vector<store::WordRow>& words);

}  // namespace wadorimina::registration
