// Larger text over the whole program: off, every screen keeps its built
// sizes; on, every screen is drawn larger and still fits a 1366x768 screen;
// the options screen switches it at once and keeps it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/form_names.h"
#include "shell/kit.h"
#include "shell/look.h"
#include "shell/screen_scale.h"
#include "shell/text_scale.h"
#include "shiritori/shiri_screen.h"
#include "store/store.h"
#include "support/screen_harness.h"
#include "support/temp_data_file.h"
#include "support/whole_program.h"

namespace wadorimina::app {
namespace {

using testing::WholeProgram;

const char* const kForms[] = {
    shell::kMenuForm,      shell::kOptionForm,       shell::kShiriForm,
    shell::kShiriRuleForm, shell::kShiriRuleFixForm, shell::kSameWordForm,
    shell::kHaikuForm,     shell::kHaikuRuleForm,    shell::kTorokuForm,
    shell::kLearnedForm,   shell::kHaikuNoteForm,    shell::kStartForm};

// The controls a person reads or presses, as they stand on their screen.
std::vector<QWidget*> ShownControls(QWidget* screen) {
  std::vector<QWidget*> controls;
  for (QWidget* w : screen->findChildren<QWidget*>()) {
    const bool control =
        qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
        qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w);
    if (!control || !w->isVisibleTo(screen) || w->size().isEmpty()) continue;
    // A combo box's own line edit lies inside it by design.
    if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
    controls.push_back(w);
  }
  return controls;
}

class LargerTextTest : public ::testing::Test {
 protected:
  // The shipped data file, started before, with larger text on or off.
  std::unique_ptr<WholeProgram> Start(bool large, bool board = false,
                                      bool cards = false) {
    return testing::StartOnShippedData(
        dir_.path(), {{"大きい文字", large ? "True" : "False"},
                      {"ひらがなボード", board ? "True" : "False"},
                      {"えでこたえる", cards ? "True" : "False"}});
  }
  std::map<std::string, QSize> Sizes(WholeProgram& program) {
    std::map<std::string, QSize> sizes;
    for (const char* form : kForms) {
      QWidget* screen = program.screens->Load(form);
      EXPECT_TRUE(screen) << form;
      if (screen) sizes[form] = screen->size();
    }
    return sizes;
  }
  ~LargerTextTest() override { shell::SetScreenScale(1.0, {}); }

  testing::TempDir dir_;
};

TEST_F(LargerTextTest, OffEveryScreenKeepsItsSizesAndOnEveryOneGrowsAndFits) {
  std::map<std::string, QSize> normal;
  {
    auto program = Start(false);
    EXPECT_DOUBLE_EQ(shell::ScreenScale(), 1.0);
    normal = Sizes(*program);
    auto* label = testing::Child<QLabel>(
        program->screens->Find(shell::kTorokuForm), "lblYomi");
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), shell::kLabelPoints);
  }
  auto program = Start(true);
  EXPECT_DOUBLE_EQ(shell::ScreenScale(), shell::kLargerText);
  const auto large = Sizes(*program);
  for (const char* form : kForms) {
    SCOPED_TRACE(form);
    const QSize n = normal.at(form);
    const QSize l = large.at(form);
    EXPECT_GT(l.width() * l.height(), n.width() * n.height());
    EXPECT_LE(l.width() + shell::kWindowFrameWidth,
              shell::kSmallestScreenWidth);
    EXPECT_LE(l.height() + shell::kWindowFrameHeight,
              shell::kSmallestScreenHeight);
  }
  auto* label = testing::Child<QLabel>(
      program->screens->Find(shell::kTorokuForm), "lblYomi");
  EXPECT_GT(label->font().pointSizeF(), shell::kLabelPoints);
}

TEST_F(LargerTextTest, ScreensOpenWithTheirHiraganaBoardAndStillFit) {
  int normal_key = 0;
  for (bool large : {false, true}) {
    SCOPED_TRACE(large ? "large" : "normal");
    auto program = Start(large, /*board=*/true);
    for (const char* form : {shell::kShiriForm, shell::kTorokuForm}) {
      SCOPED_TRACE(form);
      program->screens->Show(form);
      QWidget* screen = program->screens->Find(form);
      QWidget* board = testing::Child<QWidget>(screen, "fraKanaBoard");
      ASSERT_TRUE(board);
      EXPECT_TRUE(board->isVisible());
      EXPECT_LE(screen->width() + shell::kWindowFrameWidth,
                shell::kSmallestScreenWidth);
      EXPECT_LE(screen->height() + shell::kWindowFrameHeight,
                shell::kSmallestScreenHeight);
      const int key = testing::Child<QWidget>(board, "cmdKana(0)")->height();
      EXPECT_GE(key, 56);
      if (!large) normal_key = key;
      if (large) {
        EXPECT_GT(key, normal_key);
      }
      program->screens->Hide(form);
    }
  }
}

