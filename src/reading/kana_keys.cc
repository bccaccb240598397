#include "reading/kana_keys.h"

#include <algorithm>
#include <array>
#include <utility>

#include "reading/kana.h"

namespace wadorimina::reading {
namespace {

// Each voiced kana after its plain one; the は row also has its half-voiced.
struct MarkRow {
  char32_t plain;
  char32_t voiced;
  char32_t half = 0;
};

constexpr std::array<MarkRow, 20> kMarkRows = {{
    {U'か', U'が'},        {U'き', U'ぎ'},        {U'く', U'ぐ'},
    {U'け', U'げ'},        {U'こ', U'ご'},        {U'さ', U'ざ'},
    {U'し', U'じ'},        {U'す', U'ず'},        {U'せ', U'ぜ'},
    {U'そ', U'ぞ'},        {U'た', U'だ'},        {U'ち', U'ぢ'},
    {U'つ', U'づ'},        {U'て', U'で'},        {U'と', U'ど'},
    {U'は', U'ば', U'ぱ'}, {U'ひ', U'び', U'ぴ'}, {U'ふ', U'ぶ', U'ぷ'},
    {U'へ', U'べ', U'ぺ'}, {U'ほ', U'ぼ', U'ぽ'},
}};

constexpr std::array<std::pair<char32_t, char32_t>, 10> kSmall = {{
    {U'あ', U'ぁ'},
    {U'い', U'ぃ'},
    {U'う', U'ぅ'},
    {U'え', U'ぇ'},
    {U'お', U'ぉ'},
    {U'や', U'ゃ'},
    {U'ゆ', U'ゅ'},
    {U'よ', U'ょ'},
    {U'つ', U'っ'},
    {U'わ', U'ゎ'},
}};

const MarkRow* RowOf(char32_t c) {
  for (const MarkRow& row : kMarkRows) {
    if (c == row.plain || c == row.voiced || (row.half && c == row.half)) {
      return &row;
    }
  }
  return nullptr;
}

// The kana's next form under the key, or 0 when the key leaves it alone.
char32_t Marked(char32_t c, MarkKey key) {
  if (key == MarkKey::kSmall) {
    for (const auto& [big, small] : kSmall) {
      if (c == big) return small;
      if (c == small) return big;
    }
    return 0;
  }
  const MarkRow* row = RowOf(c);
  if (!row) return 0;
  if (key == MarkKey::kVoiced) {
    if (c == row->plain) return row->voiced;
    // The は row goes on to its half-voiced form before it comes back.
    if (c == row->voiced) return row->half ? row->half : row->plain;
    return row->plain;
  }
  if (!row->half) return 0;
  return c == row->half ? row->plain : row->half;
}

// う゛ as the reading rules write ヴ, one kana to けす.
constexpr std::u32string_view kVoicedU = U"う゛";

// ゔ is typed only where the reading rules would take it.
bool RulesTakeVu() {
  static const bool kTaken = !NormalizeReading("ゔ").empty();
  return kTaken;
}

void DropSelection(TypedReading& typed) {
  const auto [from, to] = std::minmax(typed.cursor, typed.anchor);
  typed.text.erase(from, to - from);
  typed.cursor = typed.anchor = from;
}

bool EndsInVoicedU(const TypedReading& typed) {
  return typed.cursor >= kVoicedU.size() &&
         std::u32string_view(typed.text)
                 .substr(typed.cursor - kVoicedU.size(), kVoicedU.size()) ==
             kVoicedU;
}

}  // namespace

TypedReading PressKana(TypedReading typed, std::u32string_view kana) {
  DropSelection(typed);
  typed.text.insert(typed.cursor, kana);
  typed.cursor += kana.size();
  typed.anchor = typed.cursor;
  return typed;
}

bool PressMark(TypedReading& typed, MarkKey key) {
  typed.anchor = typed.cursor;
  if (typed.cursor == 0) return false;
  const std::size_t at = typed.cursor - 1;
  if (key == MarkKey::kVoiced) {
    if (typed.text[at] == U'ゔ') {
      typed.text[at] = U'う';
      return true;
    }
    if (typed.text[at] == U'う') {
      if (!RulesTakeVu()) return false;
      typed.text[at] = U'ゔ';
      return true;
    }
  }
  const char32_t next = Marked(typed.text[at], key);
  if (!next) return false;
  typed.text[at] = next;
  return true;
}

bool PressDelete(TypedReading& typed) {
  if (typed.cursor != typed.anchor) {
    DropSelection(typed);
    return true;
  }
  if (typed.cursor == 0) return false;
  const std::size_t count = EndsInVoicedU(typed) ? kVoicedU.size() : 1;
  typed.cursor -= count;
  typed.text.erase(typed.cursor, count);
  typed.anchor = typed.cursor;
  return true;
}

}  // namespace wadorimina::reading
