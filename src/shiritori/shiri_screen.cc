#include "shiritori/shiri_screen.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/grownup_lock.h"
#include "shell/kana_board.h"
#include "shell/kana_display.h"
#include "shell/kit.h"
#include "shell/pictures.h"
#include "shell/screen_scale.h"
#include "shell/store_failures.h"

namespace wadorimina::shiritori {

using shell::NewButton;
using shell::NewLabel;
using shell::Q;
using shell::S;

namespace {

// The computer's word's picture stands large beside its bubble, the
// player's a little smaller beside the boxes, the cards larger than a key.
constexpr int kMyPicturePixels = 104;
constexpr int kYourPicturePixels = 64;
// The sheets of the left column share one width, so that the cards below
// them widen nothing; four cards fill it, inside the sheet's 2 px border
// and 10 px margins.
constexpr int kColumnWidth = 480;
constexpr int kCardGap = 8;
constexpr int kCardMargin = 10;
constexpr int kCardSize =
    (kColumnWidth - 2 * 2 - 2 * kCardMargin - 3 * kCardGap) / 4;
constexpr int kCardPicturePixels = kCardSize * 4 / 5;

// The player's boxes on their green corner.
QString BoxStyle() {
  using shell::Css;
  return QStringLiteral(
             "QLineEdit { background: %1; border: 1px solid %2;"
             " border-radius: 6px; padding: 3px 6px; }"
             "QLineEdit:focus { border: 2px solid %3; }"
             "QLineEdit:disabled { background: %4; color: %5; }")
      .arg(Css(shell::kPaper), Css(shell::kBoxEdge), Css(shell::kAccent),
           Css(shell::kBoxDisabled), Css(shell::kBoxDisabledInk));
}

}  // namespace

ShiriScreen::ShiriScreen(shell::AppContext& app)
    : Screen(app, kShiriForm, "ワドリミナ　（しりとり）"),
      game_(
          *this, [this]() -> store::Store& { return app_.db(); }, app.settings,
          app.random) {
  setFont(shell::LabelFont());

  lblTitle = shell::NewTitle(this, Q("しりとり"));

  // The computer's speech bubble.
  lblMyName = NewLabel(this, "lblMyName", Q("ぼくの名前"), true);
  QFrame* talk_frame = fraMyTalk =
      shell::NewSheet(this, "fraMyTalk", 14, shell::kPaper, shell::kBubbleEdge);
  // The computer's word's picture stands in the bubble, at its right, so
  // that the window keeps its width beside the kana board.
  auto* bubble_layout = new QHBoxLayout(talk_frame);
  bubble_layout->setContentsMargins(shell::kSheetMargins);
  bubble_layout->setSpacing(8);
  auto* talk_layout = new QVBoxLayout;
  talk_layout->setSpacing(4);
  bubble_layout->addLayout(talk_layout, 1);
  picMyWord = shell::NewPictureLabel(talk_frame, "picMyWord", kMyPicturePixels);
  bubble_layout->addWidget(picMyWord, 0, Qt::AlignCenter);
  // Shown only with a picture: the lines keep the whole bubble otherwise.
  picMyWord->hide();
  for (int i = 0; i < kTalkRows; ++i) {
    lblMyTalk[i] =
        NewLabel(talk_frame, QStringLiteral("lblMyTalk%1").arg(i), {});
    // A long line breaks onto a second one (DrawTalk) instead of widening
    // the window.
    lblMyTalk[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lblMyTalk[i]->setMinimumHeight(lblMyTalk[i]->fontMetrics().height() + 4);
    // The game gives its lines in the script asked for, words as stored.
    shell::KeepAsSet(lblMyTalk[i]);
    // Drawn again at another text size: its lines break elsewhere.
    lblMyTalk[i]->installEventFilter(this);
    talk_layout->addWidget(lblMyTalk[i]);
  }
  talk_frame->setFixedWidth(kColumnWidth);

  // The player's corner.
  lblYourName = NewLabel(this, "lblYourName", Q("きみの名前"), true);
  QFrame* your_frame = shell::NewSheet(this, "fraYour", 14, shell::kPlayerSheet,
                                       shell::kPlayerEdge);
  your_frame->setStyleSheet(your_frame->styleSheet() + BoxStyle());
  lblYourTalkCaption = NewLabel(your_frame, "lblYourTalkCaption", Q("読み"));
  txtYourTalk = shell::NewBox(your_frame, "txtYourTalk", lblYourTalkCaption);
  lblYourWordCaption =
      NewLabel(your_frame, "lblYourWordCaption", Q("言葉（漢字）"));
  txtYourWord = shell::NewBox(your_frame, "txtYourWord", lblYourWordCaption);
  cmdOK = NewButton(your_frame, "cmdOK", Q("OK"));
  // Beside the reading it helps with, in the corner's spare cell, so that no
  // other control moves.
  cmdHint = NewButton(your_frame, "cmdHint", Q("ヒント"));
  cmdHint->setToolTip(Q("つぎに言える言葉を教えてもらう"));
  // The board answers in one press of its Enter key: a child who types by
  // it has no word in kanji to add.
  board_ = new shell::KanaBoard(app_, txtYourTalk, [this] {
    if (game_.TakeReading() && cmdOK->isEnabled()) cmdOK->click();
  });
  auto* your_layout = new QGridLayout(your_frame);
  your_layout->setContentsMargins(shell::kSheetMargins);
  your_layout->setHorizontalSpacing(10);
  your_layout->addWidget(lblYourTalkCaption, 0, 0);
  your_layout->addWidget(txtYourTalk, 0, 1);
  your_layout->addWidget(cmdHint, 0, 2);
  your_layout->addWidget(board_->OpenButton(), 0, 3);
  your_layout->addWidget(lblYourWordCaption, 1, 0);
  your_layout->addWidget(txtYourWord, 1, 1);
  your_layout->addWidget(cmdOK, 1, 2);
  picYourWord =
      shell::NewPictureLabel(your_frame, "picYourWord", kYourPicturePixels);
  your_layout->addWidget(picYourWord, 0, 4, 2, 1, Qt::AlignCenter);
  your_layout->setColumnStretch(1, 1);
  your_frame->setFixedWidth(kColumnWidth);

  lblTimes = NewLabel(this, "lblTimes", Q("何回までの何回目"));
  lblTimes->setAlignment(Qt::AlignCenter);
  lblTimes->setMinimumWidth(170);
  cmdRule = NewButton(this, "cmdRule", Q("ルール"));
  cmdStart = NewButton(this, "cmdStart", Q("はじめ"));
  cmdEnd = NewButton(this, "cmdEnd", Q("やめる"));

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblTimes);
  bottom->addStretch(1);
  bottom->addWidget(cmdRule);
  bottom->addWidget(cmdStart);
  bottom->addWidget(cmdEnd);

  // The board stands to the right, level with the player's corner.
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(shell::kScreenMargins);
  columns->setSpacing(16);
  auto* layout = new QVBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  layout->addWidget(lblTitle);
  layout->addSpacing(4);

  // えでこたえる: four picture cards, shown during the player's turn.
  fraCards = shell::NewSheet(this, "fraCards", 14, shell::kPlayerSheet,
                             shell::kPlayerEdge);
  fraCards->setFixedWidth(kColumnWidth);
  auto* cards_layout = new QHBoxLayout(fraCards);
  cards_layout->setContentsMargins(kCardMargin, kCardMargin, kCardMargin,
                                   kCardMargin);
  cards_layout->setSpacing(kCardGap);
  for (int i = 0; i < kCards; ++i) {
    cmdCard[i] = NewButton(fraCards, QStringLiteral("cmdCard%1").arg(i), {});
    cmdCard[i]->setFixedSize(kCardSize, kCardSize);
    cmdCard[i]->setIconSize(QSize(kCardPicturePixels, kCardPicturePixels));
    cmdCard[i]->installEventFilter(this);
    cards_layout->addWidget(cmdCard[i]);
    connect(cmdCard[i], &QPushButton::clicked, this, [this, i] {
      shell::GuardStore(app_, shell::kDataFileFailed,
                        [this, i] { game_.AnswerCard(i); });
    });
  }
  cards_layout->addStretch(1);
  fraCards->hide();

  layout->addWidget(lblMyName);
  layout->addWidget(talk_frame);
  layout->addSpacing(8);
  layout->addWidget(lblYourName);
  layout->addWidget(your_frame);
  layout->addWidget(fraCards);
  layout->addSpacing(8);
  layout->addLayout(bottom);
  columns->addLayout(layout);
  columns->addWidget(board_, 0, Qt::AlignBottom);

  shell::ApplyScreenLook(this);

  setTabOrder(txtYourTalk, board_->OpenButton());
  setTabOrder(board_->OpenButton(), cmdHint);
  setTabOrder(cmdHint, txtYourWord);
  setTabOrder(txtYourWord, cmdOK);
  setTabOrder(cmdOK, cmdCard[0]);
  for (int i = 0; i + 1 < kCards; ++i) setTabOrder(cmdCard[i], cmdCard[i + 1]);
  setTabOrder(cmdCard[kCards - 1], cmdRule);
  board_->TabAfter(cmdEnd);

  txtYourTalk->installEventFilter(this);
  txtYourWord->installEventFilter(this);
  // A data file that fails halfway through a turn is told; the screen stays.
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    shell::GuardStore(app_, shell::kDataFileFailed,
                      [this] { game_.PlayerTurn(); });
  });
  connect(cmdStart, &QPushButton::clicked, this, [this] {
    shell::GuardStore(app_, shell::kDataFileFailed,
                      [this] { game_.StartGame(); });
  });
  connect(cmdHint, &QPushButton::clicked, this, [this] {
    shell::GuardStore(app_, shell::kDataFileFailed,
                      [this] { game_.ShowHint(); });
  });
  connect(cmdRule, &QPushButton::clicked, this, [this] { cmdRule_Click(); });
  connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
  SetLeaveButton(cmdEnd);
}

