/*
 * Drives the shiritori screen with clicks, key presses and committed input-method text, and checks
 * what the player sees, hears and has stored. The fixture opens a temporary data file holding one
 * word, registers plain screens for the neighbours and lets a ScreenRuntime load and show the real
 * one. Scripted services give the answers to questions and record messages, speech and beeps.
 * Screen, services and store meet in the shared app_: a test sets rules and answers there before a
 * click, then reads the labels, the game or the store.
 */
#include "shiritori/shiri_screen.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "shell/kana_board.h"
#include "shell/scripted_services.h"
#include "shell/store_failures.h"
#include "shiritori/shiritori_screens.h"
#include "store/settings.h"
#include "support/screen_harness.h"
#include "support/temp_data_file.h"

namespace wadorimina::shiritori {
namespace {

using PlainScreen = testing::StubScreen;

class ShiriScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With ねこ as the only stored word the games are predictable: a computer that begins must say
    // it, and it can answer a word ending in ね but not one ending in ま.
    file_.AddWord("猫", "ねこ", "名詞");
    file_.Close();
    // A result that tests true means the file could not be opened; the fatal assertion then keeps
    // the test body from running.
    ASSERT_FALSE(store::OpenDataFile(app_.data, file_.path()));
    app_.settings.MyName = "ぽりん";
    app_.settings.YourName = "ぱむ";
    app_.settings.Limit = 100;
    app_.services = &services_;
    runtime_ = std::make_unique<shell::ScreenRuntime>(app_);
    RegisterScreens(*runtime_);
    // Plain stand-ins for the rule screen and the other subsystems' screens.
    for (const char* name : {"frmMenu", "frmShiriRule", "frmSameWord"}) {
      // The name is captured by value because the factory can run after the loop variable is gone;
      // the pointer stays good since it refers to a string literal.
      runtime_->Register(name, [name](shell::AppContext& a) {
        return new PlainScreen(a, name);
      });
    }
    runtime_->Load(kShiriForm);
    // As the menu's button does.
    runtime_->Show("frmMenu");
    runtime_->Show(kShiriForm);
    // The menu starts each test hidden, so finding it visible later proves that leaving the screen
    // brought it back.
    runtime_->Hide("frmMenu");
  }

  void TearDown() override {
    // The screens work on app_ and its database, so the runtime goes before the data file is
    // closed.
    runtime_.reset();
    store::CloseDataFile(app_.data);
  }

  // Looked up at each call instead of being kept, because unloading destroys the screen. Find then
  // gives null, which the cast passes on and the closing test expects.
  ShiriScreen* Shiri() {
    return static_cast<ShiriScreen*>(runtime_->Find(kShiriForm));
  }
  QLabel* Lbl(const QString& name) {
    return testing::Child<QLabel>(Shiri(), name);
  }
  QPushButton* Cmd(const char* name) {
    return testing::Child<QPushButton>(Shiri(), name);
  }
  QLineEdit* Txt(const char* name) {
    return testing::Child<QLineEdit>(Shiri(), name);
  }
  // Reads the rows from top to bottom. Unused rows come back as empty strings, so an expected list
  // has to name them too.
  QStringList Talk() {
    QStringList lines;
    for (int i = 0; i < kTalkRows; ++i) {
      lines << Lbl(QStringLiteral("lblMyTalk%1").arg(i))->text();
    }
    return lines;
  }
  // As an input method hands over Japanese text.
  void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    QInputMethodEvent event;
    // The event carries finished text and no key press, so nothing acts as Enter until a test
    // sends that key itself.
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
  }

  // Members are destroyed in reverse order, so the runtime, declared last, would go before the
  // services, context and file it depends on even without the reset in TearDown.
  testing::TempDataFile file_;
  shell::AppContext app_;
  shell::ScriptedServices services_;
  std::unique_ptr<shell::ScreenRuntime> runtime_;
};

