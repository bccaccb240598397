/*
 * Lists the learned words in a table and lets the user open one for editing or delete several.
 * Each activation and each confirmed deletion runs Refill, which reads the store into rows_ and
 * rebuilds the table from it. Table row i stands for rows_[i], and Chosen uses that to turn the
 * selection into words. The selection decides which buttons are enabled, and the click handlers
 * check it again themselves.
 */
#include "registration/learned_screen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "registration/learned_words.h"
#include "registration/toroku_screen.h"
#include "shell/kit.h"
#include "shell/pictures.h"
#include "shell/store_failures.h"

namespace wadorimina::registration {

using shell::NewButton;
using shell::NewLabel;
using shell::Q;

namespace {

constexpr int kColumnWidths[] = {170, 170, 64};
constexpr int kPictureSize = 22;

}  // namespace

LearnedScreen::LearnedScreen(shell::AppContext& app)
    : Screen(app, kLearnedForm, Q("ワドリミナ　（おぼえた言葉）")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(shell::kScreenMargins);
  layout->setSpacing(8);

  lblTitle = shell::NewTitle(this, Q("おぼえた言葉"));
  layout->addWidget(lblTitle);
  lblGuide = NewLabel(this, "lblGuide",
                      Q("しりとりでおぼえて、まだ品詞のない言葉です。\n"
                        "新しいものから順にならんでいます。"));
  layout->addWidget(lblGuide);

  lblList =
      NewLabel(this, "lblList", Q("おぼえた言葉（読み・言葉・発音数）"), true);
  grdOboeta = new QTableWidget(0, 3, this);
  grdOboeta->setObjectName("grdOboeta");
  shell::NameBy(lblList, grdOboeta);
  // A table's accessible interface looks for no buddy label: name it too.
  grdOboeta->setAccessibleName(lblList->text());
  grdOboeta->setFont(shell::LabelFont());
  grdOboeta->setHorizontalHeaderLabels(
      {Q("読み"), Q("言葉（漢字）"), Q("発音数")});
  grdOboeta->horizontalHeader()->setFont(shell::LabelFont());
  grdOboeta->verticalHeader()->hide();
  grdOboeta->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdOboeta->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdOboeta->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Tab leaves the table instead of walking its cells, so the tab order set below reaches the
  // buttons.
  grdOboeta->setTabKeyNavigation(false);
  grdOboeta->setIconSize(QSize(kPictureSize, kPictureSize));
  // The minimum width comes to 24 + 170 + 170 + 64 = 428. The horizontal scroll bar is off, so
  // columns cut off by a narrower table could not be scrolled to with it.
  int width = 24;
  for (int c = 0; c < 3; ++c) {
    grdOboeta->setColumnWidth(c, kColumnWidths[c]);
    width += kColumnWidths[c];
  }
  grdOboeta->horizontalHeader()->setStretchLastSection(true);
  grdOboeta->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grdOboeta->setMinimumWidth(width);
  grdOboeta->setFixedHeight(300);
  grdOboeta->setStyleSheet(
      QStringLiteral("QTableWidget { background: %1; border: 2px solid %2;"
                     " border-radius: 8px; gridline-color: %3; }")
          .arg(shell::Css(shell::kPaper), shell::Css(shell::kSheetEdge),
               shell::Css(shell::kGridLine)));
  // Return in the list opens the current word, as the button does.
  grdOboeta->installEventFilter(this);
  layout->addWidget(lblList);
  layout->addWidget(grdOboeta);
  lblNothing = NewLabel(this, "lblNothing", Q(kNothingLearned));
  shell::SetInk(lblNothing, shell::kQuietInk);
  layout->addWidget(lblNothing);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(shell::kButtonGap);
  cmdOpen = NewButton(this, "cmdOpen", Q("登録画面で開く"));
  cmdDEL = NewButton(this, "cmdDEL", Q("消す"), shell::kButtonWidth);
  cmdEnd = NewButton(this, "cmdEnd", Q("とじる"), shell::kButtonWidth);
  buttons->addWidget(cmdOpen);
  buttons->addWidget(cmdDEL);
  buttons->addStretch(1);
  buttons->addWidget(cmdEnd);
  layout->addLayout(buttons);

  setTabOrder(grdOboeta, cmdOpen);
  setTabOrder(cmdOpen, cmdDEL);
  setTabOrder(cmdDEL, cmdEnd);
  connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
  connect(cmdDEL, &QPushButton::clicked, this, [this] { cmdDEL_Click(); });
  connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
  connect(grdOboeta, &QTableWidget::itemSelectionChanged, this,
          [this] { ShowButtons(); });
  // A double click bypasses the button's enabled state; cmdOpen_Click itself returns unless
  // exactly one row is chosen.
  connect(grdOboeta, &QTableWidget::cellDoubleClicked, this,
          [this] { cmdOpen_Click(); });
  SetLeaveButton(cmdEnd);

  // The size is adjusted last, once the contents and the look that determine it are in place.
  shell::ApplyScreenLook(this);
  adjustSize();
}

void LearnedScreen::OnLoad() { CentreOnScreen(); }

// The registration screen may have given a word its part of speech since.
void LearnedScreen::OnActivate() { Refill(); }

void LearnedScreen::OnUnload() { ReturnToMenu(); }

// Return and the keypad's Enter are consumed even while cmdOpen is disabled, so with several rows
// selected they do nothing. Other events go on to the base class.
bool LearnedScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grdOboeta && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (cmdOpen->isEnabled()) cmdOpen_Click();
      return true;
    }
  }
  return Screen::eventFilter(watched, event);
}

