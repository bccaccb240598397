#include "shiritori/judges.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "recording_view.h"
#include "shiritori/game.h"
#include "shiritori/tail.h"
#include "support/temp_data_file.h"

namespace wadorimina::shiritori {
namespace {

TEST(JudgesTest, FollowsOnComparesTheHeadWithTheTailExactly) {
  struct {
    const char* before;
    const char* reading;
    bool follows;
  } kCases[] = {
      {"ねこ", "こま", true},     {"ねこ", "ごま", false},  // voiced
      {"ねこ", "コマ", false},  // katakana, sent without normalising
      {"ぎたー", "たいこ", true}, {"いしゃ", "やま", true},
      {"いしゃ", "ゃま", false},  {"しゃー", "ゃま", true},
      {"ねこ", "", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FollowsOn(c.before, c.reading), c.follows)
        << c.before << " → " << c.reading;
  }
}

TEST(JudgesTest, WordsOwnFaultsComeInTheGamesOrder) {
  struct {
    const char* reading;
    int length;
    Fault fault;
  } kCases[] = {
      {"きゃべつ", 3, Fault::kLength},  // small kana count as characters
      {"りんご", 3, Fault::kNone},
      {"こーひー", 4, Fault::kNone},
      {"みかん", 0, Fault::kEndsInN},
      {"みかん", 2, Fault::kLength},  // length is judged first
      {"ぱン", 0, Fault::kNone},      // only the hiragana ん loses
      {"ん", 1, Fault::kEndsInN},
      {"いぬ", 0, Fault::kNone},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.reading);
    EXPECT_EQ(FirstFault(c.length, c.reading), c.fault);
    EXPECT_EQ(HasLength(c.reading, c.length), c.fault != Fault::kLength);
    int asked = 0;
    const Fault all = FirstFault(c.length, c.reading, [&] {
      ++asked;
      return true;
    });
    // The history is asked only about a word that passes the others.
    EXPECT_EQ(asked, c.fault == Fault::kNone ? 1 : 0);
    EXPECT_EQ(all, c.fault == Fault::kNone ? Fault::kSaidBefore : c.fault);
  }
}

TEST(JudgesTest, NounsNameANounOrAProperName) {
  struct {
    store::Text part_of_speech;
    bool noun;
  } kCases[] = {
      {"名詞", true}, {"固有名詞", true},    {"代名詞", true},
      {"固有", true}, {"形容詞", false},     {"動詞", false},
      {"", false},    {std::nullopt, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsNoun(c.part_of_speech), c.noun)
        << c.part_of_speech.value_or("(null)");
  }
}

TEST(JudgesTest, SaidBeforeIsThePairOfReadingAndWriting) {
  const std::vector<store::HistoryRow> history = {{"椅子", "いす", 1, "ぱむ"},
                                                  {"犬", "いぬ", 2, "ぽりん"}};
  EXPECT_EQ(SaidIn(history, "犬", "いぬ"), &history[1]);
  EXPECT_EQ(SaidIn(history, "いぬ", "いぬ"), nullptr);  // written otherwise
  EXPECT_EQ(SaidIn(history, "椅子", "いす")->turn, 1);
  EXPECT_EQ(SaidIn({}, "犬", "いぬ"), nullptr);
}

// A vocabulary in which each rule turns some words away: lengths 2 to 4,
// nouns and others, words ending in ん, one reading written twice. The
// computer answers from its い words; the rest wait as hints after them.
struct Entry {
  const char* word;
  const char* reading;
  store::Text part_of_speech;
};
const Entry kVocabulary[] = {
    {"犬", "いぬ", "名詞"},           {"椅子", "いす", "名詞"},
    {"イス", "いす", "名詞"},         {"行く", "いく", "動詞"},
    {"苺", "いちご", "名詞"},         {"海豚", "いるか", "固有名詞"},
    {"遺憾", "いかん", "名詞"},       {"医者", "いしゃ", "代名詞"},
    {"猪", "いのしし", std::nullopt}, {"印鑑", "いんかん", "名詞"},
    {"衣類", "いるい", "名詞"},       {"蛸", "たこ", "名詞"},
    {"高い", "たかい", "形容詞"},     {"西瓜", "すいか", "名詞"},
    {"寿司", "すし", "名詞"},         {"布", "ぬの", "名詞"},
    {"亀", "かめ", "名詞"},           {"階段", "かいだん", "名詞"},
    {"書く", "かく", "動詞"},
};

class JudgesAgreementTest : public ::testing::Test {
 protected:
  JudgesAgreementTest() {
    for (const Entry& e : kVocabulary) {
      file.AddWord(e.word, e.reading, e.part_of_speech);
    }
    file.store().ForEachWord(
        [&](const store::WordRow& row) { rows.push_back(row); });
  }