TEST_F(ShiriScreenTest, FirstActivationWaitsForStart) {
  ShiriScreen* s = Shiri();
  EXPECT_EQ(s->windowTitle(), "ワドリミナ　（しりとり）");
  // Equal minimum and maximum sizes are what keeps the window from being resized.
  EXPECT_EQ(s->minimumSize(), s->maximumSize());
  EXPECT_TRUE(Shiri()->Prepared());
  EXPECT_EQ(Talk(),
            (QStringList{"始めるには「はじめ」ボタンを押してね", "", "", ""}));
  EXPECT_EQ(Lbl("lblTimes")->text(), "100回までのうち、0回目");
  EXPECT_EQ(Lbl("lblTitle")->text(), "しりとり");
  EXPECT_EQ(Lbl("lblMyName")->text(), "ぽりん");
  EXPECT_EQ(Lbl("lblYourName")->text(), "ぱむ");
  EXPECT_EQ(Lbl("lblYourTalkCaption")->text(), "読み");
  EXPECT_EQ(Lbl("lblYourWordCaption")->text(), "言葉（漢字）");
  EXPECT_EQ(Cmd("cmdRule")->text(), "ルール");
  EXPECT_EQ(Cmd("cmdStart")->text(), "はじめ");
  EXPECT_EQ(Cmd("cmdEnd")->text(), "やめる");
  EXPECT_TRUE(Cmd("cmdStart")->isEnabled());
  EXPECT_FALSE(Cmd("cmdOK")->isEnabled());
  EXPECT_FALSE(Txt("txtYourTalk")->isEnabled());
  EXPECT_TRUE(Txt("txtYourWord")->isReadOnly());
  EXPECT_EQ(s->focusWidget(), Cmd("cmdStart"));
  // 14.25 and 9.75 are exact in binary, so the sizes can be compared without a tolerance.
  EXPECT_EQ(Lbl("lblTitle")->font().pointSizeF(), 14.25);
  EXPECT_TRUE(Lbl("lblTitle")->font().bold());
  EXPECT_TRUE(Lbl("lblMyName")->font().bold());
  EXPECT_EQ(Cmd("cmdStart")->font().pointSizeF(), 9.0);
  EXPECT_EQ(Txt("txtYourTalk")->font().pointSizeF(), 9.75);
}

TEST_F(ShiriScreenTest, PlayingWithTheKeyboard) {
  ShiriScreen* s = Shiri();
  // With Saki set the computer begins. It says ねこ, so the player has to go on from こ.
  app_.settings.Saki = true;
  QTest::mouseClick(Cmd("cmdStart"), Qt::LeftButton);
  EXPECT_EQ(Talk(), (QStringList{"ぽりんが先に言うね....", "[読み] ねこ",
                                 "[言葉（漢字）] 猫", ""}));
  EXPECT_EQ(services_.busy_calls, 1);
  EXPECT_EQ(services_.busy_depth, 0);
  EXPECT_FALSE(Cmd("cmdStart")->isEnabled());

  // Enter takes the reading, Enter again moves to OK, and Enter there plays.
  Type(Txt("txtYourTalk"), "ｺﾏ");
  QTest::keyClick(Txt("txtYourTalk"), Qt::Key_Return);
  // The reading box is normalised to hiragana, while the writing box receives the half-width text
  // as it was typed.
  EXPECT_EQ(Txt("txtYourTalk")->text(), "こま");
  EXPECT_EQ(Txt("txtYourWord")->text(), "ｺﾏ");
  EXPECT_EQ(s->focusWidget(), Txt("txtYourWord"));
  EXPECT_EQ(Txt("txtYourWord")->selectedText(), "ｺﾏ");
  // The copied ｺﾏ is still selected, so the committed text replaces it. Without the selection the
  // history would hold both run together and the lookup of 独楽 would fail.
  Type(Txt("txtYourWord"), "独楽");
  QTest::keyClick(Txt("txtYourWord"), Qt::Key_Return);
  EXPECT_EQ(s->focusWidget(), Cmd("cmdOK"));
  QTest::keyClick(Cmd("cmdOK"), Qt::Key_Return);
  EXPECT_EQ(file_.path(), app_.data.DataFilePath);
  EXPECT_TRUE(app_.db().FindHistory("こま", "独楽"));
  // No stored word begins with ま, so the computer loses, and the start button is enabled and
  // focused again.
  EXPECT_EQ(Talk().last(), "思い付かない....  ぽりんの負け(;_;)");
  EXPECT_TRUE(Cmd("cmdStart")->isEnabled());
  EXPECT_EQ(s->focusWidget(), Cmd("cmdStart"));

  // A reading that is no kana beeps on Enter.
  QTest::mouseClick(Cmd("cmdStart"), Qt::LeftButton);
  Type(Txt("txtYourTalk"), "犬");
  // Key_Enter is the keypad's key and Key_Return the main one; both have to take the reading.
  QTest::keyClick(Txt("txtYourTalk"), Qt::Key_Enter);
  EXPECT_EQ(services_.beeps, 1);
  EXPECT_EQ(Txt("txtYourTalk")->selectedText(), "犬");
}

