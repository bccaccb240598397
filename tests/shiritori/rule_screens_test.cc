#include "shiritori/rule_screens.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/app_context.h"
#include "shell/screen.h"
#include "shell/scripted_services.h"
#include "shiritori/shiri_screen.h"
#include "store/settings.h"
#include "support/screen_harness.h"
#include "support/temp_data_file.h"

namespace wadorimina::shiritori {
namespace {

bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 3000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

using PlainScreen = testing::StubScreen;

// The real shiritori screen, counting the rule screen's calls.
class CountingShiriScreen : public ShiriScreen {
 public:
  using ShiriScreen::ShiriScreen;

  void ShowShiriHeadings() override {
    ++headings_calls;
    ShiriScreen::ShowShiriHeadings();
  }
  QString title() const { return findChild<QLabel*>("lblTitle")->text(); }

  int headings_calls = 0;
};

class RuleScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_.Close();
    ASSERT_FALSE(store::OpenDataFile(app_.data, file_.path()));
    store::LoadSettings(app_.db(), app_.settings);
    app_.settings.CntCapital = 0;
    app_.settings.Limit = 100;
    store::SaveSettings(app_.db(), app_.settings);
    app_.services = &services_;
    runtime_ = std::make_unique<shell::ScreenRuntime>(app_);
    runtime_->Register("frmMenu", [](shell::AppContext& a) {
      return new PlainScreen(a, "frmMenu");
    });
    runtime_->Register("frmShiri", [](shell::AppContext& a) {
      return new CountingShiriScreen(a);
    });
    runtime_->Register(kShiriRuleForm, [](shell::AppContext& a) {
      return new ShiriRuleScreen(a);
    });
    runtime_->Register(kShiriRuleFixForm, [](shell::AppContext& a) {
      return new ShiriRuleFixScreen(a);
    });
    // The start-up order: the rule screen before its fixed-rules screen.
    for (const char* name :
         {"frmShiri", kShiriRuleForm, kShiriRuleFixForm, "frmMenu"}) {
      runtime_->Load(name);
    }
  }

  void TearDown() override {
    runtime_.reset();
    store::CloseDataFile(app_.data);
  }

  // As the menu's button 0 does.
  void OpenFromMenu() {
    runtime_->Show("frmMenu");
    runtime_->Show(kShiriRuleForm);
    runtime_->Hide("frmMenu");
    ASSERT_EQ(runtime_->Active(), Rule());
  }

  // As the shiritori screen's ルール does while no game runs.
  void OpenFromShiri() {
    runtime_->Show("frmShiri");
    runtime_->Show(kShiriRuleForm);
    ASSERT_EQ(runtime_->Active(), Rule());
  }

