// What each key of the on-screen kana board does to a reading being typed:
// the kana keys put their kana in, the mark keys turn the kana before the
// cursor voiced, half-voiced or small and back again, けす takes it away.
// No widgets here: the board only hands over the text and the cursor.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wadorimina::reading {

// A reading with its cursor (a position between code points, 0 = start)
// and, when text is selected, the other end of the selection.
struct TypedReading {
  std::u32string text;
  std::size_t cursor = 0;
  std::size_t anchor = 0;  // == cursor when nothing is selected
};

enum class MarkKey {
  kVoiced,  // ゛: か→が→か, は→ば→ぱ→は; う only if readings take ゔ
  kSemiVoiced,  // ゜: は→ぱ→は, ば→ぱ
  kSmall,       // 小: や→ゃ→や, つ→っ→つ, あ→ぁ→あ
};

// The kana (or ー) typed at the cursor, over the selection if there is one.
TypedReading PressKana(TypedReading typed, std::u32string_view kana);
// The mark key on the kana before the cursor; false (and typed unchanged)
// when that kana takes no such mark, or nothing is before the cursor.
bool PressMark(TypedReading& typed, MarkKey key);
// けす: the selection, else the kana before the cursor (う゛ as one); false
// when there is nothing to delete.
bool PressDelete(TypedReading& typed);

}  // namespace wadorimina::reading