TEST_F(ShiriScreenTest, HintRomajiAndTheVoice) {
  ShiriScreen* s = Shiri();
  QPushButton* hint = Cmd("cmdHint");
  EXPECT_EQ(hint->text(), "ヒント");
  EXPECT_FALSE(hint->isEnabled());  // no game yet

  app_.settings.Saki = true;
  QTest::mouseClick(Cmd("cmdStart"), Qt::LeftButton);
  ASSERT_TRUE(hint->isEnabled());
  // The computer's reading and its lines are said; its writing is not.
  EXPECT_EQ(services_.spoken,
            (std::vector<std::string>{"はじめるにわ、はじめボタンを、おしてね",
                                      "ぽりんが、さきにいうね", "ねこ"}));

  // PutWord takes the writing before the reading, the reverse of FindHistory. Added during the
  // game, こま is the one word that can follow ねこ, which fixes the hint.
  app_.db().PutWord("独楽", "こま", std::string("名詞"), std::nullopt, 2, 2);
  QTest::mouseClick(hint, Qt::LeftButton);
  EXPECT_EQ(Talk().last(), "ヒントだよ：独楽（こま）");
  EXPECT_EQ(services_.spoken.back(), "ヒントだよ、こま");
  EXPECT_EQ(s->focusWidget(), Txt("txtYourTalk"));
  // Asked again, the hint takes its own place: the computer's word stays
  // in sight above it.
  const QStringList with_hint = Talk();
  QTest::mouseClick(hint, Qt::LeftButton);
  EXPECT_EQ(Talk(), with_hint);
  EXPECT_EQ(services_.spoken.back(), "ヒントだよ、こま");

  // Romaji typed on a keyboard without an input method.
  QTest::keyClicks(Txt("txtYourTalk"), "koma");
  QTest::keyClick(Txt("txtYourTalk"), Qt::Key_Return);
  // Unlike the half-width kana of the keyboard test, romaji reaches the writing box already
  // converted: koma gives こま in both.
  EXPECT_EQ(Txt("txtYourTalk")->text(), "こま");
  EXPECT_EQ(Txt("txtYourWord")->text(), "こま");
  EXPECT_EQ(services_.beeps, 0);

  // With the voice switched off nothing more is said.
  app_.settings.Koe = false;
  const auto said = services_.spoken.size();
  QTest::mouseClick(hint, Qt::LeftButton);
  // Playing こま leaves the computer without an answer, so this click also runs the end of a game
  // with the voice off.
  QTest::mouseClick(Cmd("cmdOK"), Qt::LeftButton);
  EXPECT_EQ(services_.spoken.size(), said);
  EXPECT_FALSE(hint->isEnabled());  // the game is over
}

TEST_F(ShiriScreenTest, InKanaAHintShowsEachWordAsTheComputersWordIs) {
  // In kana mode the reading leads and the writing stands in brackets, the reverse of the
  // ヒントだよ：独楽（こま） form above.
  app_.settings.KanaText = true;
  app_.settings.Saki = true;
  QTest::mouseClick(Cmd("cmdStart"), Qt::LeftButton);
  // The word takes one line in kana: the hint comes right under it.
  EXPECT_EQ(Talk()[1], "ねこ（猫）");
  // 絵 is one of the game's own pieces in kana (え), but a word is shown as
  // it is stored.
  app_.db().PutWord("独楽絵", "こまえ", std::string("名詞"), std::nullopt, 3,
                    3);
  QTest::mouseClick(Cmd("cmdHint"), Qt::LeftButton);
  EXPECT_EQ(Talk()[2], "ヒントだよ：こまえ（独楽絵）");
}