  shell::Screen* Rule() { return runtime_->Find(kShiriRuleForm); }
  shell::Screen* Fix() { return runtime_->Find(kShiriRuleFixForm); }
  CountingShiriScreen* Shiri() {
    return static_cast<CountingShiriScreen*>(runtime_->Find("frmShiri"));
  }
  template <class T>
  T* Control(shell::Screen* screen, const char* name) {
    return testing::Child<T>(screen, name);
  }
  QLineEdit* Box(const char* name) { return Control<QLineEdit>(Rule(), name); }
  QCheckBox* Check(const char* name) {
    return Control<QCheckBox>(Rule(), name);
  }
  QString LabelText(shell::Screen* screen, const char* name) {
    QLabel* label = Control<QLabel>(screen, name);
    return label ? label->text() : QString();
  }
  void Click(shell::Screen* screen, const char* name) {
    QPushButton* button = Control<QPushButton>(screen, name);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  void Retype(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
  }
  // What the data file holds now.
  store::Settings Saved() {
    store::Settings saved;
    store::LoadSettings(app_.db(), saved);
    return saved;
  }

  testing::TempDataFile file_;
  shell::AppContext app_;
  shell::ScriptedServices services_;
  std::unique_ptr<shell::ScreenRuntime> runtime_;
};

// The two captions with the players' names name their check boxes for a
// screen reader, and an & in a name stays an & (no buddy makes it a
// mnemonic).
TEST_F(RuleScreensTest, CaptionsWithNamesNameTheirBoxes) {
  app_.settings.MyName = "ぽ&りん";
  app_.settings.YourName = "ぱむ";
  OpenFromMenu();
  const struct {
    const char* box;
    const char* caption;
    const char* text;
  } kCases[] = {{"chkSaki", "lblSaki", "ぽ&りんが先に言う"},
                {"chkForget", "lblMyRuleCaption(4)", "ぱむの言葉を覚えない"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.box);
    EXPECT_EQ(Check(c.box)->accessibleName(), QString::fromUtf8(c.text));
    EXPECT_EQ(LabelText(Rule(), c.caption), QString::fromUtf8(c.text));
    EXPECT_EQ(Control<QLabel>(Rule(), c.caption)->buddy(), nullptr);
  }
}

TEST_F(RuleScreensTest, TextsOfBothScreens) {
  app_.settings.MyName = "ぽりん";
  app_.settings.YourName = "ぱむ";
  OpenFromMenu();
  shell::Screen* rule = Rule();
  EXPECT_EQ(rule->windowTitle(), "ワドリミナ　（しりとりルール）");
  const struct {
    const char* control;
    const char* text;
  } kTexts[] = {
      {"lblTitle", "しりとりのルール"},
      {"lblGuideFix", "変えられないルール（はじめに見てね）→→→→"},
      {"cmdFix", "見る"},
      {"lblCntCapital", "言葉の文字数（０を指定すると，何文字でもよい）"},
      {"lblSaki", "ぽりんが先に言う"},
      {"lblMyName", "ぽりんは"},
      {"lblMyRuleCaption(0)",
       "二人あわせて何回続いたら降参するか　（１～1000)"},
      {"lblMyRuleCaption(1)", "「ん」で終わる言葉を言うかもしれない"},
      {"lblMyRuleCaption(2)", "決められた文字数以外の言葉を言うかもしれない"},
      {"lblMyRuleCaption(3)", "同じ言葉を何回も言うかもしれない"},
      {"lblMyRuleCaption(4)", "ぱむの言葉を覚えない"},
      {"lblMyRuleCaption(5)", "名詞しか言わない"},
      {"cmdOK", "決める"},
      {"cmdEnd", "やめた"},
  };
  for (const auto& t : kTexts) {
    const QString text = t.control[0] == 'c'
                             ? Control<QPushButton>(rule, t.control)->text()
                             : LabelText(rule, t.control);
    EXPECT_EQ(text, QString::fromUtf8(t.text)) << t.control;
  }
  for (const char* name : {"chkSaki", "chkSay_N", "chkSayMoji", "chkSaySame",
                           "chkForget", "chkNounOnly"}) {
    EXPECT_TRUE(Check(name)->text().isEmpty()) << name;
  }

  Click(rule, "cmdFix");
  shell::Screen* fix = Fix();
  ASSERT_TRUE(fix->isVisible());
  EXPECT_EQ(fix->windowTitle(), "ワドリミナ　（しりとり固定ルール）");
  EXPECT_EQ(LabelText(fix, "lblTitle"), "変えられないしりとりのルール");
  const char* const kLines[] = {
      "１．相手の言った言葉の最後の文字が最初についた言葉を言う",
      "\u3000（１）最後が「ー」のときはその前の文字",
      "\u3000\u3000\u3000\u3000（例）ギター\u3000のときは「た」",
      "\u3000（２）最後が「ゃ」など小さい文字のときは\uFF0C大きくする",
      "\u3000\u3000\u3000\u3000（例）いしゃ\u3000のときは「や」",
      "２．最後に「ん」のつく言葉を言うと負け",
      "３．前に一度どちらかが言った言葉を言うと負け",
      "\u3000\u3000\u3000読みが同じでも違う言葉ならよい",
      "４．文字数指定のときはその文字数以外の言葉を言うと負け",
  };
  for (int i = 0; i < 9; ++i) {
    const std::string name = "lblRule(" + std::to_string(i) + ")";
    EXPECT_EQ(LabelText(fix, name.c_str()), QString::fromUtf8(kLines[i]));
  }
  EXPECT_EQ(Control<QPushButton>(fix, "cmdEnd")->text(), "もどる");
}

TEST_F(RuleScreensTest, ActivationLoadsTheControlsFromTheSettings) {
  app_.settings.CntCapital = 4;
  app_.settings.Limit = 30;
  app_.settings.Saki = true;
  app_.settings.SaySame = true;
  app_.settings.NounOnly = true;
  app_.settings.MyName = "ろぼ";
  OpenFromMenu();
  EXPECT_EQ(Box("txtCntCapital")->text(), "4");
  EXPECT_EQ(Box("txtLimit")->text(), "30");
  EXPECT_TRUE(Check("chkSaki")->isChecked());
  EXPECT_TRUE(Check("chkSaySame")->isChecked());
  EXPECT_TRUE(Check("chkNounOnly")->isChecked());
  EXPECT_FALSE(Check("chkSay_N")->isChecked());
  EXPECT_FALSE(Check("chkSayMoji")->isChecked());
  EXPECT_FALSE(Check("chkForget")->isChecked());
  EXPECT_FALSE(Check("chkEdeKotaeru")->isChecked());
  EXPECT_EQ(LabelText(Rule(), "lblMyName"), "ろぼは");
}

// えでこたえる is the player's choice, saved with the rules like the others,
// and a click on its label ticks it.
TEST_F(RuleScreensTest, PictureAnswersAreChosenAndSavedWithTheRules) {
  OpenFromMenu();
  EXPECT_EQ(LabelText(Rule(), "lblEdeKotaeru"),
            "えでこたえる（絵のカードをえらんで言う）");
  EXPECT_TRUE(Check("chkEdeKotaeru")->text().isEmpty());
  QTest::mouseClick(Rule()->findChild<QLabel*>("lblEdeKotaeru"),
                    Qt::LeftButton);
  EXPECT_TRUE(Check("chkEdeKotaeru")->isChecked());
  Click(Rule(), "cmdOK");
  EXPECT_TRUE(app_.settings.EdeKotaeru);
  OpenFromMenu();
  EXPECT_TRUE(Check("chkEdeKotaeru")->isChecked());
}

TEST_F(RuleScreensTest, StrengthIsChosenFromThreeAndSavedWithTheRules) {
  OpenFromMenu();
  auto* list = Control<QComboBox>(Rule(), "cmbTsuyosa");
  ASSERT_TRUE(list);
  EXPECT_EQ(LabelText(Rule(), "lblTsuyosa"), "つよさ");
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->itemText(i);
  EXPECT_EQ(rows, (QStringList{"やさしい", "ふつう", "つよい"}));
  EXPECT_EQ(list->currentText(), "ふつう");

  list->setCurrentIndex(2);
  Click(Rule(), "cmdEnd");  // やめた: nothing saved
  OpenFromMenu();
  EXPECT_EQ(list->currentText(), "ふつう");
  list->setCurrentIndex(0);
  Click(Rule(), "cmdOK");
  EXPECT_EQ(app_.settings.Tsuyosa, store::Strength::kEasy);
  EXPECT_EQ(Saved().Tsuyosa, store::Strength::kEasy);
  OpenFromMenu();
  EXPECT_EQ(list->currentText(), "やさしい");
}

TEST_F(RuleScreensTest, OkChecksBothNumberBoxes) {
  struct {
    const char* name;
    const char* cnt_capital;
    const char* limit;
    const char* message;  // nullptr: accepted
    const char* focus;
    int saved_cnt_capital;
    int saved_limit;
  } kCases[] = {
      {"length 5 and limit 5", "5", "5", nullptr, nullptr, 5, 5},
      {"length 007 saved as 7", "007", "5", nullptr, nullptr, 7, 5},
      {"length 21", "21", "5", "０～２０しか指定できない(;_;)", "txtCntCapital",
       0, 100},
      {"length empty", "", "5", "０～２０しか指定できない(;_;)",
       "txtCntCapital", 0, 100},
      {"limit 0", "5", "0", "１～１０００しか指定できない(;_;)", "txtLimit", 0,
       100},
      {"limit 1001", "5", "1001", "１～１０００しか指定できない(;_;)",
       "txtLimit", 0, 100},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    app_.settings.CntCapital = 0;
    app_.settings.Limit = 100;
    store::SaveSettings(app_.db(), app_.settings);
    services_.messages.clear();
    OpenFromMenu();
    Retype(Box("txtCntCapital"), c.cnt_capital);
    Retype(Box("txtLimit"), c.limit);
    Click(Rule(), "cmdOK");
    const store::Settings saved = Saved();
    EXPECT_EQ(saved.CntCapital, c.saved_cnt_capital);
    EXPECT_EQ(saved.Limit, c.saved_limit);
    if (c.message) {
      ASSERT_EQ(services_.messages.size(), 1u);
      EXPECT_EQ(services_.messages[0].text, c.message);
      EXPECT_EQ(services_.messages[0].flags, shell::kMbOk);
      EXPECT_TRUE(Rule()->isVisible());
      EXPECT_EQ(Rule()->focusWidget(), Box(c.focus));
      EXPECT_EQ(app_.settings.CntCapital, 0) << "settings record changed";
      Click(Rule(), "cmdEnd");
    } else {
      EXPECT_TRUE(services_.messages.empty());
      EXPECT_FALSE(Rule()->isVisible());
      EXPECT_TRUE(runtime_->IsVisible("frmMenu"));
      // The next visit shows what was saved.
      OpenFromMenu();
      EXPECT_EQ(Box("txtCntCapital")->text(),
                QString::number(c.saved_cnt_capital));
      Click(Rule(), "cmdEnd");
    }
  }
}

TEST_F(RuleScreensTest, NumberBoxesTakeDigitsAndMoveOnWithEnter) {
  OpenFromMenu();
  QLineEdit* length = Box("txtCntCapital");
  Retype(length, "1a2");
  EXPECT_EQ(length->text(), "12");
  EXPECT_EQ(services_.beeps, 1);
  QTest::keyClick(length, Qt::Key_Backspace);
  EXPECT_EQ(length->text(), "1");
  // Keys typed as Japanese characters (no input method in these boxes).
  for (const char* typed : {"ー", "５"}) {
    QTest::sendKeyEvent(QTest::Click, length, Qt::Key_unknown,
                        QString::fromUtf8(typed), Qt::NoModifier);
  }
  EXPECT_EQ(length->text(), "1");
  EXPECT_EQ(services_.beeps, 3);
  QTest::keyClick(length, Qt::Key_Return);
  EXPECT_EQ(Rule()->focusWidget(), Check("chkSaki"));

  QLineEdit* limit = Box("txtLimit");
  Retype(limit, "-3");
  EXPECT_EQ(limit->text(), "3");
  QTest::keyClick(limit, Qt::Key_Enter);  // the keypad's Enter too
  EXPECT_EQ(Rule()->focusWidget(), Check("chkSay_N"));
  EXPECT_EQ(limit->text(), "3");
  EXPECT_TRUE(Rule()->isVisible()) << "Enter must not press 決める";
  EXPECT_TRUE(services_.messages.empty());
}

TEST_F(RuleScreensTest, PastedTextIsRefusedByOk) {
  struct {
    const char* box;
    const char* pasted;
    const char* message;
  } kCases[] = {
      {"txtCntCapital", "3文字", "０～２０しか指定できない(;_;)"},
      {"txtCntCapital", "３", "０～２０しか指定できない(;_;)"},
      {"txtLimit", " 50", "１～１０００しか指定できない(;_;)"},
      {"txtLimit", "1e3", "１～１０００しか指定できない(;_;)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pasted);
    services_.messages.clear();
    OpenFromMenu();
    Check("chkSaki")->setChecked(true);
    QLineEdit* box = Box(c.box);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(box->text(), QString::fromUtf8(c.pasted));
    EXPECT_EQ(services_.beeps, 0) << "the paste key is no typed character";
    Click(Rule(), "cmdOK");
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].text, c.message);
    EXPECT_FALSE(Saved().Saki) << "nothing is saved";
    EXPECT_FALSE(app_.settings.Saki);
    Click(Rule(), "cmdEnd");
  }
}