void LearnedScreen::Refill() {
  // Read before the table changes, so that the cursor can come back to about the same place; it is
  // -1 when there is no current row.
  const int current = grdOboeta->currentRow();
  // Emptied first, so that a read that fails leaves an empty list rather than rows from the last
  // time.
  rows_.clear();
  shell::GuardStore(app_, "おぼえた言葉を読めませんでした。",
                    [&] { rows_ = app_.db().LearnedWords(); });
  // A selection is held by row number. Carried over to the new rows, it could mark a different
  // word for deletion.
  grdOboeta->clearSelection();
  grdOboeta->setRowCount(static_cast<int>(rows_.size()));
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    const store::WordRow& row = rows_[i];
    const QString cells[] = {Q(row.reading), Q(row.word),
                             QString::number(row.sounds)};
    for (int c = 0; c < 3; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      if (c == 2) item->setTextAlignment(Qt::AlignCenter);
      // The table owns the item from here on and deletes the one it replaces.
      grdOboeta->setItem(i, c, item);
    }
    // The word's picture beside its writing, where it has one.
    const QPixmap picture = shell::PicturePixmap(
        app_.db().FindPicture(row.reading, row.word).value_or(""),
        kPictureSize);
    // A word without a picture gives a null pixmap and keeps a plain cell. Column 1 was filled
    // just above, so item() finds it.
    if (!picture.isNull()) grdOboeta->item(i, 1)->setIcon(QIcon(picture));
  }
  lblNothing->setVisible(rows_.empty());
  if (!rows_.empty()) {
    // If the last of five rows was deleted, current is 4 and becomes 3; with no current row, -1
    // becomes 0. The clamp needs at least one row, hence the test for empty before it.
    const int row = std::clamp(current, 0, static_cast<int>(rows_.size()) - 1);
    grdOboeta->setCurrentCell(row, 0);
    grdOboeta->selectRow(row);
    grdOboeta->setFocus();
  } else {
    // With no rows the other two buttons end up disabled, so the focus goes to the one that still
    // works.
    cmdEnd->setFocus();
  }
  // Called directly as well, because a refill that leaves the selection empty need not signal a
  // change.
  ShowButtons();
}

void LearnedScreen::ShowButtons() {
  const std::size_t chosen = Chosen().size();
  cmdOpen->setEnabled(chosen == 1);
  cmdDEL->setEnabled(chosen > 0);
}

std::vector<store::WordRow> LearnedScreen::Chosen() const {
  // The set puts the rows in list order, whatever order they were clicked in.
  std::set<int> picked;
  for (const QModelIndex& index : grdOboeta->selectionModel()->selectedRows()) {
    picked.insert(index.row());
  }
  std::vector<store::WordRow> chosen;
  for (int row : picked) {
    // During a refill rows_ may already be shorter than the table, so a row number beyond its end
    // is skipped.
    if (row < static_cast<int>(rows_.size())) chosen.push_back(rows_[row]);
  }
  return chosen;
}

void LearnedScreen::cmdOpen_Click() {
  // These are copies, so the word to open stays valid even if rows_ is refilled while the screens
  // change.
  const std::vector<store::WordRow> chosen = Chosen();
  if (chosen.size() != 1) return;
  auto* toroku = app_.screens->Get<TorokuScreen>(kTorokuForm);
  // Tested before hiding, so that this list stays on screen when there is no registration screen
  // to go to.
  if (!toroku) return;
  hide();
  app_.screens->Show(kTorokuForm);
  toroku->OpenWord(chosen[0].reading, chosen[0].word);
}

void LearnedScreen::cmdDEL_Click() {
  // Taken once, before the question, so the words counted in it are exactly the ones deleted after
  // a yes.
  const std::vector<store::WordRow> chosen = Chosen();
  if (chosen.empty()) return;
  const int answer =
      app_.services->MsgBox(DeleteLearnedQuestion(chosen.size()),
                            shell::kMbYesNo + shell::kMbQuestion);
  if (answer != shell::kIdYes) return;
  if (auto failure = DeleteLearnedWords(app_.db(), chosen)) {
    shell::ReportStoreFailure(app_, "言葉を消せませんでした。", *failure);
  }
  // Also after a failure, so that the list shows what the store holds now.
  Refill();
}

void LearnedScreen::cmdEnd_Click() {
  ReturnToMenu();
  hide();
}

// Both ways out, the close button and unloading, come through here.
void LearnedScreen::ReturnToMenu() { ShowMenuAgain({}, kTorokuForm); }

}  // namespace wadorimina::registration