// The board's keys by what a screen reader calls them.
QPushButton* BoardKey(QWidget* screen, const char* name) {
  for (auto* key : screen->findChildren<QPushButton*>()) {
    if (key->accessibleName() == QString::fromUtf8(name)) return key;
  }
  // ADD_FAILURE is not fatal, as a fatal assertion cannot stand in a function that returns a
  // value. The caller therefore still receives the null.
  ADD_FAILURE() << name;
  return nullptr;
}

TEST_F(ShiriScreenTest, AnsweringByTheHiraganaBoardAlone) {
  ShiriScreen* s = Shiri();
  QPushButton* open = Cmd("cmdBoard");
  EXPECT_FALSE(s->findChild<QWidget*>("fraKanaBoard")->isVisible());
  QTest::mouseClick(open, Qt::LeftButton);
  QWidget* board = s->findChild<QWidget*>("fraKanaBoard");
  ASSERT_TRUE(board->isVisible());

  // Beside the player's corner, over none of the screen's own controls.
  const QRect on_screen(board->mapTo(s, QPoint(0, 0)), board->size());
  // Rectangles are compared in the screen's coordinates, since widgets with different parents
  // report positions in different frames. The board's ancestors are skipped because they contain
  // it, and its own keys because they lie inside it.
  for (QWidget* w : s->findChildren<QWidget*>()) {
    if (w == board || board->isAncestorOf(w) || w->isAncestorOf(board) ||
        !w->isVisible() || w->objectName().isEmpty()) {
      continue;
    }
    EXPECT_FALSE(
        QRect(w->mapTo(s, QPoint(0, 0)), w->size()).intersects(on_screen))
        << w->objectName().toStdString();
  }

  QTest::mouseClick(Cmd("cmdStart"), Qt::LeftButton);
  // No turn has been counted after the start, so the player has the first word and いぬ needs to
  // follow nothing.
  ASSERT_EQ(s->game().Times(), 0);
  for (const char* key : {"い", "ぬ", shell::kEnterKeyName}) {
    QTest::mouseClick(BoardKey(s, key), Qt::LeftButton);
  }
  // いぬ was said and learned; the computer answered with ねこ or lost.
  EXPECT_TRUE(app_.db().FindHistory("いぬ", "いぬ"));
  // No writing was entered, so the reading serves as both halves of the stored pair.
  EXPECT_TRUE(app_.db().FindWord("いぬ", "いぬ"));
  EXPECT_EQ(services_.beeps, 0);
  EXPECT_TRUE(board->isVisible());

  // A reading the rules refuse beeps, as Enter does, and is not answered.
  QTest::mouseClick(Cmd("cmdStart"), Qt::LeftButton);
  // Taken after the start, so an unchanged count shows that the refused reading never became a
  // turn.
  const int times = s->game().Times();
  Txt("txtYourTalk")->setText("犬");
  QTest::mouseClick(BoardKey(s, shell::kEnterKeyName), Qt::LeftButton);
  EXPECT_EQ(services_.beeps, 1);
  EXPECT_EQ(s->game().Times(), times);
}