void ShiriScreen::ShowShiriHeadings() { game_.ShowShiriHeadings(); }

void ShiriScreen::OnLoad() { CentreOnScreen(); }

void ShiriScreen::OnActivate() {
  if (prepared_) return;
  prepared_ = true;
  game_.Prepare();
}

void ShiriScreen::OnUnload() {
  // Closed with its own close control: prepared afresh when next opened.
  prepared_ = false;
  ReturnToMenu();
}

bool ShiriScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    for (int i = 0; i < kTalkRows; ++i) {
      if (watched == lblMyTalk[i]) DrawTalk(i);
    }
  }
  // A card says its word when it is reached, for a child who cannot read
  // it yet.
  if (event->type() == QEvent::FocusIn && app_.settings.Koe) {
    for (std::size_t i = 0; i < cmdCard.size(); ++i) {
      if (watched == cmdCard[i] && i < game_.Cards().size()) {
        app_.services->Speak(game_.Cards()[i].reading);
      }
    }
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == txtYourTalk) {
        game_.TakeReading();
        return true;
      }
      if (watched == txtYourWord) {
        game_.EnterInWord();
        return true;
      }
    }
  }
  return Screen::eventFilter(watched, event);
}

void ShiriScreen::ReturnToMenu() { ShowMenuAgain({shell::kSameWordForm}); }