// The cards were wider than the sheets above them and, beside the board
// at the larger text, pushed the window past the screen's right edge.
TEST_F(LargerTextTest, ThePictureCardsFitBesideTheBoardAtEitherSize) {
  for (bool large : {false, true}) {
    SCOPED_TRACE(large ? "large" : "normal");
    auto program = Start(large, /*board=*/true, /*cards=*/true);
    program->screens->Show(shell::kShiriForm);
    QWidget* shiri = program->screens->Find(shell::kShiriForm);
    testing::Click(shiri, "cmdStart");
    QWidget* cards = testing::Child<QWidget>(shiri, "fraCards");
    ASSERT_TRUE(cards->isVisible());
    EXPECT_LE(cards->width(),
              testing::Child<QWidget>(shiri, "fraMyTalk")->width());
    EXPECT_LE(shiri->width() + shell::kWindowFrameWidth,
              shell::kSmallestScreenWidth);
    EXPECT_LE(shiri->height() + shell::kWindowFrameHeight,
              shell::kSmallestScreenHeight);
    EXPECT_GE(testing::Child<QWidget>(cards, "cmdCard0")->height(), 96);
  }
}

// Drawn larger, the same-reading list was pushed back over the right of
// the registration screen and hid its reading column behind it.
TEST_F(LargerTextTest, TheSameReadingListFitsBesideTheRegistrationScreen) {
  for (bool large : {false, true}) {
    SCOPED_TRACE(large ? "large" : "normal");
    auto program = Start(large);
    QWidget* toroku = program->screens->Load(shell::kTorokuForm);
    QWidget* list = program->screens->Load(shell::kSameWordForm);
    EXPECT_LE(list->width() + shell::kWindowFrameWidth,
              (shell::kSmallestScreenWidth - toroku->width()) / 2);
  }
}

// The help's lines for a child wrapped in the middle of a word.
TEST_F(LargerTextTest, TheHelpsLinesForAChildFitWithoutWrapping) {
  for (bool large : {false, true}) {
    SCOPED_TRACE(large ? "large" : "normal");
    auto program = Start(large);
    QWidget* help = program->screens->Load(shell::kHelpForm);
    for (const char* name : {"lblShiritori", "lblHaiku"}) {
      auto* label = testing::Child<QLabel>(help, name);
      for (const QString& line : label->text().split(QLatin1Char('\n'))) {
        EXPECT_LE(label->fontMetrics().horizontalAdvance(line),
                  label->contentsRect().width())
            << shell::S(line);
      }
    }
  }
}

TEST_F(LargerTextTest, TheOptionsScreenSwitchesItAtOnceAndKeepsIt) {
  auto program = Start(false);
  program->screens->Show(shell::kOptionForm);
  QWidget* options = program->screens->Find(shell::kOptionForm);
  QWidget* menu = program->screens->Find(shell::kMenuForm);
  const QSize menu_before = menu->size();
  auto* check = testing::Child<QCheckBox>(options, "chkLargeText");
  EXPECT_FALSE(check->isChecked());
  EXPECT_EQ(testing::Child<QLabel>(options, "lblLargeText")->buddy(), check);
  check->setChecked(true);
  testing::Click(options, "cmdOK");
  EXPECT_TRUE(program->app.settings.LargeText);
  EXPECT_EQ(**program->app.db().FindSetting("大きい文字"), "True");
  EXPECT_DOUBLE_EQ(shell::ScreenScale(), shell::kLargerText);
  const int large_height = menu->size().height();
  EXPECT_GT(large_height, menu_before.height());
  EXPECT_TRUE(program->Visible(shell::kMenuForm));

  // とじる after changing the box changes nothing.
  program->screens->Show(shell::kOptionForm);
  EXPECT_TRUE(check->isChecked());
  check->setChecked(false);
  testing::Click(options, "cmdEnd");
  EXPECT_DOUBLE_EQ(shell::ScreenScale(), shell::kLargerText);
  program->screens->Show(shell::kOptionForm);
  EXPECT_TRUE(check->isChecked());
  check->setChecked(false);
  testing::Click(options, "cmdOK");
  EXPECT_DOUBLE_EQ(shell::ScreenScale(), 1.0);
  EXPECT_LT(menu->size().height(), large_height);
  EXPECT_DOUBLE_EQ(
      testing::Child<QLabel>(menu, "lblTitle")->font().pointSizeF(),
      shell::kTitlePoints);
}

