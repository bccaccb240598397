// The hiragana board on a screen of its own: what its keys type, how a
// screen reader and Tab reach them, the voice, and when it is open.
#include "shell/kana_board.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "shell/kit.h"
#include "shell/screen.h"
#include "shell/screen_scale.h"
#include "shell/scripted_services.h"
#include "shell/text_scale.h"

namespace wadorimina::shell {
namespace {

// A screen with one reading box and the board beside it; Enter is counted.
class BoxScreen : public Screen {
 public:
  explicit BoxScreen(AppContext& app)
      : Screen(app, "frmBox", "ワドリミナ　（箱）") {
    auto* layout = new QHBoxLayout(this);
    box = NewBox(this, "txtYomi", NewLabel(this, "lblYomi", "読み"));
    // The board types into the box it is given and reports its Enter key through the callback, so
    // the tests can count presses without a real search or answer behind them.
    board = new KanaBoard(app, box, [this] { ++enters; });
    layout->addWidget(box);
    layout->addWidget(board->OpenButton());
    layout->addWidget(board);
    // Comes after the addWidget calls because Qt orders tab stops only among widgets of one
    // window, and the layout is what brings the button and the board into this one.
    board->TabAfter(board->OpenButton());
  }
  // The screen's widget tree owns these widgets; the tests only look at them and must not delete
  // them.
  QLineEdit* box = nullptr;
  KanaBoard* board = nullptr;
  int enters = 0;
};

class KanaBoardTest : public ::testing::Test {
 protected:
  KanaBoardTest() {
    // Set before any screen is built, so that beeps and spoken words land in the scripted services
    // where the tests count them.
    app_.services = &services_;
    runtime_ = std::make_unique<ScreenRuntime>(app_);
    runtime_->Register("frmBox",
                       [](AppContext& a) { return new BoxScreen(a); });
    runtime_->Show("frmBox");
    screen_ = runtime_->Get<BoxScreen>("frmBox");
  }
  // The screens go first, then the scale returns to 1.0. The scale outlives the fixture, so a test
  // that enlarges the text would otherwise change the sizes seen by the next one.
  ~KanaBoardTest() override {
    runtime_.reset();
    SetScreenScale(1.0, {});
  }

  // Finds a key by the name a screen reader hears, so a key that loses its name fails here too. A
  // missing key is reported as a failure and comes back as null.
  QPushButton* Key(const QString& accessible_name) {
    for (auto* key : screen_->board->findChildren<QPushButton*>()) {
      if (key->accessibleName() == accessible_name) return key;
    }
    ADD_FAILURE() << accessible_name.toStdString();
    return nullptr;
  }
  void Press(const std::vector<const char*>& names) {
    for (const char* name : names) {
      // A null key has already been reported by Key, so the remaining names are still pressed.
      if (QPushButton* key = Key(Q(name))) {
        QTest::mouseClick(key, Qt::LeftButton);
      }
    }
  }

