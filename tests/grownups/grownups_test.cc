// For the grown-up, over the whole program: the lock in front of the
// screens a child must not undo, the help screen and the record with its
// chart.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "grownups/help_screen.h"
#include "grownups/record_chart.h"
#include "grownups/record_screen.h"
#include "haiku/notebook.h"
#include "shell/form_names.h"
#include "shell/frm_menu.h"
#include "shell/grownup_lock.h"
#include "store/game_record.h"
#include "store/store.h"
#include "support/screen_harness.h"
#include "support/temp_data_file.h"
#include "support/whole_program.h"

namespace wadorimina::grownups {
namespace {

using testing::Child;
using testing::Click;
using testing::WholeProgram;

// Gives each test a temporary directory and starts the whole program on a data file inside it. The
// tests then press buttons by their object names and look at the visible screens, the stored data
// and what the program's services recorded.
class GrownupsTest : public ::testing::Test {
 protected:
  // The lock setting is written into the data file before the program is made, so the program
  // meets it as a stored setting at its start. The check is an EXPECT because an ASSERT cannot be
  // used in a function that returns a value.
  std::unique_ptr<WholeProgram> Start(bool locked) {
    testing::CopyStartedDataFile(
        dir_.path() / "PALODT.MDB",
        {{"おとなの人だけ", locked ? "True" : "False"}});
    auto program = std::make_unique<WholeProgram>(dir_.path().string());
    EXPECT_EQ(program->Start(), 0);
    return program;
  }
  static void AnswerRightly(WholeProgram& program) {
    // The answer is worked out when the question is put, not when this is set, because every
    // asking brings a new question. Set it before the click that asks.
    program.services.answer_digits = [](const std::string&) {
      return std::optional(
          std::to_string(shell::LastGrownupQuestion().Answer()));
    };
  }