  // The words the judges let the computer say now, read straight off the
  // vocabulary rather than through the store's draw.
  std::set<Kid> Passing(const std::optional<std::string>& head,
                        const std::vector<store::HistoryRow>& history) const {
    std::set<Kid> kids;
    for (const store::WordRow& row : rows) {
      if (head && HeadOf(row.reading) != *head) continue;
      if (settings.NounOnly && !IsNoun(row.part_of_speech)) continue;
      if (FirstFault(settings.CntCapital, row.reading, [&] {
            return SaidIn(history, row.word, row.reading) != nullptr;
          }) == Fault::kNone) {
        kids.insert(row.kid);
      }
    }
    return kids;
  }

  const store::WordRow& Row(Kid kid) const {
    for (const store::WordRow& row : rows) {
      if (row.kid == kid) return row;
    }
    ADD_FAILURE() << "no word " << kid;
    return rows.front();
  }

  testing::TempDataFile file;
  std::vector<store::WordRow> rows;
  store::Settings settings;
  shell::Random random{26};
};

// The store draws exactly the words the judges keep, by its index and by
// its SQL alike.
TEST_F(JudgesAgreementTest, TheDrawKeepsWhatTheJudgesKeep) {
  for (const char* head : {"い", "た", "ぬ"}) {
    for (int length : {0, 2, 3, 4}) {
      for (bool noun_only : {false, true}) {
        SCOPED_TRACE(std::string(head) + " length " + std::to_string(length) +
                     (noun_only ? " nouns" : ""));
        std::set<Kid> judged;
        for (const store::WordRow& row : rows) {
          if (HeadOf(row.reading) == head && HasLength(row.reading, length) &&
              (!noun_only || IsNoun(row.part_of_speech))) {
            judged.insert(row.kid);
          }
        }
        const store::ShiritoriFilter filter =
            DrawFilter(head, length, noun_only);
        const std::vector<Kid> by_sql =
            file.store().ShiritoriWordsBySql(filter);
        EXPECT_EQ(std::set<Kid>(by_sql.begin(), by_sql.end()), judged);
        const std::int64_t n = file.store().CountShiritoriWords(filter);
        std::set<Kid> by_index;
        for (std::int64_t k = 0; k < n; ++k) {
          by_index.insert(*file.store().ShiritoriWordAt(filter, k));
        }
        EXPECT_EQ(by_index, judged);
      }
    }
  }
}

// Plays games under each setting of the rules, the player or the computer
// beginning; every hint the player is offered and every word the computer
// says is judged here by the judges alone, and the game's own verdict on the
// computer's word must agree.
TEST_F(JudgesAgreementTest, EveryHintAndEveryReplyPassesTheSameJudges) {
  struct {
    const char* name;
    int cnt_capital;
    bool noun_only;
    bool say_n;
    bool say_same;
    bool say_moji;
    store::Strength strength;
  } kCases[] = {
      {"any length", 0, false, false, false, false, store::Strength::kNormal},
      {"two characters", 2, false, false, false, false,
       store::Strength::kNormal},
      {"three, nouns only", 3, true, false, false, false,
       store::Strength::kEasy},
      {"four characters", 4, false, false, false, false,
       store::Strength::kStrong},
      {"nouns only, strong", 0, true, false, false, false,
       store::Strength::kStrong},
      {"may say ん", 0, true, true, false, false, store::Strength::kNormal},
      {"may repeat", 2, false, false, true, false, store::Strength::kEasy},
      {"may say another length", 3, false, false, false, true,
       store::Strength::kNormal},
      {"every habit", 3, true, true, true, true, store::Strength::kStrong},
  };
  const char* kMiddles[] = {"か", "き", "く", "け", "こ",
                            "さ", "し", "す", "せ", "そ"};
  settings.MyName = "ぽりん";
  settings.YourName = "ぱむ";
  settings.Limit = 1000;
  settings.Forget = true;  // the player's words stay out of the vocabulary
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    settings.CntCapital = static_cast<std::int16_t>(c.cnt_capital);
    settings.NounOnly = c.noun_only;
    settings.Say_N = c.say_n;
    settings.SaySame = c.say_same;
    settings.SayMoji = c.say_moji;
    settings.Tsuyosa = c.strength;
    const bool keeps_every_rule = !c.say_n && !c.say_same && !c.say_moji;
    RecordingView view;
    ShiriGame game(
        view, [this]() -> store::Store& { return file.store(); }, settings,
        random);
    game.Prepare();

    const std::map<Fault, std::string> kLossLines = {
        {Fault::kLength, "文字数が違うからぽりんの負け(;_;)"},
        {Fault::kEndsInN, "あ、「ん」で終わり　ぽりんの負け(;_;)"},
        {Fault::kSaidBefore, "ぽりんの負け(;_;)"},
    };
    int replies = 0;
    int faults = 0;
    std::vector<store::HistoryRow> history;
    // The computer's word, just shown after before ("" for the first word),
    // judged here beside the game's own verdict; answers are the words the
    // judges let it say. False when the game has ended.
    const auto judge_computer = [&](const std::set<Kid>& answers,
                                    const std::string& before) {
      const std::string& last =
          view.talk[std::min(game.TalkLines(), kTalkRows) - 1];
      // Refusals may use up its draws, so a computer that keeps the rules
      // may give up with words left; one with none left must.
      if (last.starts_with("思い付かない")) return false;
      ++replies;
      const std::string reading = game.MyReading();
      const std::string word = game.MyWord();
      SCOPED_TRACE(reading);
      if (!before.empty()) EXPECT_TRUE(FollowsOn(before, reading));
      const store::WordRow* row = nullptr;
      for (const store::WordRow& r : rows) {
        if (r.reading == reading && r.word == word) row = &r;
      }
      EXPECT_NE(row, nullptr);
      if (!row) return false;
      if (c.noun_only) EXPECT_TRUE(IsNoun(row->part_of_speech));
      if (!c.say_moji) EXPECT_TRUE(HasLength(reading, c.cnt_capital));
      const Fault fault = FirstFault(c.cnt_capital, reading, [&] {
        return SaidIn(history, word, reading) != nullptr;
      });
      if (keeps_every_rule) {
        EXPECT_EQ(fault, Fault::kNone);
        EXPECT_TRUE(answers.count(row->kid));
      }
      EXPECT_EQ(game.GameRunning(), fault == Fault::kNone);
      if (fault != Fault::kNone) {
        ++faults;
        EXPECT_EQ(last, kLossLines.at(fault)) << view.talk[2];
      }
      history.push_back({word, reading, 0, ""});
      return game.GameRunning();
    };
    for (int g = 0; g < 16; ++g) {
      // Every other game the computer begins, with nothing said before.
      settings.Saki = g % 2 == 1;
      history.clear();
      game.StartGame();
      std::optional<std::string> head;
      if (settings.Saki) {
        if (!judge_computer(Passing(std::nullopt, history), "")) continue;
        head = TailOf(game.MyReading());
      }
      // The player's words end in い, so the computer answers from its い
      // words; each is of the length the rules ask and new to the game.
      const int length = c.cnt_capital == 0 ? 2 : c.cnt_capital;
      for (int turn = 0; game.GameRunning(); ++turn) {
        const std::set<Kid> passing = Passing(head, history);
        const std::vector<Kid> hints =
            GameStore(file.store(), settings, random).Hints(head, kHintWords);
        EXPECT_EQ(hints.size(),
                  std::min<std::size_t>(kHintWords, passing.size()));
        for (Kid kid : hints) {
          EXPECT_TRUE(passing.count(kid)) << "hint " << Row(kid).reading;
        }

        std::string said = head.value_or("は");
        for (int i = 2; i < length; ++i) said += kMiddles[(g + turn + i) % 10];
        said += "い";
        ASSERT_EQ(FirstFault(c.cnt_capital, said), Fault::kNone) << said;
        // Two of the computer's words may share a tail: the game ends there.
        if (SaidIn(history, said, said)) break;
        history.push_back({said, said, 0, ""});
        const std::set<Kid> answers = Passing(TailOf(said), history);
        view.your_talk.text = said;
        view.your_word.text = said;
        game.PlayerTurn();
        ASSERT_FALSE(
            view.talk[std::min(game.TalkLines(), kTalkRows) - 1].ends_with(
                "ぱむの負け(^_^)v"))
            << said;
        if (!judge_computer(answers, said)) break;
        head = TailOf(game.MyReading());
      }
    }
    EXPECT_GT(replies, 0);
    // The habits are seen at work, so their verdicts were compared too.
    if (!keeps_every_rule) EXPECT_GT(faults, 0);
  }
}

}  // namespace
}  // namespace wadorimina::shiritori