TEST_F(RuleScreensTest, TickNotSavedIsClearAfterLookingAtTheFixedRules) {
  OpenFromMenu();
  Check("chkForget")->click();
  Retype(Box("txtLimit"), "7");
  ASSERT_TRUE(Check("chkForget")->isChecked());
  Click(Rule(), "cmdFix");
  ASSERT_TRUE(Fix()->isVisible());
  EXPECT_TRUE(Rule()->isVisible()) << "the rule screen stays under it";
  Click(Fix(), "cmdEnd");
  EXPECT_FALSE(Fix()->isVisible());
  EXPECT_TRUE(WaitFor([&] { return !Check("chkForget")->isChecked(); }));
  EXPECT_EQ(Box("txtLimit")->text(), "100");
  EXPECT_FALSE(Saved().Forget);
}

TEST_F(RuleScreensTest, FixedRulesStandBelowAndRightOfTheCentredRuleScreen) {
  OpenFromMenu();
  Click(Rule(), "cmdFix");
  const QRect area = Rule()->screen()->geometry();
  const int w = Rule()->width();
  const int h = Rule()->height();
  EXPECT_EQ(Fix()->pos(), QPoint(area.x() + (area.width() - w) / 2 + w / 4,
                                 area.y() + (area.height() - h) / 2 + h / 6));
  EXPECT_EQ(Rule()->pos(), QPoint(area.x() + (area.width() - w) / 2,
                                  area.y() + (area.height() - h) / 2));
}