  // As a member of the fixture it is destroyed after the test body's own variables, so the
  // directory outlives the program that uses it.
  testing::TempDir dir_;
};

// The screens where the rules, the names, the settings and the words are
// changed; the games and the help stay open to a child.
const std::set<std::string> kLockedScreens = {
    shell::kShiriRuleForm, shell::kHaikuRuleForm, shell::kOptionForm,
    shell::kTorokuForm};

TEST_F(GrownupsTest, TheLockAsksBeforeEachOfTheFourScreens) {
  // Each menu entry gets a program of its own, so beeps and questions count from zero. A new entry
  // is expected to open without a question unless its form is added to kLockedScreens.
  for (int i = 0; i < shell::kMenuButtons; ++i) {
    const shell::MenuEntry& entry = shell::kMenuEntries[i];
    SCOPED_TRACE(entry.form);
    auto program = Start(true);
    QWidget* menu = program->Menu();
    const std::string button = "cmdBtn" + std::to_string(i);
    if (!kLockedScreens.count(entry.form)) {
      Click(menu, button.c_str());
      EXPECT_TRUE(program->services.digit_questions.empty());
      EXPECT_TRUE(program->Visible(entry.form));
      continue;
    }
    // Cancelled, then wrong: the menu stays, nothing opens.
    Click(menu, button.c_str());
    program->services.digit_answers = {"0"};
    Click(menu, button.c_str());
    EXPECT_EQ(program->VisibleScreens(), std::vector<std::string>{"frmMenu"});
    // Two refusals but one beep: the wrong answer beeps, cancelling is silent.
    EXPECT_EQ(program->services.beeps, 1);
    // Nothing is read aloud, and the question is new at every asking.
    EXPECT_TRUE(program->services.spoken.empty());
    ASSERT_EQ(program->services.digit_questions.size(), 2u);
    EXPECT_NE(program->services.digit_questions[0],
              program->services.digit_questions[1]);
    AnswerRightly(*program);
    Click(menu, button.c_str());
    EXPECT_TRUE(program->Visible(entry.form));
    // Passing the lock opens the screen in place of the menu, whereas both refusals left the menu
    // as the only screen.
    EXPECT_FALSE(program->Visible(shell::kMenuForm));
  }
}

// A child reached the rule screens past the lock through the games' own
// ルール buttons.
TEST_F(GrownupsTest, TheGamesRuleButtonsAskTheSameLock) {
  struct {
    const char* game;
    const char* rules;
    bool running;  // a game in play when ルール is pressed
  } kCases[] = {
      {shell::kShiriForm, shell::kShiriRuleForm, false},
      {shell::kShiriForm, shell::kShiriRuleForm, true},
      {shell::kHaikuForm, shell::kHaikuRuleForm, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.game) + (c.running ? " in play" : ""));
    auto program = Start(true);
    program->screens->Show(c.game);
    // Show alone leaves the menu visible; it is hidden here so that the game is the only screen in
    // the list checked below.
    program->screens->Hide(shell::kMenuForm);
    QWidget* game = program->screens->Find(c.game);
    if (c.running) Click(game, "cmdStart");
    // Cancelled, then wrong: the game screen stays as it was.
    Click(game, "cmdRule");
    program->services.digit_answers = {"0"};
    Click(game, "cmdRule");
    EXPECT_EQ(program->services.digit_questions.size(), 2u);
    EXPECT_EQ(program->VisibleScreens(), std::vector<std::string>{c.game});
    EXPECT_TRUE(program->services.messages.empty());  // nor the game's own
    if (c.running) {
      // An enabled cmdOK shows that the refused press did not end or pause the game in play.
      EXPECT_TRUE(Child<QPushButton>(game, "cmdOK")->isEnabled());
    }
    AnswerRightly(*program);
    // This yes is ready for the game's own message, which may come once the lock has been passed.
    // Before that no message may appear, as checked above.
    program->services.answers = {shell::kIdYes};
    Click(game, "cmdRule");
    EXPECT_TRUE(program->Visible(c.rules));
  }
  // Without the lock, ルール opens the rules at once.
  auto program = Start(false);
  program->screens->Show(shell::kHaikuForm);
  Click(program->screens->Find(shell::kHaikuForm), "cmdRule");
  EXPECT_TRUE(program->Visible(shell::kHaikuRuleForm));
  EXPECT_TRUE(program->services.digit_questions.empty());
}

TEST_F(GrownupsTest, WithoutTheLockNothingIsAsked) {
  auto program = Start(false);
  // The button number is the place in kMenuEntries, so entry 5 has to remain kTorokuForm for this
  // test to hold.
  Click(program->Menu(), "cmdBtn5");
  EXPECT_TRUE(program->Visible(shell::kTorokuForm));
  EXPECT_TRUE(program->services.digit_questions.empty());
}

TEST_F(GrownupsTest, TakingTheLockOffNeedsTheQuestionPuttingItOnDoesNot) {
  auto program = Start(false);
  program->screens->Show(shell::kOptionForm);
  QWidget* options = program->screens->Find(shell::kOptionForm);
  auto* lock = Child<QCheckBox>(options, "chkGrownupsOnly");
  ASSERT_TRUE(lock);
  EXPECT_FALSE(lock->isChecked());
  lock->setChecked(true);
  Click(options, "cmdOK");
  // The change must reach both the settings in memory and the data file, where it is kept as the
  // text True, the same form that Start writes.
  EXPECT_TRUE(program->app.settings.GrownupsOnly);
  EXPECT_EQ(**program->app.db().FindSetting("おとなの人だけ"), "True");
  EXPECT_TRUE(program->services.digit_questions.empty());

  program->screens->Show(shell::kOptionForm);
  lock->setChecked(false);
  // The lock is still on while the box is cleared, so OK has to ask first. After a wrong answer
  // the setting stays, the box is ticked again and the screen remains open, which is why the box
  // is cleared a second time below.
  program->services.digit_answers = {"1"};
  Click(options, "cmdOK");
  EXPECT_TRUE(program->app.settings.GrownupsOnly);
  EXPECT_TRUE(lock->isChecked());
  EXPECT_TRUE(program->Visible(shell::kOptionForm));
  lock->setChecked(false);
  AnswerRightly(*program);
  Click(options, "cmdOK");
  EXPECT_FALSE(program->app.settings.GrownupsOnly);
  EXPECT_EQ(**program->app.db().FindSetting("おとなの人だけ"), "False");
}

TEST_F(GrownupsTest, HelpOpensFromTheMenuAndF1AndShowsTheFiles) {
  auto program = Start(false);
  Click(program->Menu(), "cmdHelp");
  ASSERT_TRUE(program->Visible(shell::kHelpForm));
  EXPECT_TRUE(program->Visible(shell::kMenuForm));  // under it
  auto* help =
      qobject_cast<HelpScreen*>(program->screens->Find(shell::kHelpForm));
  ASSERT_TRUE(help);
  EXPECT_EQ(help->Part(), 0);
  Click(help, "cmdGrownup");
  EXPECT_EQ(help->Part(), 1);
  const QString text = Child<QLabel>(help, "lblGrownup")->text();
  // The expected paths come from the running program, since the directory differs from run to run.
  const std::string path = program->app.data.DataFilePath;
  EXPECT_TRUE(text.contains(QString::fromStdString(path)));
  EXPECT_TRUE(text.contains(QString::fromStdString(haiku::NotebookPath(path))));
  Click(help, "cmdEnd");
  EXPECT_FALSE(program->Visible(shell::kHelpForm));
  // The menu was never hidden, so closing the help makes it the active screen again.
  EXPECT_EQ(program->screens->Active(), program->Menu());
}

TEST_F(GrownupsTest, TheRecordSaysKindlyWhenEmptyAndDrawsTheTablesNumbers) {
  auto program = Start(false);
  program->screens->Show(shell::kOptionForm);
  Click(program->screens->Find(shell::kOptionForm), "cmdKiroku");
  QWidget* record = program->screens->Find(shell::kRecordForm);
  ASSERT_TRUE(record && record->isVisible());
  EXPECT_TRUE(Child<QLabel>(record, "lblEmpty")->isVisibleTo(record));
  EXPECT_FALSE(Child<QWidget>(record, "fraRecord")->isVisibleTo(record));
  Click(record, "cmdEnd");
  EXPECT_TRUE(program->Visible(shell::kOptionForm));

  store::Store& db = program->app.db();
  // Both new games get the same time, so they fall in the current week and their order among the
  // newest words cannot come from the clock.
  const std::string today = store::RecordTimeNow();
  ASSERT_TRUE(db.AddGameRecord({today, true, 9, {{"栗鼠", "りす"}}}));
  ASSERT_TRUE(db.AddGameRecord(
      {today, false, 3, {{"烏賊", "いか"}, {"からす", "からす"}}}));
  ASSERT_TRUE(db.AddGameRecord({"2020-01-06 10:00:00", true, 30, {}}));
  // The same record screen was shown empty before the rows were added, so showing it again has to
  // read the table afresh.
  program->screens->Show(shell::kRecordForm);
  EXPECT_FALSE(Child<QLabel>(record, "lblEmpty")->isVisibleTo(record));
  auto* taught = Child<RecordChart>(record, "picTaught");
  auto* games = Child<RecordChart>(record, "picGames");
  ASSERT_TRUE(taught && games);
  // The bars, week by week, are the table's rows counted by their dates.
  const std::vector<store::GameRecord> rows = db.GameRecords();
  // The bars are recounted from the rows by the Monday of their date, so the summary supplies only
  // the list of weeks and a counting error in it would show up.
  const store::RecordSummary summary = store::Summarise(rows, store::Today());
  ASSERT_EQ(taught->Bars().size(), summary.weeks.size());
  int taught_total = 0, games_total = 0;
  for (std::size_t i = 0; i < summary.weeks.size(); ++i) {
    int week_taught = 0, week_games = 0, week_won = 0;
    for (const store::GameRecord& row : rows) {
      if (store::MondayOf(*store::RecordDate(row.when)) !=
          summary.weeks[i].monday) {
        continue;
      }
      week_taught += static_cast<int>(row.taught.size());
      ++week_games;
      week_won += row.player_won;
    }
    EXPECT_EQ(taught->Bars()[i].value, week_taught);
    EXPECT_EQ(games->Bars()[i].value, week_games);
    // The part of a games bar is the share that was won: with the two games above, the value is 2
    // and the part 1.
    EXPECT_EQ(games->Bars()[i].part, week_won);
    taught_total += taught->Bars()[i].value;
    games_total += games->Bars()[i].value;
  }
  EXPECT_EQ(taught_total, 3);  // this week's; the old game is off the chart
  EXPECT_EQ(games_total, 2);
  const QString totals = Child<QLabel>(record, "lblTotals")->text();
  // The totals do include the 2020 game: three games with two won, and its 30 words as the
  // longest, although it has no bar.
  EXPECT_TRUE(totals.contains(QStringLiteral("3回（かった回数 2回）")));
  EXPECT_TRUE(totals.contains(QStringLiteral("しりとり：30語")));
  // The newest word comes first: the second game's words in reverse, からす and then 烏賊, followed by
  // the first game's 栗鼠. からす is its own reading and so gets no brackets.
  EXPECT_EQ(Child<QLabel>(record, "lblNewest")->text(),
            QStringLiteral("からす、烏賊（いか）、栗鼠（りす）"));
}

TEST(ChartTop, RoundsUpToAStepThatReadsWell) {
  struct {
    // The tops are 1, 2 or 5 times a power of ten, the smallest that is not below the highest bar:
    // 3 goes to 5, and 51 just misses 50 and goes to 100. A chart of zeros still gets 1, so its
    // scale has a height.
    int most;
    int top;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 5}, {6, 10}, {11, 20}, {51, 100}};
  for (const auto& c : cases) {
    EXPECT_EQ(ChartTop({{"", c.most, 0}}), c.top) << c.most;
  }
}

