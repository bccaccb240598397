/*
 * Shows the haiku sheet and turns its buttons into steps of the composer, which writes its rows
 * and title back through the private HaikuView overrides. Composing goes through
 * ComposeWithBusyPointer, where the kept poem decides whether カード is enabled and is then appended
 * to the notebook. A visit is tracked by prepared_: OnActivate greets only while it is false, and
 * closing the window, a Yes to やめる or a change of the rules clears it.
 */
#include "haiku/haiku_screen.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "haiku/card_picture.h"
#include "shell/file_places.h"
#include "shell/grownup_lock.h"
#include "shell/kit.h"
#include "shell/pictures.h"
#include "shell/store_failures.h"
#include "store/game_record.h"
#include "store/word_records.h"

namespace wadorimina::haiku {

using shell::Indexed;
using shell::NewButton;
using shell::NewLabel;
using shell::Q;

const char* const kEndQuestion =
    "え、もう終わり(;_;)\r本当に終わるなら「はい」\r"
    "「いいえ」で、またはじめるよ(^^)";
namespace {

// Width of the columns in half-width cells: the longest message on the
// left, a long reading with its indent on the right.
constexpr int kWordCells = 44;
// A full-width character takes two cells, so 30 cells hold 15 of them and the 44 on the left hold
// 22.
constexpr int kTalkCells = 30;
constexpr double kColumnPoints = 11.0;

// The hint and the fixed pitch steer Qt to another monospaced face when the named family is not
// installed; indents made of blanks line up only in such a face.
QFont ColumnFont() {
  QFont font(QString::fromUtf8(kColumnFontFamily));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSizeF(kColumnPoints);
  return font;
}

}  // namespace

// The composer receives this object as its view while the label pointers are still null, so it
// must not show anything until the constructor's body has created them.
HaikuScreen::HaikuScreen(shell::AppContext& app)
    : Screen(app, kHaikuForm, Q("ワドリミナ　（はいく）")),
      composer_(app, *this) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(shell::kScreenMargins);
  layout->setSpacing(10);

  lblTitle = shell::NewTitle(this, Q("俳句（川柳）"));
  layout->addWidget(lblTitle);