void ShiriScreen::HideSameWord() {
  if (app_.screens && app_.screens->IsVisible(shell::kSameWordForm)) {
    app_.screens->Hide(shell::kSameWordForm);
  }
}

void ShiriScreen::cmdRule_Click() {
  // Asked before anything else, so that a child who cannot answer it keeps
  // the game in play.
  if (!shell::GrownupLetsInto(app_, shell::kShiriRuleForm)) return;
  if (game_.GameRunning()) {
    const int answer = app_.services->MsgBox(
        RuleQuestion(), shell::kMbYesNo + shell::kMbQuestion);
    if (answer != shell::kIdYes) return;
    prepared_ = false;
    hide();
    ReturnToMenu();
    if (app_.screens) app_.screens->Show(shell::kShiriRuleForm);
    return;
  }
  if (app_.screens) app_.screens->Show(shell::kShiriRuleForm);
  prepared_ = false;
}

void ShiriScreen::cmdEnd_Click() {
  const bool running = game_.GameRunning();
  const int answer = app_.services->MsgBox(
      LeaveQuestion(running),
      (running ? shell::kMbYesNoCancel : shell::kMbYesNo) + shell::kMbQuestion);
  if (answer == shell::kIdYes) {
    prepared_ = false;
    hide();
    ReturnToMenu();
  } else if (answer == shell::kIdNo) {
    shell::GuardStore(app_, shell::kDataFileFailed,
                      [this] { game_.StartGame(); });
  } else {
    return;
  }
  HideSameWord();
}

QLineEdit* ShiriScreen::BoxOf(Box box) const {
  return box == Box::kYourTalk ? txtYourTalk : txtYourWord;
}

void ShiriScreen::SetTitle(const std::string& text) {
  lblTitle->setText(Q(text));
}
void ShiriScreen::SetMyName(const std::string& text) {
  lblMyName->setText(Q(text));
}
void ShiriScreen::SetYourName(const std::string& text) {
  lblYourName->setText(Q(text));
}
void ShiriScreen::SetTimes(const std::string& text) {
  lblTimes->setText(Q(text));
}
void ShiriScreen::SetTalk(int row, const std::string& text) {
  talk_[row] = text;
  DrawTalk(row);
}

