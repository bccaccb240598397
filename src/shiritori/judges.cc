/*
 * Tests a reading against the rules without any state of the game. FirstFault gives the verdict on
 * a word already said, while DrawFilter turns the rules into a search for one. Both take length 0
 * as any length, so they must change together.
 */
#include "shiritori/judges.h"

#include <utility>

#include "reading/utf8.h"
#include "shiritori/tail.h"

namespace wadorimina::shiritori {

namespace {

// The draw's upper bound of 文字数 when any length will do.
constexpr int kAnyLengthBound = 30000;

}  // namespace

bool FollowsOn(std::string_view before, std::string_view reading) {
  return HeadOf(reading) == TailOf(before);
}

bool HasLength(std::string_view reading, int length) {
  return length == 0 ||
         reading::CharCount(reading) == static_cast<std::size_t>(length);
}

bool EndsInN(std::string_view reading) { return reading.ends_with("ん"); }

bool IsNoun(std::optional<std::string_view> part_of_speech) {
  return store::IsNounPartOfSpeech(part_of_speech);
}

const store::HistoryRow* SaidIn(std::span<const store::HistoryRow> history,
                                std::string_view word,
                                std::string_view reading) {
  for (const store::HistoryRow& row : history) {
    // Both must match: 橋 and 箸, each read はし, are different words. The result points into history.
    if (row.reading == reading && row.word == word) return &row;
  }
  return nullptr;
}

Fault FirstFault(int length, std::string_view reading) {
  // The length is asked first, so みかん with length 2 is kLength although it ends in ん.
  if (!HasLength(reading, length)) return Fault::kLength;
  if (EndsInN(reading)) return Fault::kEndsInN;
  return Fault::kNone;
}

store::ShiritoriFilter DrawFilter(std::optional<std::string> head, int length,
                                  bool noun_only) {
  store::ShiritoriFilter filter;
  filter.head = std::move(head);
  filter.min_chars = length;
  filter.max_chars = length == 0 ? kAnyLengthBound : length;
  filter.noun_only = noun_only;
  return filter;
}

}  // namespace wadorimina::shiritori