TEST(RecordText, PrintsTheSameFiguresAsTheScreen) {
  using namespace std::chrono;
  // 20 December 2026 is a Sunday, so the two weeks asked for begin on Mondays 7 and 14 December.
  // Both games fall in the second, which gives 2 / 1 / 1, and the week without games is still
  // printed with zeros.
  const store::RecordSummary s =
      store::Summarise({{"2026-12-14 10:00:00", true, 12, {{"栗鼠", "りす"}}},
                        {"2026-12-20 10:00:00", false, 4, {}}},
                       2026y / 12 / 20, 2);
  EXPECT_EQ(store::RecordText(s),
            "きろく:\n"
            "  遊んだしりとり: 2回（勝ち 1回）\n"
            "  いちばん長く続いたしりとり: 12語\n"
            "  教えてくれた言葉: 1語\n"
            "  週ごと（月曜から）: 遊んだ回数 / 勝ち / 教えてくれた言葉\n"
            "    12/7〜 0 / 0 / 0\n"
            "    12/14〜 2 / 1 / 1\n"
            "  新しく覚えた言葉: 栗鼠（りす）\n");
  // Without games a single sentence takes the place of all the figures, the weekly rows included.
  EXPECT_EQ(store::RecordText(store::Summarise({}, 2026y / 12 / 20)),
            "きろく: しりとりを最後まで遊んだきろくはまだありません\n");
}

}  // namespace
}  // namespace wadorimina::grownups