  // The poem sits on a sheet of paper.
  QFrame* sheet = shell::NewSheet(this, "fraSheet");
  auto* rows = new QGridLayout(sheet);
  rows->setContentsMargins(shell::kSheetMargins);
  rows->setHorizontalSpacing(18);
  rows->setVerticalSpacing(2);
  const QFont font = ColumnFont();
  const QFontMetrics metrics(font);
  // One blank is one half-width cell. If it is 7 pixels wide, the columns become 308 and 210
  // pixels.
  const int cell = metrics.horizontalAdvance(QLatin1Char(' '));
  for (int i = 0; i < kRowCount; ++i) {
    lblMyWord[i] = NewLabel(sheet, Indexed("lblMyWord", i), {});
    lblMyTalk[i] = NewLabel(sheet, Indexed("lblMyTalk", i), {});
    for (QLabel* label : {lblMyWord[i], lblMyTalk[i]}) {
      label->setFont(font);
      // A fixed height keeps empty rows as tall as filled ones, so the sheet does not shift as
      // lines appear.
      label->setFixedHeight(metrics.height() + 6);
    }
    lblMyWord[i]->setFixedWidth(cell * kWordCells);
    lblMyTalk[i]->setFixedWidth(cell * kTalkCells);
    shell::SetInk(lblMyTalk[i], shell::kQuietInk);
    rows->addWidget(lblMyWord[i], i, 0);
    rows->addWidget(lblMyTalk[i], i, 1);
    // The pictures of a segment's words, filling the height of its row.
    lblMyPicture[i] = shell::NewPictureLabel(sheet, Indexed("lblMyPicture", i),
                                             metrics.height() + 4);
    // Wide enough for three square pictures side by side: with a font height of 18 the label is 72
    // by 24 pixels.
    lblMyPicture[i]->setFixedSize(3 * (metrics.height() + 6),
                                  metrics.height() + 6);
    lblMyPicture[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rows->addWidget(lblMyPicture[i], i, 2);
  }
  layout->addWidget(sheet);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(shell::kButtonGap);
  cmdRule = NewButton(this, "cmdRule", Q("ルール"), shell::kButtonWidth);
  cmdStart = NewButton(this, "cmdStart", Q("はいく"), shell::kButtonWidth);
  cmdNote = NewButton(this, "cmdNote", Q("ノート"), shell::kButtonWidth);
  cmdCard = NewButton(this, "cmdCard", Q("カード"), shell::kButtonWidth);
  cmdEnd = NewButton(this, "cmdEnd", Q("やめる"), shell::kButtonWidth);
  cmdCard->setEnabled(false);  // until a poem is composed
  buttons->addWidget(cmdRule);
  buttons->addStretch(1);
  buttons->addWidget(cmdStart);
  buttons->addWidget(cmdNote);
  buttons->addWidget(cmdCard);
  buttons->addStretch(1);
  buttons->addWidget(cmdEnd);
  layout->addLayout(buttons);

  // A child's first key press should compose, not open the rules.
  cmdStart->setFocus();
  connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
  connect(cmdRule, &QPushButton::clicked, this, [this] { cmdRule_Click(); });
  connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
  connect(cmdNote, &QPushButton::clicked, this, [this] { cmdNote_Click(); });
  connect(cmdCard, &QPushButton::clicked, this, [this] { cmdCard_Click(); });
  // Each call places its second button right after its first, so the chain is built from left to
  // right in this order.
  setTabOrder(cmdRule, cmdStart);
  setTabOrder(cmdStart, cmdNote);
  setTabOrder(cmdNote, cmdCard);
  setTabOrder(cmdCard, cmdEnd);
  SetLeaveButton(cmdEnd);

  shell::ApplyScreenLook(this);
  adjustSize();
}

void HaikuScreen::SetTitle(const std::string& title) {
  lblTitle->setText(Q(title));
}

// The row indexes the label arrays directly and must be from 0 to kRowCount - 1.
void HaikuScreen::SetRow(int row, const std::string& word,
                         const std::string& talk) {
  lblMyWord[row]->setText(Q(word));
  lblMyTalk[row]->setText(Q(talk));
}

void HaikuScreen::FocusStart() { cmdStart->setFocus(); }

// The words may carry the blanks that indent them in the column, so these are trimmed before the
// words go with the pictures.
void HaikuScreen::SetRowPictures(int row, const std::string& pictures,
                                 const std::string& words) {
  shell::SetPicture(lblMyPicture[row], pictures, store::TrimBlanks(words));
}

void HaikuScreen::OnLoad() { CentreOnScreen(); }

void HaikuScreen::OnActivate() {
  // Coming back from the notebook, for example, leaves the sheet as it was, with its poem still
  // shown.
  if (prepared_) return;
  prepared_ = true;
  // A new visit may report a failing notebook once more.
  told_notebook_failed_ = false;
  composer_.StartHaikuScreen();
  // Off until this visit has composed a poem of its own.
  cmdCard->setEnabled(false);
  // A fresh start: the child's first key composes.
  cmdStart->setFocus();
}

void HaikuScreen::OnUnload() {
  // Closed with its window's control it greets afresh next time, as after
  // the Yes of やめる.
  prepared_ = false;
  ReturnToMenu();
}

void HaikuScreen::cmdStart_Click() { ComposeWithBusyPointer(); }

void HaikuScreen::cmdRule_Click() {
  if (!shell::GrownupLetsInto(app_, shell::kHaikuRuleForm)) return;
  app_.screens->Show(shell::kHaikuRuleForm);
}

// Only Yes leaves, and it clears prepared_ so that the next visit greets again. Any other answer
// composes another haiku, as the question promises.
void HaikuScreen::cmdEnd_Click() {
  const int answer =
      app_.services->MsgBox(kEndQuestion, shell::kMbYesNo + shell::kMbQuestion);
  if (answer == shell::kIdYes) {
    prepared_ = false;
    ReturnToMenu();
    hide();
  } else {
    ComposeWithBusyPointer();
  }
}

// The busy pointer lasts until the function returns, so it covers the notebook's writing as well
// as the composing.
void HaikuScreen::ComposeWithBusyPointer() {
  shell::BusyPointer busy(*app_.services);
  const bool composed =
      shell::GuardStore(app_, "俳句の言葉を読めませんでした。",
                        [this] { composer_.ComposeHaiku(); });
  // A failed composition has no poem either, so カード goes off as well.
  const auto& poem = composer_.KeptPoem();
  cmdCard->setEnabled(poem.has_value());
  // Both are checked because they fail separately: the data file may be unreadable, or it may be
  // read well and still have no word that fits.
  if (!composed || !poem) return;
  // The poem is already shown and on the clipboard: a notebook that cannot
  // be written loses only its copy.
  if (!AppendToNotebook(NotebookPath(app_.data.DataFilePath), *poem) &&
      !told_notebook_failed_) {
    // The append stands first in the condition, so later poems are still tried after a failure;
    // the flag silences only the message.
    told_notebook_failed_ = true;
    composer_.ShowLine(kNotebookFailedLine);
  }
}

void HaikuScreen::cmdNote_Click() { app_.screens->Show(shell::kHaikuNoteForm); }

void HaikuScreen::cmdCard_Click() {
  const auto& poem = composer_.KeptPoem();
  // The poem is dereferenced below, so this holds even if the click arrives without one.
  if (!poem) return;
  shell::FileDialogRequest request;
  request.title = kCardDialogTitle;
  shell::FilePlaces& places = shell::FilePlaces::ForThisRun();
  request.initial_name = places.SuggestedPath(shell::UserFolder::kPictures,
                                              kCardFileName, store::Today());
  request.filters = {{"PNG画像 (*.png)", "*.png"}};
  request.confirm_overwrite = true;
  const std::optional<std::string> path =
      app_.services->SaveFileDialog(request);
  // No path means the dialog was cancelled: nothing is written and no folder is remembered.
  if (!path) return;
  places.Remember(shell::UserFolder::kPictures, *path);
  bool saved;
  {
    // The inner block ends the busy pointer before the message box opens and waits for an answer.
    shell::BusyPointer busy(*app_.services);
    saved = SaveCardPng(*poem, *path);
  }
  app_.services->MsgBox(
      (saved ? kCardSaved : kCardNotSaved) + std::string("\r") + *path,
      shell::kMbOk);
}

void HaikuScreen::ReturnToMenu() { ShowMenuAgain(); }

}  // namespace wadorimina::haiku