// The lines of a talk label as it draws them, and the widest.
std::pair<std::vector<std::string>, int> DrawnLines(QLabel* label) {
  QTextDocument doc;
  doc.setDefaultFont(label->font());
  doc.setDocumentMargin(0);
  if (label->textFormat() == Qt::RichText) {
    doc.setHtml(label->text());
  } else {
    doc.setPlainText(label->text());
  }
  std::vector<std::string> lines;
  for (const QString& line :
       doc.toPlainText().split(QRegularExpression("[\n\u2028]"))) {
    lines.push_back(shell::S(line));
  }
  return {lines, static_cast<int>(std::ceil(doc.idealWidth()))};
}

// A hint of three long words ran past the bubble's edge and was cut, its
// pictures no taller than its letters.
TEST_F(LargerTextTest, ALongHintIsShownWholeInTheBubbleWithItsPicturesLarge) {
  const std::string hint =
      "ヒントだよ：🪐プラネタリウム（ぷらねたりうむ）、🤴プリンス（ぷ"
      "り"
      "ん"
      "す"
      "）、"
      "🏯おしろのてんしゅかく（お城の天守閣）";
  for (const bool large : {false, true}) {
    SCOPED_TRACE(large ? "large" : "normal");
    auto program = Start(large);
    program->app.settings.Saki = true;  // the computer's word, its picture
    program->screens->Show(shell::kShiriForm);
    auto* shiri = qobject_cast<shiritori::ShiriScreen*>(
        program->screens->Find(shell::kShiriForm));
    ASSERT_TRUE(shiri);
    QLabel* picture = testing::Child<QLabel>(shiri, "picMyWord");
    program->app.random.Seed(7);
    testing::Click(shiri, "cmdStart");
    // やめる, いいえ: a new game, a new first word.
    for (int i = 0; i < 200 && !picture->isVisible(); ++i) {
      program->services.answers = {shell::kIdNo};
      testing::Click(shiri, "cmdEnd");
    }
    ASSERT_TRUE(picture->isVisible());
    shiri->game().ShowTalk(hint);
    QApplication::processEvents();  // the window takes its new height
    QLabel* shown = nullptr;
    for (int i = 0; i < shiritori::kTalkRows; ++i) {
      QLabel* row =
          testing::Child<QLabel>(shiri, QStringLiteral("lblMyTalk%1").arg(i));
      std::string whole;
      for (const std::string& line : DrawnLines(row).first) whole += line;
      if (whole == hint) shown = row;
      // Every line, this one and those above, whole inside its label.
      EXPECT_LE(DrawnLines(row).second, row->contentsRect().width())
          << shell::S(row->text());
    }
    ASSERT_TRUE(shown);
    EXPECT_GT(DrawnLines(shown).first.size(), 1u);
    EXPECT_GE(
        shown->sizeHint().height(),
        shown->fontMetrics().height() * (DrawnLines(shown).first.size() + 1));
    EXPECT_LE(shiri->width() + shell::kWindowFrameWidth,
              shell::kSmallestScreenWidth);
    EXPECT_LE(shiri->height() + shell::kWindowFrameHeight,
              shell::kSmallestScreenHeight);
  }
}

}  // namespace

// Two settings once landed on the same row of the options screen, one
// caption drawn over the other: every screen's controls keep apart.
TEST_F(LargerTextTest, NoControlIsDrawnOverAnotherAtEitherSize) {
  for (const bool large : {false, true}) {
    SCOPED_TRACE(large ? "large" : "normal");
    auto program = Start(large);
    std::vector<const char*> forms(std::begin(kForms), std::end(kForms));
    forms.insert(forms.end(), {shell::kHelpForm, shell::kRecordForm});
    for (const char* form : forms) {
      SCOPED_TRACE(form);
      QWidget* screen = program->screens->Load(form);
      ASSERT_TRUE(screen);
      screen->show();
      if (screen->layout()) screen->layout()->activate();
      const std::vector<QWidget*> controls = ShownControls(screen);
      for (std::size_t i = 0; i < controls.size(); ++i) {
        const QRect a(controls[i]->mapTo(screen, QPoint(0, 0)),
                      controls[i]->size());
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
          if (controls[i]->isAncestorOf(controls[j]) ||
              controls[j]->isAncestorOf(controls[i])) {
            continue;
          }
          const QRect b(controls[j]->mapTo(screen, QPoint(0, 0)),
                        controls[j]->size());
          EXPECT_FALSE(a.intersects(b))
              << controls[i]->objectName().toStdString() << " and "
              << controls[j]->objectName().toStdString();
        }
      }
      screen->hide();
    }
  }
}

}  // namespace wadorimina::app