TEST_F(ShiriScreenTest, AStoreFailureInATurnIsToldAndTheScreenStaysInUse) {
  QTest::mouseClick(Cmd("cmdStart"), Qt::LeftButton);
  // A second connection renames the word table under the running game, so the next turn meets a
  // real SQLite error. Renaming instead of dropping keeps the rows, and the table can be put back
  // below.
  SQLite::Database other(file_.path(), SQLite::OPEN_READWRITE);
  other.exec("ALTER TABLE Ｔ言葉 RENAME TO 仮");
  Txt("txtYourTalk")->setText("いぬ");
  QTest::mouseClick(Cmd("cmdOK"), Qt::LeftButton);
  ASSERT_EQ(services_.Texts().size(), 1u);
  // rfind from position 0 can match only at the start, which makes this a test for a prefix.
  // Whatever follows the file path is left open.
  EXPECT_EQ(services_.Texts()[0].rfind(
                std::string(shell::kDataFileFailed) + "\r" + file_.path(), 0),
            0u);
  EXPECT_TRUE(Shiri()->isVisible());

  other.exec("ALTER TABLE 仮 RENAME TO Ｔ言葉");
  // The same word is accepted on the second try, so the failed turn did not use it up. The message
  // count stays at 1 because the first message is still recorded.
  Txt("txtYourTalk")->setText("いぬ");
  QTest::mouseClick(Cmd("cmdOK"), Qt::LeftButton);
  EXPECT_EQ(services_.Texts().size(), 1u);
  EXPECT_TRUE(app_.db().FindWord("いぬ", "いぬ"));
}

TEST_F(ShiriScreenTest, LeaveAnsweredNoRestartsAtOnce) {
  ShiriScreen* s = Shiri();
  QTest::mouseClick(Cmd("cmdStart"), Qt::LeftButton);
  // いね ends in ね, so the computer can answer with ねこ. That makes two turns with the game still
  // going, the state the question below depends on.
  Txt("txtYourTalk")->setText("いね");
  QTest::mouseClick(Cmd("cmdOK"), Qt::LeftButton);
  ASSERT_EQ(s->game().Times(), 2);
  ASSERT_TRUE(s->game().GameRunning());

  // Answers are laid in before the click, because the question is asked and answered while the
  // click is being handled.
  services_.answers = {shell::kIdNo};
  QTest::mouseClick(Cmd("cmdEnd"), Qt::LeftButton);
  ASSERT_EQ(services_.messages.size(), 1u);
  EXPECT_EQ(services_.messages[0].flags, 35);
  EXPECT_EQ(services_.messages[0].text, LeaveQuestion(true));
  // Answering no drops the game and starts another in the same step: the count falls from 2 to 0,
  // the history is emptied and the game is running.
  EXPECT_EQ(s->game().Times(), 0);
  EXPECT_TRUE(s->game().GameRunning());
  EXPECT_EQ(Talk(), (QStringList{"ぱむが先に言うんだよー", "", "", ""}));
  EXPECT_TRUE(app_.db().History().empty());
  EXPECT_TRUE(s->isVisible());

  // Cancel goes on with the game.
  services_.answers = {shell::kIdCancel};
  QTest::mouseClick(Cmd("cmdEnd"), Qt::LeftButton);
  EXPECT_TRUE(s->game().GameRunning());
  EXPECT_TRUE(s->isVisible());
}

TEST_F(ShiriScreenTest, LeaveAnsweredYesReturnsToTheMenu) {
  // Showing another screen first gives the leaving something to hide: only the menu may remain
  // visible.
  runtime_->Show("frmSameWord");
  runtime_->Show(kShiriForm);
  services_.answers = {shell::kIdYes};
  QTest::mouseClick(Cmd("cmdEnd"), Qt::LeftButton);
  EXPECT_EQ(services_.messages.at(0).flags, 36);
  // No game is running here, so the question takes its other form, with other flags than during a
  // game.
  EXPECT_EQ(services_.messages.at(0).text, LeaveQuestion(false));
  EXPECT_FALSE(Shiri()->isVisible());
  EXPECT_TRUE(runtime_->IsVisible("frmMenu"));
  EXPECT_FALSE(runtime_->IsVisible("frmSameWord"));
  // The screen is only hidden, not unloaded. Prepared has to drop, or the next showing would keep
  // what the last visit left.
  EXPECT_FALSE(Shiri()->Prepared());

  // Shown again, it is prepared afresh.
  runtime_->Show(kShiriForm);
  EXPECT_TRUE(Shiri()->Prepared());
  EXPECT_EQ(Talk().first(), "始めるには「はじめ」ボタンを押してね");
}