void ShiriScreen::DrawTalk(int row) {
  QLabel* label = lblMyTalk[row];
  // The room the bubble leaves beside its picture, as it stands now.
  fraMyTalk->layout()->activate();
  const int room = std::max(1, label->contentsRect().width() - 2);
  const QString line = Q(talk_[row]);
  // A hint's pictures stand out from its words, large enough to know at a
  // look, yet only a little taller than a line.
  const int picture_px = label->fontMetrics().height() * 3 / 2;
  const shell::PictureLine shown =
      shell::BreakWithPictures(line, label->font(), room, picture_px);
  label->setTextFormat(shown.format);
  label->setText(shown.text);
  // A screen reader says the line whole, not its markup or its breaks.
  label->setAccessibleName(line);
}
std::string ShiriScreen::BoxText(Box box) const {
  return BoxOf(box)->text().toStdString();
}
void ShiriScreen::SetBoxText(Box box, const std::string& text) {
  BoxOf(box)->setText(Q(text));
}
void ShiriScreen::SetBoxEnabled(Box box, bool enabled) {
  BoxOf(box)->setEnabled(enabled);
}
void ShiriScreen::SetBoxReadOnly(Box box, bool read_only) {
  BoxOf(box)->setReadOnly(read_only);
}
void ShiriScreen::SelectAll(Box box) { BoxOf(box)->selectAll(); }
// A hint is offered exactly while the player may answer.
void ShiriScreen::SetOkEnabled(bool enabled) {
  cmdOK->setEnabled(enabled);
  cmdHint->setEnabled(enabled);
}
void ShiriScreen::SetStartEnabled(bool enabled) {
  cmdStart->setEnabled(enabled);
}

void ShiriScreen::SetFocus(Focus focus) {
  switch (focus) {
    case Focus::kYourTalk:
      txtYourTalk->setFocus();
      break;
    case Focus::kYourWord:
      txtYourWord->setFocus();
      break;
    case Focus::kOk:
      cmdOK->setFocus();
      break;
    case Focus::kStart:
      cmdStart->setFocus();
      break;
  }
}

void ShiriScreen::SetBusy(bool busy) { app_.services->SetBusy(busy); }
void ShiriScreen::Beep() { app_.services->Beep(); }
void ShiriScreen::Tell(const std::string& text) {
  app_.services->MsgBox(text, shell::kMbOk);
}
void ShiriScreen::Speak(const std::string& text) { app_.services->Speak(text); }

bool ShiriScreen::DrawsPictures() const { return shell::PicturesAvailable(); }

void ShiriScreen::ShowPictures(const std::string& mine,
                               const std::string& yours) {
  shell::SetPicture(picMyWord, mine, game_.MyWord());
  const bool shown = !mine.empty() && shell::PicturesAvailable();
  if (shown != picMyWord->isVisibleTo(this)) {
    picMyWord->setVisible(shown);
    // The picture takes or gives back room beside the lines.
    for (int i = 0; i < kTalkRows; ++i) DrawTalk(i);
  }
  shell::SetPicture(picYourWord, yours, BoxText(Box::kYourWord));
}

void ShiriScreen::ShowCards(const std::vector<Card>& cards) {
  for (std::size_t i = 0; i < cmdCard.size(); ++i) {
    QPushButton* card = cmdCard[i];
    if (i >= cards.size()) {
      card->hide();
      continue;
    }
    const Card& c = cards[i];
    const QPixmap picture = shell::PicturePixmap(c.picture, kCardPicturePixels);
    card->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    // The picture is the answer; a word without one stands as text.
    card->setText(picture.isNull() ? Q(c.word + "\n" + c.reading) : QString());
    card->setAccessibleName(
        Q(c.word == c.reading ? c.reading : c.reading + "（" + c.word + "）"));
    card->setToolTip(Q(c.word));
    card->show();
  }
  const bool shown = !cards.empty();
  const bool changed = fraCards->isVisibleTo(this) != shown;
  fraCards->setVisible(shown);
  if (shown) cmdCard[0]->setFocus();
  if (!changed || !isVisible()) return;
  // The cards make the window taller: drawn again to fit the smallest
  // screen, growing downwards from where it stood, so that the talk and the
  // boxes stay under the child's eyes, and moved up only as far as the
  // screen's bottom needs.
  const QPoint top_left = frameGeometry().topLeft();
  shell::RefitWindow(this);
  QRect frame = frameGeometry();
  frame.moveTopLeft(top_left);
  if (QScreen* on = screen()) {
    const QRect room = on->availableGeometry();
    if (frame.bottom() > room.bottom()) {
      frame.moveBottom(room.bottom());
    }
    if (frame.top() < room.top()) frame.moveTop(room.top());
  }
  move(frame.topLeft());
}

}  // namespace wadorimina::shiritori
