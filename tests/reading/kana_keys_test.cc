#include "reading/kana_keys.h"

#include <gtest/gtest.h>

#include "reading/kana.h"
#include "reading/utf8.h"

namespace wadorimina::reading {
namespace {

// Presses the keys of a board, one character each: ゛ ゜ 小 are the mark
// keys, ⌫ is けす, anything else is its kana key. Keys that change nothing
// are counted in refused.
TypedReading PressAll(TypedReading typed, std::u32string_view keys,
                      int* refused = nullptr) {
  for (char32_t key : keys) {
    bool done = true;
    if (key == U'゛') {
      done = PressMark(typed, MarkKey::kVoiced);
    } else if (key == U'゜') {
      done = PressMark(typed, MarkKey::kSemiVoiced);
    } else if (key == U'小') {
      done = PressMark(typed, MarkKey::kSmall);
    } else if (key == U'⌫') {
      done = PressDelete(typed);
    } else {
      typed = PressKana(typed, std::u32string(1, key));
    }
    if (!done && refused) ++*refused;
  }
  return typed;
}

TEST(KanaKeys, TypedFromAnEmptyBox) {
  struct {
    const char32_t* keys;
    const char32_t* text;
    int refused;
  } kCases[] = {
      {U"いぬ", U"いぬ", 0},
      {U"か゛つ小こう", U"がっこう", 0},
      // ゛ cycles, and the は row passes its half-voiced form.
      {U"か゛", U"が", 0},
      {U"か゛゛", U"か", 0},
      {U"は゛", U"ば", 0},
      {U"は゛゛", U"ぱ", 0},
      {U"は゛゛゛", U"は", 0},
      {U"ほ゜", U"ぽ", 0},
      {U"ほ゜゜", U"ほ", 0},
      {U"ほ゛゜", U"ぽ", 0},
      {U"ぱ゛", U"は", 0},
      // The reading rules refuse ゔ, so う takes no ゛.
      {U"う゛", U"う", 1},
      // 小 makes small and back.
      {U"や小", U"ゃ", 0},
      {U"や小小", U"や", 0},
      {U"つ小", U"っ", 0},
      {U"あ小", U"ぁ", 0},
      {U"き小よ", U"きよ", 1},
      {U"きよ小", U"きょ", 0},
      {U"わ小", U"ゎ", 0},
      // Kana that take no such mark stay as they are.
      {U"な゛", U"な", 1},
      {U"か゜", U"か", 1},
      {U"ん小", U"ん", 1},
      {U"ー゛", U"ー", 1},
      {U"゛", U"", 1},
      {U"小", U"", 1},
      {U"こーひー", U"こーひー", 0},
      // けす takes the kana before the cursor, う゛ as one kana.
      {U"いぬ⌫", U"い", 0},
      {U"いぬ⌫⌫", U"", 0},
      {U"⌫", U"", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(ToU8(c.keys));
    int refused = 0;
    const TypedReading typed = PressAll({}, c.keys, &refused);
    EXPECT_EQ(ToU8(typed.text), ToU8(c.text));
    EXPECT_EQ(typed.cursor, typed.text.size());
    EXPECT_EQ(refused, c.refused);
  }
}

TEST(KanaKeys, EveryVoicedFormIsAReadingTheRulesAccept) {
  const std::u32string plain =
      U"かきくけこさしすせそたちつてとはひふへほうあやつ";
  for (char32_t c : plain) {
    for (const char32_t* keys : {U"゛", U"゛゛", U"゜", U"小"}) {
      TypedReading typed = PressAll({}, std::u32string(1, c) + keys);
      const std::string text = ToU8(typed.text);
      EXPECT_EQ(NormalizeReading(text), text) << text;
    }
  }
}

TEST(KanaKeys, WorkAtTheCursorAndOverTheSelection) {
  // The cursor after か of かこう: ゛ marks か, a kana goes in there.
  TypedReading typed{U"かこう", 1, 1};
  ASSERT_TRUE(PressMark(typed, MarkKey::kVoiced));
  EXPECT_EQ(ToU8(typed.text), "がこう");
  typed = PressKana(typed, U"っ");
  EXPECT_EQ(ToU8(typed.text), "がっこう");
  EXPECT_EQ(typed.cursor, 2u);
  ASSERT_TRUE(PressDelete(typed));
  EXPECT_EQ(ToU8(typed.text), "がこう");
  EXPECT_EQ(typed.cursor, 1u);

  // A selection is typed over, and けす takes it whole.
  typed = PressKana({U"ねこいぬ", 4, 2}, U"こ");
  EXPECT_EQ(ToU8(typed.text), "ねここ");
  EXPECT_EQ(typed.cursor, 3u);
  typed = {U"ねこいぬ", 0, 2};
  ASSERT_TRUE(PressDelete(typed));
  EXPECT_EQ(ToU8(typed.text), "いぬ");
  EXPECT_EQ(typed.cursor, 0u);

  // At the start there is nothing to mark or delete.
  typed = {U"いぬ", 0, 0};
  EXPECT_FALSE(PressMark(typed, MarkKey::kSmall));
  EXPECT_FALSE(PressDelete(typed));
  EXPECT_EQ(ToU8(typed.text), "いぬ");
}

TEST(KanaKeys, VuFromElsewhereComesBackToUAndGoesAsOneKana) {
  // ゔ as an input method types it.
  TypedReading typed{U"ゔ", 1, 1};
  ASSERT_TRUE(PressMark(typed, MarkKey::kVoiced));
  EXPECT_EQ(ToU8(typed.text), "う");
  // う゛ as a stored reading holds it (ヴ in hiragana).
  typed = {U"くう゛", 3, 3};
  ASSERT_TRUE(PressDelete(typed));
  EXPECT_EQ(ToU8(typed.text), "く");
}

}  // namespace
}  // namespace wadorimina::reading
