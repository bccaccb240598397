/*
 * Drives a shiritori game the way the window would: a fixture fills the text boxes of a recording
 * view, presses OK, and then reads back what the game wrote to the view, the word table and the
 * history. The game, the view and a temporary data file live together in the fixture, so each test
 * starts from an empty vocabulary and adds just the words that force the computer's replies.
 * Settings are changed in place between games and take effect without building the game again.
 * StartGame must come before words are said, since OK is ignored while no game runs. The last
 * tests make writes to the data file fail, and then check the record row that a finished game
 * leaves.
 */
#include "shiritori/game.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <vector>

#include "reading/utf8.h"
#include "recording_view.h"
#include "shiritori/tail.h"
#include "store/store_test_access.h"
#include "support/faults.h"
#include "support/temp_data_file.h"

namespace wadorimina::shiritori {
namespace {

using Lines = std::array<std::string, kTalkRows>;

// Kept at namespace scope because CountingDraw is a plain function with no fixture to reach. The
// GameTest constructor sets it back to 0, so a count never carries over from the test before.
int draws = 0;
std::optional<Kid> CountingDraw(store::Store& db, shell::Random& random,
                                const store::ShiritoriFilter& filter) {
  ++draws;
  return DrawByIndex(db, random, filter);
}

class GameTest : public ::testing::Test {
 protected:
  // Names and limit are set before Prepare, which already shows them in the headings. The counting
  // draw passes its arguments on unchanged, so the computer's choices stay those of DrawByIndex.
  GameTest() {
    settings.MyName = "ぽりん";
    settings.YourName = "ぱむ";
    settings.Limit = 100;
    draws = 0;
    game.SetRowDraw(CountingDraw);
    game.Prepare();
  }

  // Types into the boxes and presses OK.
  void Say(const std::string& reading, const std::string& word = "") {
    // Both boxes are overwritten on each call, so a call without a word empties whatever the word
    // box held from the turn before.
    view.your_talk.text = reading;
    view.your_word.text = word;
    game.PlayerTurn();
  }
  bool Learned(const std::string& reading, const std::string& word) {
    return file.store().FindWord(reading, word).has_value();
  }
  // Looks in the history, which StartGame clears, while Learned looks in the word table, which
  // outlasts a game. A test that plays several games can therefore find a word learned earlier but
  // not recorded now.
  bool Recorded(const std::string& reading, const std::string& word) {
    return file.store().FindHistory(reading, word).has_value();
  }
  const std::string& LastLine() {
    // Before the area is full the newest line is at TalkLines() - 1; after that it stays in the
    // bottom row. With four rows, 2 lines give index 1 and 9 lines give index 3. At least one line
    // must have been shown, which Prepare sees to.
    return view.talk[std::min(game.TalkLines(), kTalkRows) - 1];
  }