TEST_F(RuleScreensTest, OkWithShiritoriVisibleRefreshesItsTitle) {
  struct {
    const char* length;
    const char* title;
  } kCases[] = {
      {"3", "３文字しりとり"}, {"12", "１２文字しりとり"}, {"0", "しりとり"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.length);
    Shiri()->headings_calls = 0;
    OpenFromShiri();
    Retype(Box("txtCntCapital"), c.length);
    Click(Rule(), "cmdOK");
    EXPECT_EQ(Shiri()->headings_calls, 1);
    EXPECT_EQ(Shiri()->title(), QString::fromUtf8(c.title));
    EXPECT_FALSE(Rule()->isVisible());
    EXPECT_TRUE(Shiri()->isVisible());
    EXPECT_FALSE(runtime_->IsVisible("frmMenu"))
        << "the shiritori screen is what the rule screen gives way to";
  }
}

TEST_F(RuleScreensTest, OkWithShiritoriHiddenLeavesItAlone) {
  OpenFromMenu();
  Click(Rule(), "cmdOK");
  EXPECT_EQ(Shiri()->headings_calls, 0);
  EXPECT_TRUE(runtime_->IsVisible("frmMenu"));
}

TEST_F(RuleScreensTest, BothButtonsBringTheMenuBackAndHideTheFixedRules) {
  struct {
    const char* button;
    bool saves;
  } kCases[] = {{"cmdOK", true}, {"cmdEnd", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.button);
    OpenFromMenu();
    Click(Rule(), "cmdFix");
    ASSERT_TRUE(Fix()->isVisible());
    // The player comes back to the rule screen (which reloads it), ticks,
    // and leaves with the fixed rules still open.
    runtime_->Show(kShiriRuleForm);
    Check("chkNounOnly")->setChecked(true);
    Click(Rule(), c.button);
    EXPECT_TRUE(runtime_->IsVisible("frmMenu"));
    EXPECT_FALSE(Rule()->isVisible());
    EXPECT_FALSE(Fix()->isVisible());
    EXPECT_EQ(Saved().NounOnly, c.saves);
    EXPECT_EQ(app_.settings.NounOnly, c.saves);
    app_.settings.NounOnly = false;
    store::SaveSettings(app_.db(), app_.settings);
  }
}