TEST_F(ShiriScreenTest, RulesDuringAGameAskFirst) {
  ShiriScreen* s = Shiri();
  QTest::mouseClick(Cmd("cmdStart"), Qt::LeftButton);

  services_.answers = {shell::kIdNo};
  QTest::mouseClick(Cmd("cmdRule"), Qt::LeftButton);
  EXPECT_EQ(services_.messages.at(0).flags, 36);
  EXPECT_EQ(services_.messages.at(0).text, RuleQuestion());
  EXPECT_FALSE(runtime_->IsVisible("frmShiriRule"));
  EXPECT_TRUE(s->game().GameRunning());

  services_.answers = {shell::kIdYes};
  // Answering yes leaves the game as well as opening the rules: the screen is hidden, the menu
  // returns, and the rule screen is the active one.
  QTest::mouseClick(Cmd("cmdRule"), Qt::LeftButton);
  EXPECT_FALSE(s->isVisible());
  EXPECT_TRUE(runtime_->IsVisible("frmMenu"));
  EXPECT_TRUE(runtime_->IsVisible("frmShiriRule"));
  EXPECT_EQ(runtime_->Active(), runtime_->Find("frmShiriRule"));
  EXPECT_FALSE(Shiri()->Prepared());
}

TEST_F(ShiriScreenTest, RulesBetweenGamesStandAboveAndRefreshOnReturn) {
  QTest::mouseClick(Cmd("cmdRule"), Qt::LeftButton);
  EXPECT_TRUE(services_.messages.empty());
  EXPECT_TRUE(runtime_->IsVisible("frmShiriRule"));
  EXPECT_TRUE(Shiri()->isVisible());
  // Prepared drops although the screen stays visible, so that becoming active again sets it up
  // anew.
  EXPECT_FALSE(Shiri()->Prepared());

  // The rule screen saves and refreshes the headings.
  app_.settings.CntCapital = 3;
  app_.settings.MyName = "ぴこ";
  // The title takes its length from CntCapital, so 3 gives ３文字しりとり with a full-width digit.
  Shiri()->ShowShiriHeadings();
  EXPECT_EQ(Lbl("lblTitle")->text(), "３文字しりとり");
  EXPECT_EQ(Lbl("lblMyName")->text(), "ぴこ");

  // A stale line is planted so that its absence after the rule screen goes proves the talk was
  // rebuilt.
  Shiri()->game().ShowTalk("old line");
  runtime_->Hide("frmShiriRule");
  EXPECT_EQ(runtime_->Active(), Shiri());
  EXPECT_EQ(Talk().first(), "始めるには「はじめ」ボタンを押してね");
  EXPECT_EQ(Lbl("lblTimes")->text(), "100回までのうち、0回目");
}

TEST_F(ShiriScreenTest, ClosingTheWindowReturnsToTheMenuAndUnprepares) {
  QTest::mouseClick(Cmd("cmdStart"), Qt::LeftButton);
  // Closing the window unloads the screen, where the やめる button only hides it, so a pointer taken
  // before this call must not be used after it.
  Shiri()->close();
  EXPECT_FALSE(runtime_->IsLoaded(kShiriForm));
  EXPECT_TRUE(runtime_->IsVisible("frmMenu"));
  // Unloaded, it keeps nothing of its visit: shown again, it prepares.
  EXPECT_EQ(Shiri(), nullptr);

  runtime_->Show(kShiriForm);
  EXPECT_TRUE(Shiri()->Prepared());
  EXPECT_EQ(Talk().first(), "始めるには「はじめ」ボタンを押してね");
  // The window was closed in the middle of a game; the new screen must not carry that game on.
  EXPECT_FALSE(Shiri()->game().GameRunning());

  // At shut-down the menu stays away.
  runtime_->Hide("frmMenu");
  // The flag has to be set before the unload, which would otherwise show the menu again.
  app_.flags.ShuttingDown = true;
  runtime_->Unload(kShiriForm);
  EXPECT_FALSE(runtime_->IsVisible("frmMenu"));
}

}  // namespace
}  // namespace wadorimina::shiritori