  ScriptedServices services_;
  AppContext app_;
  std::unique_ptr<ScreenRuntime> runtime_;
  BoxScreen* screen_ = nullptr;
};

TEST_F(KanaBoardTest, KeysTypeAtTheCursorAndLeaveItInTheBox) {
  screen_->board->Open(true);
  screen_->box->setFocus();
  // The two marks change the character before the cursor: か becomes が and つ becomes っ, which with
  // こ and う makes がっこう.
  Press({"か", kVoicedKeyName, "つ", kSmallKeyName, "こ", "う"});
  EXPECT_EQ(screen_->box->text(), Q("がっこう"));
  // A click leaves the focus where the keyboard types.
  EXPECT_EQ(screen_->focusWidget(), screen_->box);
  // A real keystroke follows the board's text directly, which shows that cursor and focus are both
  // still in place.
  QTest::keyClicks(screen_->box, "x");
  EXPECT_EQ(screen_->box->text(), Q("がっこうx"));

  // In the middle of the reading, and over a selection.
  screen_->box->setText(Q("ねこ"));
  screen_->box->setCursorPosition(1);
  Press({"ん"});
  EXPECT_EQ(screen_->box->text(), Q("ねんこ"));
  EXPECT_EQ(screen_->box->cursorPosition(), 2);
  // The cursor stands after ん, at 2, so the first press takes ん and the second ね, leaving こ.
  Press({kDeleteKeyName, kDeleteKeyName});
  EXPECT_EQ(screen_->box->text(), Q("こ"));
  screen_->box->selectAll();
  // い replaces the whole selection; ぬ and the long mark then follow at the cursor.
  Press({"い", "ぬ", kLongKeyName});
  EXPECT_EQ(screen_->box->text(), Q("いぬー"));

  Press({kEnterKeyName});
  EXPECT_EQ(screen_->enters, 1);
  EXPECT_EQ(services_.beeps, 0);
}

TEST_F(KanaBoardTest, AKeyThatCannotTypeBeeps) {
  screen_->board->Open(true);
  // ゛ on な, けす in an empty box.
  screen_->box->setText(Q("な"));
  Press({kVoicedKeyName});
  screen_->box->clear();
  Press({kDeleteKeyName});
  EXPECT_EQ(services_.beeps, 2);
  // A box that takes no typing now takes none from the board either.
  screen_->box->setReadOnly(true);
  // A read-only box refuses Enter as well as あ: both beep and the callback is not run. With the
  // disabled box's あ that makes three more beeps, five in all.
  Press({"あ", kEnterKeyName});
  screen_->box->setReadOnly(false);
  screen_->box->setEnabled(false);
  Press({"あ"});
  EXPECT_EQ(screen_->box->text(), QString());
  EXPECT_EQ(screen_->enters, 0);
  EXPECT_EQ(services_.beeps, 5);
}

TEST_F(KanaBoardTest, TabReachesEveryKeyInTheChartsOrderAndEachIsNamed) {
  screen_->board->Open(true);
  std::vector<QString> names;
  screen_->board->OpenButton()->setFocus();
  QWidget* w = screen_->board->OpenButton()->nextInFocusChain();
  // The focus chain is a ring, so the walk that starts after the open button ends when it comes
  // back to it. Widgets on the way that are not the board's own keys are passed over.
  for (; w != screen_->board->OpenButton(); w = w->nextInFocusChain()) {
    auto* key = qobject_cast<QPushButton*>(w);
    if (!key || key->parentWidget() != screen_->board) continue;
    EXPECT_TRUE(key->focusPolicy() & Qt::TabFocus);
    // Asks Qt's accessibility layer, not the widget's property, for the name, since that is what a
    // screen reader is given.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(key);
    ASSERT_TRUE(a);
    names.push_back(a->text(QAccessible::Name));
  }
  // Each kana here is a single QChar, so the string can be split into one expected name per key.
  // The keys for marks, deleting and Enter come after ん.
  const QString chart =
      Q("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも"
        "やゆよらりるれろわをん");
  ASSERT_EQ(chart.size(), 46);
  std::vector<QString> expected;
  for (QChar c : chart) expected.push_back(QString(c));
  for (const char* name : {kVoicedKeyName, kSemiVoicedKeyName, kSmallKeyName,
                           kLongKeyName, kDeleteKeyName, kEnterKeyName}) {
    expected.push_back(Q(name));
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(screen_->board->OpenButton()->accessibleName(),
            Q(kBoardButtonName));
}

TEST_F(KanaBoardTest, KeysAreSaidWhenTheVoiceIsOn) {
  screen_->board->Open(true);
  app_.settings.Koe = true;
  // What is said is the key's name, not its effect on the box: ゛ can do nothing to ね and is spoken
  // all the same.
  Press({"ね", kVoicedKeyName, kEnterKeyName});
  EXPECT_EQ(services_.spoken,
            (std::vector<std::string>{"ね", kVoicedKeyName, kEnterKeyName}));
  app_.settings.Koe = false;
  Press({"こ"});
  EXPECT_EQ(services_.spoken.size(), 3u);
}

TEST_F(KanaBoardTest, OpensFromItsButtonAndStaysForTheVisit) {
  BoxScreen* s = screen_;
  EXPECT_FALSE(s->board->isVisible());
  // Measured while the board is closed, to show both that opening widens the screen and that
  // showing it anew brings the old width back.
  const int closed_width = s->width();
  QTest::mouseClick(s->board->OpenButton(), Qt::LeftButton);
  EXPECT_TRUE(s->board->isVisible());
  EXPECT_TRUE(s->board->OpenButton()->isChecked());
  EXPECT_GT(s->width(), closed_width);
  Press({"あ", "い"});
  EXPECT_TRUE(s->board->isVisible());

  // Shown again, the screen comes as it was built, unless the option asks.
  runtime_->Hide("frmBox");
  runtime_->Show("frmBox");
  EXPECT_FALSE(s->board->isVisible());
  EXPECT_EQ(s->width(), closed_width);
  // The option is changed while the screen is up and takes effect at the next Show, hence the Hide
  // and Show after it.
  app_.settings.KanaBoard = true;
  runtime_->Hide("frmBox");
  runtime_->Show("frmBox");
  EXPECT_TRUE(s->board->isVisible());
  // The option only decides how the screen opens; the button can still close the board.
  QTest::mouseClick(s->board->OpenButton(), Qt::LeftButton);
  EXPECT_FALSE(s->board->isVisible());
}

TEST_F(KanaBoardTest, KeysAreAFingertipWideAndGrowWithLargerText) {
  screen_->board->Open(true);
  for (auto* key : screen_->board->findChildren<QPushButton*>()) {
    EXPECT_GE(key->width(), 56) << key->accessibleName().toStdString();
    EXPECT_GE(key->height(), 56) << key->accessibleName().toStdString();
  }
  // Noted before the scale changes. The screen is passed to SetScreenScale, which has to resize
  // the keys already on it, without a new Show.
  const int normal = Key(Q("あ"))->height();
  SetScreenScale(TextScale(true), {screen_});
  EXPECT_GT(Key(Q("あ"))->height(), normal);
}

}  // namespace
}  // namespace wadorimina::shell