TEST_F(RuleScreensTest, ClosingTheWindowReturnsToTheMenuUnlessShuttingDown) {
  OpenFromMenu();
  Click(Rule(), "cmdFix");
  Rule()->close();
  EXPECT_FALSE(runtime_->IsLoaded(kShiriRuleForm));
  EXPECT_TRUE(runtime_->IsVisible("frmMenu"));
  EXPECT_FALSE(Fix()->isVisible());

  // Loaded afresh on the next opening.
  OpenFromMenu();
  EXPECT_EQ(Box("txtLimit")->text(), "100");
  app_.flags.ShuttingDown = true;
  runtime_->Unload(kShiriRuleForm);
  EXPECT_FALSE(runtime_->IsVisible("frmMenu"));
}

TEST_F(RuleScreensTest, ClosingTheFixedRulesOnlyClosesThem) {
  OpenFromMenu();
  Click(Rule(), "cmdFix");
  Fix()->close();
  EXPECT_FALSE(runtime_->IsLoaded(kShiriRuleFixForm));
  EXPECT_TRUE(Rule()->isVisible());
  EXPECT_FALSE(runtime_->IsVisible("frmMenu"));
  Click(Rule(), "cmdFix");  // loads it again
  EXPECT_TRUE(Fix()->isVisible());
}

}  // namespace
}  // namespace wadorimina::shiritori

#include "rule_screens_test.moc"