  // These stand before game because members are built in order of declaration and destroyed in
  // reverse: the game is given the view, the settings and the random source, and reaches the file
  // through its lambda.
  testing::TempDataFile file;
  store::Settings settings;
  shell::Random random{7};
  RecordingView view;
  ShiriGame game{view, [this]() -> store::Store& { return file.store(); },
                 settings, random};
};

TEST_F(GameTest, PreparedScreenWaitsForStart) {
  EXPECT_EQ(view.talk,
            (Lines{"始めるには「はじめ」ボタンを押してね", "", "", ""}));
  // The heading names the turn about to be played, one more than Times(): here 0 against -1, after
  // StartGame 1 against 0, and after two words 3 against 2.
  EXPECT_EQ(view.times, "100回までのうち、0回目");
  EXPECT_EQ(view.title, "しりとり");
  EXPECT_EQ(view.my_name, "ぽりん");
  EXPECT_EQ(view.your_name, "ぱむ");
  EXPECT_TRUE(view.start_enabled);
  EXPECT_EQ(view.focus, Focus::kStart);
  EXPECT_FALSE(view.ok_enabled);
  for (const BoxState* box : {&view.your_talk, &view.your_word}) {
    EXPECT_FALSE(box->enabled);
    EXPECT_TRUE(box->read_only);
    EXPECT_EQ(box->text, "");
  }
  EXPECT_FALSE(game.GameRunning());
  EXPECT_EQ(game.Times(), -1);

  // OK does nothing while no game runs.
  Say("いぬ");
  EXPECT_FALSE(Learned("いぬ", "いぬ"));
}

TEST_F(GameTest, TitleCountsCharactersInFullWidth) {
  for (auto [count, title] :
       {std::pair{3, "３文字しりとり"}, std::pair{12, "１２文字しりとり"},
        std::pair{0, "しりとり"}}) {
    // A count of 0 means any length, so the title then carries no number.
    settings.CntCapital = static_cast<std::int16_t>(count);
    game.ShowShiriHeadings();
    EXPECT_EQ(view.title, title);
  }
}

TEST_F(GameTest, TalkAreaKeepsTheLastFourLines) {
  for (int i = 1; i <= 6; ++i) game.ShowTalk("line " + std::to_string(i));
  EXPECT_EQ(view.talk, (Lines{"line 3", "line 4", "line 5", "line 6"}));
  game.ShowTalk("わに", TalkKind::kReading);
  game.ShowTalk("鰐", TalkKind::kWord);
  EXPECT_EQ(view.talk,
            (Lines{"line 5", "line 6", "[読み] わに", "[言葉（漢字）] 鰐"}));
}

TEST_F(GameTest, PlayerBeginsAndTheComputerAnswers) {
  // AddWord takes the writing first and the reading second, while FindWord and FindHistory take
  // the reading first. すいか is the one stored word that follows りす.
  file.AddWord("すいか", "すいか", "名詞");
  game.StartGame();
  EXPECT_EQ(view.talk, (Lines{"ぱむが先に言うんだよー", "", "", ""}));
  EXPECT_EQ(view.times, "100回までのうち、1回目");
  EXPECT_TRUE(game.GameRunning());
  EXPECT_FALSE(view.start_enabled);
  EXPECT_TRUE(view.ok_enabled);
  EXPECT_EQ(view.focus, Focus::kYourTalk);

  Say("りす", "栗鼠");
  // The player's own word is not repeated in the talk area; the opening line and the computer's
  // three lines just fill the four rows.
  EXPECT_EQ(view.talk, (Lines{"ぱむが先に言うんだよー", "えーと....",
                              "[読み] すいか", "[言葉（漢字）] すいか"}));
  EXPECT_EQ(game.Times(), 2);
  EXPECT_EQ(view.times, "100回までのうち、3回目");
  EXPECT_EQ(file.store().FindHistory("りす", "栗鼠")->name, "ぱむ");
  EXPECT_EQ(file.store().FindHistory("すいか", "すいか")->name, "ぽりん");
  EXPECT_TRUE(Learned("りす", "栗鼠"));
  EXPECT_EQ(view.your_talk.text, "");
  EXPECT_EQ(view.your_word.text, "");
  EXPECT_EQ(view.focus, Focus::kYourTalk);
  // A depth of 0 shows that the busy state was left again, and one spell that the whole reply was
  // covered by a single one.
  EXPECT_EQ(view.busy_depth, 0);
  EXPECT_EQ(view.busy_spells, 1);
}

TEST_F(GameTest, ChainIsTestedOnTheTailOfTheComputersReading) {
  settings.Saki = true;
  file.AddWord("猫", "ねこ", "名詞");
  game.StartGame();
  EXPECT_EQ(view.talk, (Lines{"ぽりんが先に言うね....", "[読み] ねこ",
                              "[言葉（漢字）] 猫", ""}));
  EXPECT_EQ(game.Times(), 1);

  // ねこ ends in こ, and the match is exact: neither the voiced ご nor the katakana コ will do.
  for (const char* wrong : {"ごま", "コマ"}) {
    Say(wrong, "胡麻");
    EXPECT_EQ(LastLine(), "(?_?)しりとりになってないよ？ やりなおし") << wrong;
    EXPECT_EQ(game.Times(), 1);
    EXPECT_TRUE(game.GameRunning());
    EXPECT_EQ(view.your_word.text, "");
    EXPECT_EQ(view.focus, Focus::kYourTalk);
    // The refused reading stays in its box, selected, so that it can be corrected or typed over;
    // only the word box is emptied.
    EXPECT_EQ(view.your_talk.text, wrong);
    EXPECT_GT(view.your_talk.select_alls, 0);
    // Learned all the same, but not said.
    EXPECT_TRUE(Learned(wrong, "胡麻"));
    EXPECT_FALSE(Recorded(wrong, "胡麻"));
  }

  Say("こま", "独楽");
  EXPECT_TRUE(Recorded("こま", "独楽"));
  EXPECT_EQ(file.store().FindHistory("こま", "独楽")->turn, 2);
  // Nothing begins with ま: the computer gives up.
  EXPECT_EQ(LastLine(), "思い付かない....  ぽりんの負け(;_;)");
  EXPECT_FALSE(game.GameRunning());
  EXPECT_EQ(view.focus, Focus::kStart);
  EXPECT_EQ(view.your_talk.text, "こま");  // the boxes keep the last word
  EXPECT_EQ(view.busy_depth, 0);
}

TEST_F(GameTest, PlayersLosingWords) {
  // Small ゃ counts as a character of its own, so きゃべつ has four: wrong for a count of 3, right for
  // 4.
  struct {
    const char* name;
    int cnt_capital;
    const char* reading;
    const char* line;
  } cases[] = {
      {"length", 3, "きゃべつ", "文字数が違うからぱむの負け(^_^)v"},
      {"ends in ん", 0, "みかん", "あ、「ん」で終わり　ぱむの負け(^_^)v"},
      {"ん in katakana is no ん", 0, "ミカン", "えーと...."},
      {"right length", 4, "きゃべつ", "えーと...."},
  };
  for (const auto& c : cases) {
    settings.CntCapital = static_cast<std::int16_t>(c.cnt_capital);
    game.StartGame();
    // Row 0 holds the opening line, so row 1 is the first thing said after the player's word:
    // either the verdict or the computer starting to think.
    Say(c.reading);
    // When the player loses, the computer says nothing more.
    EXPECT_EQ(view.talk[1], c.line) << c.name;
    // A losing word is not written to the history. きゃべつ can be expected absent in the first case
    // and present in the last because each StartGame clears the rows.
    EXPECT_EQ(Recorded(c.reading, c.reading),
              c.line == std::string("えーと...."))
        << c.name;
  }
}

TEST_F(GameTest, RepeatingNamesTheFirstSpeakerAndTurn) {
  settings.Saki = true;
  // とまと begins and ends in と, so the player can repeat the computer's word and still keep the
  // chain. That way the repeat rule decides, not the chain rule.
  file.AddWord("トマト", "とまと", "名詞");
  game.StartGame();
  Say("とまと", "トマト");
  EXPECT_EQ(view.talk,
            (Lines{"[読み] とまと", "[言葉（漢字）] トマト",
                   "あ、ぽりんが 1回目に言った言葉", "ぱむの負け(^_^)v"}));
  EXPECT_FALSE(game.GameRunning());
  // The repeated word is not counted: just the computer's first word is.
  EXPECT_EQ(game.Times(), 1);

  // The same reading written otherwise is another word.
  game.StartGame();
  Say("とまと", "蕃茄");
  EXPECT_TRUE(Recorded("とまと", "蕃茄"));
}

TEST_F(GameTest, ComputerRepeatingLosesOnlyWhenSaySameLetsIt) {
  // かい is the one word on か. After いか, かい and いるか the computer needs か again: with SaySame off it
  // has nothing left, with it on it says かい a second time and loses. Either way three words were
  // accepted. The words learned in the first round begin with い, so they give the computer no new
  // choice in the second.
  file.AddWord("貝", "かい", "名詞");
  for (bool say_same : {false, true}) {
    settings.SaySame = say_same;
    game.StartGame();
    Say("いか");
    ASSERT_EQ(game.MyReading(), "かい");
    Say("いるか");
    if (say_same) {
      EXPECT_EQ(view.talk[2], "あ、ぽりんが 2回目に言った言葉");
      EXPECT_EQ(view.talk[3], "ぽりんの負け(;_;)");
    } else {
      EXPECT_EQ(LastLine(), "思い付かない....  ぽりんの負け(;_;)");
    }
    EXPECT_EQ(game.Times(), 3);
    EXPECT_FALSE(game.GameRunning());
  }
}

TEST_F(GameTest, ComputerLosesByItsOwnWord) {
  file.AddWord("蜜柑", "みかん", "名詞");
  file.AddWord("林檎", "りんご", "名詞");
  // Lets the computer use words ending in ん; without it みかん would not be said in answer to うみ.
  settings.Say_N = true;
  game.StartGame();
  Say("うみ");
  EXPECT_EQ(view.talk[3], "あ、「ん」で終わり　ぽりんの負け(;_;)");
  EXPECT_FALSE(Recorded("みかん", "蜜柑"));

  // Length is the reading's, however the word is written.
  settings.CntCapital = 3;
  game.StartGame();
  Say("ありり");
  EXPECT_EQ(game.MyWord(), "林檎");
  EXPECT_TRUE(game.GameRunning());
  settings.CntCapital = 2;
  settings.SayMoji = true;
  // Only one choice in five may take the three characters of りんご.
  const std::string no_word = "思い付かない....  ぽりんの負け(;_;)";
  // The outcome depends on chance, so the game is replayed until the computer takes the long word.
  // Even at a single one-in-five chance per game, a hundred misses in a row have a probability of
  // about 0.8^100, or 2 in 10^10. The bound makes a broken rule fail instead of looping forever.
  int tries = 0;
  do {
    game.StartGame();
    Say("あり");
    ++tries;
  } while (LastLine() == no_word && tries < 100);
  EXPECT_EQ(LastLine(), "文字数が違うからぽりんの負け(;_;)");
}

TEST_F(GameTest, LimitFallsOnEitherSide) {
  // The computer says ら-words; the player answers each with its tail and ら.
  settings.Forget = true;
  // The seven tails ぱ, だ, む, お, ね, こ and た all differ, so the player's answers (ぱら, だら and so on)
  // never repeat one another, and the limit is what ends each game.
  for (const char* r :
       {"らっぱ", "らくだ", "らいむ", "らじお", "らむね", "らっこ", "らいた"}) {
    file.AddWord(r, r, "名詞");
  }
  // The computer gives up only on its own turn, once the accepted words have reached the limit.
  // With the player first and a limit of 4, the computer says word 4, the player still adds word
  // 5, and then the computer stops at 5. With a limit of 3 the player says word 3 and it stops at
  // 3. When the computer begins, the even limit is the one met exactly.
  struct {
    bool saki;
    int limit;
    int words;  // accepted when the computer gives up
  } cases[] = {{false, 1, 1}, {false, 3, 3}, {false, 4, 5},
               {false, 5, 5}, {true, 4, 4},  {true, 5, 6}};
  for (const auto& c : cases) {
    settings.Saki = c.saki;
    settings.Limit = static_cast<std::int16_t>(c.limit);
    game.StartGame();
    if (!c.saki) Say("さくら");
    while (game.GameRunning()) Say(TailOf(game.MyReading()) + "ら");
    EXPECT_EQ(game.Times(), c.words) << c.saki << c.limit;
    EXPECT_EQ(LastLine(), "これだけ続いたら  ぽりんの負け(;_;)")
        << c.saki << c.limit;
    EXPECT_EQ(file.store().History().size(), static_cast<size_t>(c.words));
  }
}

TEST_F(GameTest, ComputerBeginningWithNoWordsGivesUpAfterTenChoices) {
  settings.Saki = true;
  game.StartGame();
  EXPECT_EQ(view.talk, (Lines{"ぽりんが先に言うね....",
                              "思い付かない....  ぽりんの負け(;_;)", "", ""}));
  // An empty vocabulary still costs the full ten draws before the computer gives up, and as no
  // word was accepted the heading stays at turn 1.
  EXPECT_EQ(draws, 10);
  EXPECT_FALSE(game.GameRunning());
  EXPECT_TRUE(view.start_enabled);
  EXPECT_EQ(view.busy_depth, 0);
  EXPECT_EQ(view.times, "100回までのうち、1回目");
}

TEST_F(GameTest, EmptyReadingIsRefusedAndNothingHappens) {
  // The last case mixes full-width and ordinary spaces; both kinds count as blank.
  for (const char* blank : {"", "   ", "　 　"}) {
    game.StartGame();
    Say(blank, "犬");
    EXPECT_EQ(LastLine(), "(?_?)降参なの？ 何か言ってね") << blank;
    EXPECT_TRUE(game.GameRunning());
    EXPECT_EQ(game.Times(), 0);
    // The reading box is left truly empty, not holding the spaces, while the word typed beside it
    // is kept for the next try.
    EXPECT_EQ(view.your_talk.text, "");
    EXPECT_EQ(view.your_word.text, "犬");
    EXPECT_EQ(file.store().CountWords(), 0);
    EXPECT_TRUE(file.store().History().empty());
  }
}

TEST_F(GameTest, BoxesAreTrimmedAndAReadingAloneIsItsOwnWord) {
  game.StartGame();
  // The word box holds one space, which trims to nothing and so counts as no word given.
  Say("　いぬ ", " ");
  EXPECT_TRUE(Learned("いぬ", "いぬ"));
  EXPECT_TRUE(Recorded("いぬ", "いぬ"));
  game.StartGame();
  Say(" ねこ", "猫　");
  EXPECT_TRUE(Recorded("ねこ", "猫"));
}

// The game goes on; only the word table is spared a word no word-list
// file could carry.
TEST_F(GameTest, AWordAWordListCannotCarryIsPlayedButNotLearned) {
  // Gives the computer an answer to ぬ, so that the game is still running after the player's word.
  file.AddWord("ぬりえ", "ぬりえ", "名詞");
  game.StartGame();
  Say("いぬ", "🐶");
  EXPECT_FALSE(Learned("いぬ", "🐶"));
  EXPECT_TRUE(Recorded("いぬ", "🐶"));
  EXPECT_TRUE(game.GameRunning());
  EXPECT_EQ(game.Times(), 2);
}

TEST_F(GameTest, ForgetLearnsNothing) {
  settings.Forget = true;
  game.StartGame();
  Say("ぱんだ", "パンダ");
  EXPECT_FALSE(Learned("ぱんだ", "パンダ"));
  EXPECT_TRUE(Recorded("ぱんだ", "パンダ"));
}

TEST_F(GameTest, KnownWordIsLeftUnchanged) {
  file.AddWord("パンダ", "ぱんだ", "名詞", "冬");
  game.StartGame();
  Say("ぱんだ", "パンダ");
  const auto row = file.store().FindWord("ぱんだ", "パンダ");
  // Saying a known word must not replace its row, or the part of speech and season word entered
  // for it would be lost.
  EXPECT_EQ(row->part_of_speech, "名詞");
  EXPECT_EQ(row->season_word, "冬");
}

TEST_F(GameTest, EnterInTheReadingBoxNormalises) {
  game.StartGame();
  view.your_talk.text = "ｺｰﾋｰ";
  view.your_word.text = "珈琲";
  game.TakeReading();
  // Half-width katakana becomes hiragana in the reading box, and what was typed moves unchanged to
  // the word box, replacing 珈琲. It is selected there, ready to be typed over.
  EXPECT_EQ(view.your_talk.text, "こーひー");
  EXPECT_EQ(view.your_word.text, "ｺｰﾋｰ");
  EXPECT_EQ(view.focus, Focus::kYourWord);
  EXPECT_EQ(view.your_word.select_alls, 1);
  EXPECT_EQ(view.beeps, 0);

  // Kanji, an empty box and a digit are each refused with one beep, and the text is left as it was
  // and selected.
  for (const char* bad : {"犬", "", "いぬ2"}) {
    view.your_talk.text = bad;
    game.TakeReading();
    EXPECT_EQ(view.your_talk.text, bad);
  }
  EXPECT_EQ(view.beeps, 3);
  EXPECT_EQ(view.your_talk.select_alls, 3);

  game.EnterInWord();
  EXPECT_EQ(view.focus, Focus::kOk);
}

TEST_F(GameTest, HintNamesWordsThatFollowOnAndChangesNothingElse) {
  settings.Saki = true;
  file.AddWord("猫", "ねこ", "名詞");
  file.AddWord("独楽", "こま", "名詞");
  file.AddWord("こあら", "こあら", "名詞");
  file.AddWord("こうえん", "こうえん", "名詞");  // ends in ん: never a hint
  game.StartGame();
  ASSERT_EQ(game.MyReading(), "ねこ");
  const int times = game.Times();
  const auto history = file.store().History().size();
  view.your_talk.text = "こ";

  game.ShowHint();
  const std::string line = LastLine();
  // The order of the two words is left to chance, so both are accepted. A word whose writing
  // differs from its reading has the reading in brackets; こあら is shown once.
  EXPECT_TRUE(line == "ヒントだよ：独楽（こま）、こあら" ||
              line == "ヒントだよ：こあら、独楽（こま）")
      << line;
  EXPECT_EQ(game.Times(), times);
  EXPECT_EQ(file.store().History().size(), history);
  EXPECT_EQ(view.your_talk.text, "こ");
  EXPECT_EQ(view.focus, Focus::kYourTalk);
  EXPECT_TRUE(game.GameRunning());

  // Once both are said there is nothing left to offer.
  file.store().AddHistory("独楽", "こま", 2, "ぱむ");
  file.store().AddHistory("こあら", "こあら", 3, "ぽりん");
  game.ShowHint();
  EXPECT_EQ(LastLine(), kNoHint);
}

TEST_F(GameTest, HintWithAnEmptyVocabularySaysThereIsNone) {
  game.StartGame();
  game.ShowHint();
  EXPECT_EQ(LastLine(), kNoHint);
  EXPECT_EQ(game.Times(), 0);

  // No game, no hint.
  game.StopGame();
  const int lines = game.TalkLines();
  game.ShowHint();
  EXPECT_EQ(game.TalkLines(), lines);
}

// What the voice can read: kana, the long-vowel mark and Japanese
// punctuation; no kanji (spelled out as foreign letters) and no ASCII.
bool SpeakableByVoice(const std::string& text) {
  // The text is decoded first, because a kana takes three bytes in UTF-8 and the ranges below
  // compare whole characters.
  for (char32_t c : reading::ToU32(text)) {
    const bool kana = (c >= U'ぁ' && c <= U'ゖ') ||
                      (c >= U'ァ' && c <= U'ヺ') || c == U'ー' || c == U'゛';
    const bool mark = c == U'、' || c == U'？' || c == U'　';
    if (!kana && !mark) return false;
  }
  // An empty line counts as unspeakable, so asking the voice to say nothing fails the test too.
  return !text.empty();
}

TEST_F(GameTest, TheComputerReadsItsWordsAndLinesAloudInKana) {
  file.AddWord("西瓜", "すいか", "名詞");
  file.AddWord("烏", "からす", "名詞");
  file.AddWord("蚊", "か", "名詞");
  game.StartGame();
  Say("りす", "栗鼠");
  // The reading of the reply is read, its writing is not.
  EXPECT_EQ(view.spoken,
            (std::vector<std::string>{"はじめるにわ、はじめボタンを、おしてね",
                                      "ぱむが、さきにいうんだよー", "えーと",
                                      "すいか"}));
  view.spoken.clear();
  game.ShowHint();
  Say("ごりら");  // no chain
  Say("か");      // the computer's turn: からす
  Say("すいか");  // said before: the player loses
  Say("");
  game.StartGame();
  Say("みかん");  // ends in ん
  // With a limit of 1 the player's first word already reaches it, so the computer gives up without
  // looking for a word.
  settings.Limit = 1;
  game.StartGame();
  Say("す", "巣");  // the computer gives up at once
  for (const std::string& said : view.spoken) {
    EXPECT_TRUE(SpeakableByVoice(said)) << said;
  }
  EXPECT_EQ(view.spoken.back(), "これだけつづいたら、ぽりんのまけ");

  settings.Koe = false;
  view.spoken.clear();
  game.StartGame();
  Say("りす");
  EXPECT_TRUE(view.spoken.empty());
}

TEST_F(GameTest, EnterTurnsRomajiIntoHiraganaForBothBoxes) {
  game.StartGame();
  view.your_talk.text = "ringo";
  game.TakeReading();
  // Romaji fills both boxes with the converted reading, unlike half-width kana, which goes to the
  // word box as typed.
  EXPECT_EQ(view.your_talk.text, "りんご");
  EXPECT_EQ(view.your_word.text, "りんご");
  EXPECT_EQ(view.beeps, 0);

  // Half romaji is no reading: refused as before.
  view.your_talk.text = "ringoりんご";
  game.TakeReading();
  EXPECT_EQ(view.your_talk.text, "ringoりんご");
  EXPECT_EQ(view.beeps, 1);
}

TEST_F(GameTest, StartingAgainClearsTheHistory) {
  game.StartGame();
  Say("いぬ");
  ASSERT_FALSE(file.store().History().empty());
  game.StartGame();
  EXPECT_TRUE(file.store().History().empty());
  EXPECT_EQ(game.Times(), 0);
  EXPECT_EQ(view.talk[0], "ぱむが先に言うんだよー");
  EXPECT_EQ(view.talk[1], "");
}

TEST(QuestionTest, TextsBreakLinesWithCarriageReturns) {
  EXPECT_EQ(
      RuleQuestion(),
      "ルールの設定をすると、今のしりとりは終わりです。\rよろしいですか？\r");
  // The text for true offers three answers: stop, give up and start afresh, or carry on. The one
  // for false offers only yes and no.
  EXPECT_EQ(
      LeaveQuestion(true),
      "え、もう終わり(;_;)しりとりをやめるときは、「はい」\r"
      "降参して新しく始めるときは、「いいえ」\rつづけるときは、「ｷｬﾝｾﾙ」\r");
  EXPECT_EQ(LeaveQuestion(false),
            "え、もう終わり(;_;)"
            "\r本当に終わるなら「はい」\r「いいえ」で、またはじめるよ(^^)");
}

// Another program holds the data file for the whole game: nothing is learned
// or recorded, the player is told once, and the game still judges repeats.
TEST_F(GameTest, WordsThatCannotBeStoredAreToldOnceAndStillJudged) {
  // Makes the exchange predictable: すいか calls for か, かす is the only answer, and its す lets the
  // player say すいか again.
  file.AddWord("かす", "かす");
  // Taken before the lock, so that the comparison at the end proves nothing was written in
  // between.
  const std::string before = testing::TableDump(file.path());
  // The timeout is in milliseconds. It is kept short because SQLite waits that long for the lock
  // before a write fails.
  store::StoreTestAccess::Database(file.store()).setBusyTimeout(20);
  testing::WriteLock lock(file.path());

  game.StartGame();
  Say("すいか");
  EXPECT_EQ(game.MyReading(), "かす");
  Say("すいか");  // said in turn 1, though no history row holds it

  ASSERT_EQ(view.told.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests that the
  // message begins with the notice and the file's path.
  EXPECT_EQ(view.told[0].rfind(
                std::string(kWordsNotKept) + "\r" + file.path() + "\r", 0),
            0u)
      << view.told[0];
  EXPECT_NE(view.told[0].find("ほかのプログラムが使っています"),
            std::string::npos);
  EXPECT_EQ(view.talk[kTalkRows - 2], "あ、ぱむが 1回目に言った言葉");
  EXPECT_FALSE(game.GameRunning());
  EXPECT_EQ(testing::TableDump(file.path()), before);

  // The next game tells again.
  game.StartGame();
  // No word has been said in the new game, so starting it is enough to bring up the message.
  EXPECT_EQ(view.told.size(), 2u);
}

// A disk with no room for one more word: the game goes on without learning,
// and says so once.
TEST_F(GameTest, AFullDiskKeepsPlayingAndSaysOnceThatWordsWereNotKept) {
  file.AddWord("かす", "かす");
  SQLite::Database& db = store::StoreTestAccess::Database(file.store());
  testing::FillTheDisk(db);
  // Tiny rows until the word table's last page has no room for a word.
  try {
    // The loop has no bound of its own: the exception from the failed insert ends it. The rows all
    // begin with ゐ, so they can never be an answer to the words said below.
    for (int i = 0;; ++i) {
      db.exec("INSERT INTO Ｔ言葉 (言葉, 読み, 文字数, 発音数) VALUES ('ゐ" +
              std::to_string(i) + "', 'ゐ', 1, 1)");
    }
  } catch (const SQLite::Exception&) {
  }
  // Counted after the filling, so that an equal count at the end means the game added no word.
  const std::int64_t words = file.store().CountWords();

  game.StartGame();
  Say("すいか");
  EXPECT_EQ(game.MyReading(), "かす");
  Say("すもも");  // the game went on to the computer's turn
  EXPECT_EQ(LastLine(), "思い付かない....  ぽりんの負け(;_;)");
  ASSERT_EQ(view.told.size(), 1u);
  EXPECT_NE(view.told[0].find("ディスクがいっぱいです"), std::string::npos)
      << view.told[0];
  EXPECT_FALSE(Learned("すいか", "すいか"));
  EXPECT_EQ(file.store().CountWords(), words);
}

TEST_F(GameTest, AFinishedGameAddsOneRecordRowWithItsFigures) {
  file.AddWord("すいか", "すいか", "名詞");
  file.AddWord("からす", "からす", "名詞");
  game.StartGame();
  Say("りす", "栗鼠");  // new: taught; the computer answers すいか
  Say("いか", "烏賊");  // new, but does not follow on: taught, not played
  Say("からす");        // known already, not taught; then no word for す
  ASSERT_FALSE(game.GameRunning());
  std::vector<store::GameRecord> rows = file.store().GameRecords();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].player_won);
  // The three are りす, すいか and からす; the refused いか is not counted, though it is among the words
  // taught.
  EXPECT_EQ(rows[0].words, 3);
  ASSERT_EQ(rows[0].taught.size(), 2u);
  EXPECT_EQ(rows[0].taught[0].word, "栗鼠");
  EXPECT_EQ(rows[0].taught[1].reading, "いか");
  EXPECT_TRUE(store::RecordDate(rows[0].when).has_value());

  // The child loses the next game by its first word; a game abandoned by
  // starting again leaves no row.
  game.StartGame();
  // A first word that loses counts as 0 words played, yet みかん was new and is still listed as
  // taught.
  Say("みかん");
  game.StartGame();
  // An empty reading is refused without ending the game, so the next StartGame abandons a game
  // still running.
  Say("");
  game.StartGame();
  rows = file.store().GameRecords();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[1].player_won);
  EXPECT_EQ(rows[1].words, 0);
  EXPECT_EQ(rows[1].taught.size(), 1u);
}

}  // namespace
}  // namespace wadorimina::shiritori
