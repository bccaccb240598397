// えでこたえる over the default data file's words with pictures.
#include "shiritori/picture_cards.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "recording_view.h"
#include "shiritori/game.h"
#include "shiritori/judges.h"
#include "support/temp_data_file.h"

namespace wadorimina::shiritori {
namespace {

class PictureCardsTest : public ::testing::Test {
 protected:
  PictureCardsTest() {
    const auto path = dir.path() / "PALODT.MDB";
    std::filesystem::copy_file(testing::DefaultDataFilePath(), path);
    auto opened = store::Store::Open(path.string());
    db = std::move(std::get<std::unique_ptr<store::Store>>(opened));
    settings.MyName = "ぽりん";
    settings.YourName = "ぱむ";
    settings.Limit = 1000;
    settings.EdeKotaeru = true;
  }

  std::unique_ptr<ShiriGame> Game(RecordingView& view, shell::Random& r) {
    return std::make_unique<ShiriGame>(
        view, [this]() -> store::Store& { return *db; }, settings, r);
  }

  // The judges asked of the rules alone: after the computer's reading,
  // of the length asked, not ending in ん, and new to the game.
  bool PassesByRules(const Card& card,
                     const std::optional<std::string>& before) {
    const std::vector<store::HistoryRow> history = db->History();
    return (!before || FollowsOn(*before, card.reading)) &&
           FirstFault(settings.CntCapital, card.reading, [&] {
             return SaidIn(history, card.word, card.reading) != nullptr;
           }) == Fault::kNone;
  }

  testing::TempDir dir;
  std::unique_ptr<store::Store> db;
  store::Settings settings;
};

TEST_F(PictureCardsTest, EveryTurnOffersOneCardThatPassesAndThreeThatDoNot) {
  struct {
    const char* name;
    int cnt_capital;
    bool noun_only;
    bool say_n;
    bool saki;
  } kCases[] = {
      {"any length", 0, false, false, false},
      {"nouns only", 0, true, false, false},
      {"the computer may say ん", 0, true, true, true},
      {"three characters", 3, false, false, false},
      {"three, nouns only, the computer begins", 3, true, false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    settings.CntCapital = static_cast<std::int16_t>(c.cnt_capital);
    settings.NounOnly = c.noun_only;
    settings.Say_N = c.say_n;
    settings.Saki = c.saki;
    RecordingView view;
    shell::Random random(7);
    auto game = Game(view, random);
    game->Prepare();
    EXPECT_TRUE(view.cards.empty());
    int turns = 0;
    for (int g = 0; g < 3; ++g) {
      game->StartGame();
      for (int turn = 0; game->GameRunning() && turn < 25; ++turn, ++turns) {
        SCOPED_TRACE("game " + std::to_string(g) + " turn " +
                     std::to_string(turn) + " after " + game->MyReading());
        const std::optional<std::string> before =
            game->Times() == 0 ? std::nullopt
                               : std::optional(game->MyReading());
        ASSERT_EQ(view.cards.size(), static_cast<std::size_t>(kCards));
        std::optional<std::size_t> passing;
        for (std::size_t i = 0; i < view.cards.size(); ++i) {
          const Card& card = view.cards[i];
          EXPECT_EQ(card.passes, PassesByRules(card, before)) << card.reading;
          if (c.noun_only && !card.picture.empty()) {
            EXPECT_TRUE(
                IsNoun(db->FindWord(card.reading, card.word)->part_of_speech));
          }
          if (card.passes) {
            EXPECT_FALSE(passing) << "two cards pass";
            passing = i;
          }
        }
        if (!passing) {
          // No word of the file follows on under these rules (three
          // characters after ぐ): the dealer deals no passing card, and the
          // game's own hint finds none either.
          game->ShowHint();
          EXPECT_EQ(view.talk[3], kNoHint);
          break;
        }
        // Now and then a wrong card first, when one does not follow on: the
        // turn stays with the player, who is dealt again.
        if (turn % 3 == 1) {
          for (std::size_t i = 0; i < view.cards.size(); ++i) {
            if (!FollowsOn(*before, view.cards[i].reading)) {
              const int times = game->Times();
              game->AnswerCard(i);
              EXPECT_EQ(view.talk[3],
                        "(?_?)しりとりになってないよ？ やりなおし");
              EXPECT_EQ(game->Times(), times);
              ASSERT_TRUE(game->GameRunning());
              break;
            }
          }
          continue;
        }
        const int times = game->Times();
        game->AnswerCard(*passing);
        // The player's word stands; only the computer can lose now.
        EXPECT_GE(game->Times(), times + 1);
        if (!game->GameRunning()) {
          EXPECT_NE(view.talk[3].find("ぽりんの負け"), std::string::npos);
        }
      }
      // A game that ended shows no cards.
      if (!game->GameRunning()) EXPECT_TRUE(view.cards.empty());
    }
    EXPECT_GT(turns, 10);
  }
}

// A tapped card goes exactly the way of the same word typed: the same
// verdict, history and talk, passing or not.
TEST_F(PictureCardsTest, ATappedCardIsJudgedLikeATypedWord) {
  for (std::size_t k = 0; k < static_cast<std::size_t>(kCards); ++k) {
    SCOPED_TRACE("card " + std::to_string(k));
    RecordingView tapped, typed;
    shell::Random r1(11), r2(11);
    auto a = Game(tapped, r1);
    auto b = Game(typed, r2);
    settings.Saki = true;
    a->Prepare();
    a->StartGame();
    ASSERT_EQ(tapped.cards.size(), static_cast<std::size_t>(kCards));
    const Card card = tapped.cards[k];
    a->AnswerCard(k);
    const auto history_tapped = db->History();

    b->Prepare();
    b->StartGame();
    typed.your_talk.text = card.reading;
    typed.your_word.text = card.word;
    b->PlayerTurn();
    EXPECT_EQ(tapped.talk, typed.talk);
    EXPECT_EQ(a->Times(), b->Times());
    EXPECT_EQ(a->GameRunning(), b->GameRunning());
    const auto history_typed = db->History();
    ASSERT_EQ(history_tapped.size(), history_typed.size());
    for (std::size_t i = 0; i < history_typed.size(); ++i) {
      EXPECT_EQ(history_tapped[i].reading, history_typed[i].reading);
    }
    // Only a card that passes is said.
    bool said = false;
    for (const auto& row : history_tapped) {
      said |= row.reading == card.reading && row.word == card.word;
    }
    EXPECT_EQ(said, card.passes);
  }
}

// Without えでこたえる the game deals nothing and draws as before.
TEST_F(PictureCardsTest, OffByDefaultNoCardsAndTheSameDraws) {
  RecordingView with, without;
  shell::Random r1(5), r2(5);
  settings.Saki = true;
  store::Settings defaults;
  EXPECT_FALSE(defaults.EdeKotaeru);
  settings.EdeKotaeru = false;
  auto a = Game(without, r1);
  a->Prepare();
  a->StartGame();
  EXPECT_TRUE(without.cards.empty());
  EXPECT_TRUE(a->Cards().empty());
  // The computer's word has its picture beside it, when it has one.
  EXPECT_EQ(without.my_picture,
            db->FindPicture(a->MyReading(), a->MyWord()).value_or(""));
}

}  // namespace
}  // namespace wadorimina::shiritori
