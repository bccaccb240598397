/*
 * Builds the word-registration window and runs its entry, which has two states. While a word is
 * typed, the reading and word boxes are open and the rest of the entry is disabled; LookUpEntry
 * then settles the pair, locks the boxes and opens the lists, the picture chooser and OK, NG and
 * DEL. Those three buttons end the entry by storing, dropping or deleting it. SetEntryLocked is
 * the switch between the states, and the two boxes keep the pair that the store calls use as their
 * key. Whole word lists go through ImportWordList and cmdSave_Click, with a progress window that
 * can stop them.
 */
#include "registration/toroku_screen.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "reading/kana.h"
#include "reading/romaji.h"
#include "registration/picture_names.h"
#include "registration/same_word_screen.h"
#include "registration/sound_count.h"
#include "shell/file_places.h"
#include "shell/kana_board.h"
#include "shell/kit.h"
#include "shell/pictures.h"
#include "shell/store_failures.h"
#include "store/game_record.h"
#include "store/word_records.h"
#include "word_list/word_list.h"

namespace wadorimina::registration {

namespace {
constexpr int kWordPicturePixels = 48;
constexpr int kChoicePixels = 36;
// Caps the rows of one search, because FindPictures rebuilds the list and its icons on each change
// of the search text.
constexpr std::size_t kMostChoices = 40;
}  // namespace

using shell::NewButton;
using shell::NewLabel;
using shell::Q;
using shell::S;
using word_list::ExportResult;
using word_list::ImportResult;
using word_list::kDefaultFileName;
using word_list::ProgressFn;
using word_list::ProgressStep;

namespace {

QComboBox* NewEntryList(QWidget* parent, const char* name, QLabel* caption) {
  QComboBox* list = shell::NewList(parent, name, caption, true);
  list->setMinimumWidth(150);
  return list;
}

// A captionless file button; the label on its left names it.
QPushButton* NewFileButton(QWidget* parent, const char* name, QLabel* caption,
                           QStyle::StandardPixmap icon) {
  QPushButton* button = shell::NewPictureButton(
      parent, name, parent->style()->standardIcon(icon), caption);
  button->setFixedSize(44, 32);
  return button;
}

// Refills a list from the store's rows. Qt makes the first row current when an empty combo box
// receives its first items, so a caller that wants nothing chosen resets the index afterwards, as
// BindLists does.
void SetListRows(QComboBox* list, const std::vector<store::Text>& rows) {
  list->clear();
  for (const store::Text& row : rows) {
    list->addItem(Q(*store::NullToNone(row)));
  }
}

// Shows a stored value whether or not the list offers it. An unlisted value gives index -1, which
// selects no row and blanks the edit field, so the text has to be set after the index.
void ShowValue(QComboBox* list, const QString& value) {
  const int index = list->findText(value, Qt::MatchExactly);
  list->setCurrentIndex(index);
  list->setEditText(value);
}

}  // namespace

TorokuScreen::TorokuScreen(shell::AppContext& app)
    : Screen(app, kTorokuForm, Q("ワドリミナ　（言葉登録）")) {
  // The hiragana board stands to the right of everything else.
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(shell::kScreenMargins);
  columns->setSpacing(16);
  auto* layout = new QVBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  columns->addLayout(layout);
  layout->setSpacing(10);

  lblTitle = shell::NewTitle(this, Q("言葉の登録"));
  layout->addWidget(lblTitle);

  // --- one word at a time ---
  lblGuide = NewLabel(this, "lblGuide", Q("一語づつ処理"), true);
  layout->addWidget(lblGuide);
  QFrame* upper = shell::NewSheet(this, "fraOneWord");
  auto* grid = new QGridLayout(upper);
  grid->setContentsMargins(shell::kSheetMargins);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(8);

  lblYomi = NewLabel(upper, "lblYomi", Q("読み"));
  txtYomi = shell::NewBox(upper, "txtYomi", lblYomi);
  lblKotoba = NewLabel(upper, "lblKotoba(1)", Q("言葉（漢字）"));
  txtKotoba = shell::NewBox(upper, "txtKotoba", lblKotoba);
  lblOnsu = NewLabel(upper, "lblOnsu");
  shell::SetInk(lblOnsu, shell::kQuietInk);
  // Sized for the long message with a two-digit count, so the grid does not shift while the count
  // changes under the typist's hands.
  lblOnsu->setMinimumWidth(lblOnsu->fontMetrics().horizontalAdvance(
      Q("１２音：はいくには長すぎます")));
  grid->addWidget(lblYomi, 0, 0);
  // The board needs txtYomi to exist already, and its button goes into the reading row below. Its
  // callback runs the same step as Return in the boxes.
  board_ = new shell::KanaBoard(app_, txtYomi, [this] { LookUpEntry(); });
  auto* reading_row = new QHBoxLayout;
  reading_row->setSpacing(8);
  reading_row->addWidget(txtYomi, 1);
  reading_row->addWidget(board_->OpenButton());
  grid->addLayout(reading_row, 0, 1, 1, 2);
  grid->addWidget(lblOnsu, 0, 3, 1, 2);
  grid->addWidget(lblKotoba, 1, 0);
  grid->addWidget(txtKotoba, 1, 1, 1, 4);

  lblMojisuCaption = NewLabel(upper, "lblMojisuCaption", Q("文字数"));
  lblMojisu = NewLabel(upper, "lblMojisu", Q("何文字"));
  lblOtosuCaption = NewLabel(upper, "lblOtosuCaption", Q("発音数"));
  lblOtosu = NewLabel(upper, "lblOtosu", Q("何文字"));
  for (QLabel* count : {lblMojisu, lblOtosu}) {
    count->setMinimumWidth(64);
    shell::SetInk(count, shell::kQuietInk);
  }
  auto* counts = new QHBoxLayout;
  counts->setSpacing(12);
  counts->addWidget(lblMojisu);
  counts->addSpacing(24);
  counts->addWidget(lblOtosuCaption);
  counts->addWidget(lblOtosu);
  counts->addStretch(1);
  grid->addWidget(lblMojisuCaption, 2, 0);
  grid->addLayout(counts, 2, 1, 1, 4);

  lblHinshi = NewLabel(upper, "lblHinshi", Q("品詞"));
  cmbHin = NewEntryList(upper, "cmbHin", lblHinshi);
  lblShubetsu = NewLabel(upper, "lblShubetsu", {}, true);
  shell::SetInk(lblShubetsu, shell::kAccent);
  grid->addWidget(lblHinshi, 3, 0);
  grid->addWidget(cmbHin, 3, 1);
  grid->addWidget(lblShubetsu, 3, 2, 1, 3);

  lblKigo = NewLabel(upper, "lblKigo", Q("季語"));
  cmbKigo = NewEntryList(upper, "cmbKigo", lblKigo);
  cmdOK = NewButton(upper, "cmdOK", Q("OK"));
  cmdNG = NewButton(upper, "cmdNG", Q("NG"));
  cmdDEL = NewButton(upper, "cmdDEL", Q("DEL"));
  const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  for (QPushButton* button : {cmdOK, cmdNG, cmdDEL}) button->setFont(system);
  grid->addWidget(lblKigo, 4, 0);
  grid->addWidget(cmbKigo, 4, 1);
  grid->addWidget(cmdOK, 4, 2);
  grid->addWidget(cmdNG, 4, 3);
  grid->addWidget(cmdDEL, 4, 4);
  grid->setColumnStretch(1, 1);

  // Holds the focus while the boxes are being disabled.
  txtKakushi = new QLineEdit(upper);
  txtKakushi->setObjectName("txtKakushi");
  txtKakushi->setFrame(false);
  txtKakushi->setReadOnly(true);
  txtKakushi->setFixedSize(3, 3);
  txtKakushi->setStyleSheet(QStringLiteral("QLineEdit { background: %1;"
                                           " border: none; }")
                                .arg(shell::Css(shell::kPaper)));
  // Click focus keeps this box out of the Tab chain, while setFocus() from code still reaches it;
  // LookUpEntry and ReopenEntry depend on that.
  txtKakushi->setFocusPolicy(Qt::ClickFocus);
  grid->addWidget(txtKakushi, 5, 0);
  layout->addWidget(upper);

  // --- the word's picture, chosen from the emoji by their names ---
  QFrame* pictures = shell::NewSheet(this, "fraPicture");
  auto* chooser = new QGridLayout(pictures);
  chooser->setContentsMargins(shell::kSheetMargins);
  chooser->setHorizontalSpacing(12);
  chooser->setVerticalSpacing(8);
  lblPicture = NewLabel(pictures, "lblPicture", Q("絵"));
  picWord = shell::NewPictureLabel(pictures, "picWord", kWordPicturePixels);
  lblPictureFind = NewLabel(pictures, "lblPictureFind", Q("絵をさがす"));
  txtPictureFind = shell::NewBox(pictures, "txtPictureFind", lblPictureFind);
  txtPictureFind->setPlaceholderText(Q("いぬ、はな、くるま…"));
  lstPicture = new QListWidget(pictures);
  lstPicture->setObjectName("lstPicture");
  lstPicture->setAccessibleName(Q("見つかった絵"));
  lstPicture->setViewMode(QListView::IconMode);
  lstPicture->setFlow(QListView::LeftToRight);
  lstPicture->setWrapping(true);
  lstPicture->setMovement(QListView::Static);
  lstPicture->setIconSize(QSize(kChoicePixels, kChoicePixels));
  lstPicture->setGridSize(QSize(kChoicePixels + 14, kChoicePixels + 14));
  // Two rows of 36 + 14 = 50 pixel cells and 8 pixels to spare make 108; further matches scroll.
  lstPicture->setFixedHeight(2 * (kChoicePixels + 14) + 8);
  cmdPictureSet = NewButton(pictures, "cmdPictureSet", Q("この絵にする"));
  cmdPictureClear = NewButton(pictures, "cmdPictureClear", Q("絵をはずす"));
  chooser->addWidget(lblPicture, 0, 0);
  chooser->addWidget(picWord, 0, 1, 2, 1, Qt::AlignCenter);
  chooser->addWidget(lblPictureFind, 0, 2);
  chooser->addWidget(txtPictureFind, 0, 3);
  chooser->addWidget(cmdPictureSet, 0, 4);
  chooser->addWidget(cmdPictureClear, 1, 4, Qt::AlignTop);
  chooser->addWidget(lstPicture, 1, 2, 1, 2);
  chooser->setColumnStretch(3, 1);
  // Without the emoji font there is nothing to choose from.
  if (!shell::PicturesAvailable()) pictures->hide();
  // Added even when hidden: its widgets exist either way, so SetEntryLocked and ShowWordPicture
  // can address them without asking whether the emoji font is there.
  layout->addWidget(pictures);

  // --- the word-list files ---
  lblYourName =
      NewLabel(this, "lblYourName", Q("外部ファイルによる一括処理"), true);
  layout->addWidget(lblYourName);
  QFrame* lower = shell::NewSheet(this, "fraFiles");
  auto* files = new QGridLayout(lower);
  files->setContentsMargins(shell::kSheetMargins);
  files->setHorizontalSpacing(12);
  files->setVerticalSpacing(8);
  lblSave = NewLabel(lower, "lblSave", Q("保存"));
  lblRead = NewLabel(lower, "lblRead", Q("クリア読込"));
  lblClear = NewLabel(lower, "lblClear", Q("クリア"));
  lblAdd = NewLabel(lower, "lblAdd", Q("追加読込"));
  cmdSave =
      NewFileButton(lower, "cmdSave", lblSave, QStyle::SP_DialogSaveButton);
  cmdRead =
      NewFileButton(lower, "cmdRead", lblRead, QStyle::SP_DialogOpenButton);
  cmdClear = NewFileButton(lower, "cmdClear", lblClear, QStyle::SP_TrashIcon);
  cmdAdd = NewFileButton(lower, "cmdAdd", lblAdd, QStyle::SP_ArrowDown);
  for (QLabel* label : {lblSave, lblRead, lblClear, lblAdd}) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  files->addWidget(lblSave, 0, 0);
  files->addWidget(cmdSave, 0, 1);
  files->addWidget(lblRead, 0, 3);
  files->addWidget(cmdRead, 0, 4);
  files->addWidget(lblClear, 1, 0);
  files->addWidget(cmdClear, 1, 1);
  files->addWidget(lblAdd, 1, 3);
  files->addWidget(cmdAdd, 1, 4);
  // The outer columns and the middle one share the spare width equally, which keeps the two groups
  // of buttons centred when the window grows.
  files->setColumnStretch(0, 1);
  files->setColumnStretch(2, 1);
  files->setColumnMinimumWidth(2, 24);
  files->setColumnStretch(5, 1);
  layout->addWidget(lower);

  auto* bottom = new QHBoxLayout;
  cmdOboeta = NewButton(this, "cmdOboeta", Q("おぼえた言葉"));
  cmdEnd = NewButton(this, "cmdEnd", Q("とじる"), shell::kButtonWidth);
  bottom->addWidget(cmdOboeta);
  bottom->addStretch(1);
  bottom->addWidget(cmdEnd);
  layout->addLayout(bottom);
  columns->addWidget(board_, 0, Qt::AlignTop);

  // A chain of pairs: the second widget of one call is the first of the next. A widget put in
  // between needs both neighbouring calls changed, or the chain breaks there.
  setTabOrder(txtYomi, board_->OpenButton());
  setTabOrder(board_->OpenButton(), txtKotoba);
  setTabOrder(txtKotoba, cmbHin);
  setTabOrder(cmbHin, cmbKigo);
  setTabOrder(cmbKigo, cmdOK);
  setTabOrder(cmdOK, cmdNG);
  setTabOrder(cmdNG, cmdDEL);
  setTabOrder(cmdDEL, txtPictureFind);
  setTabOrder(txtPictureFind, lstPicture);
  setTabOrder(lstPicture, cmdPictureSet);
  setTabOrder(cmdPictureSet, cmdPictureClear);
  setTabOrder(cmdPictureClear, cmdSave);
  setTabOrder(cmdSave, cmdRead);
  setTabOrder(cmdRead, cmdClear);
  setTabOrder(cmdClear, cmdAdd);
  setTabOrder(cmdAdd, cmdOboeta);
  setTabOrder(cmdOboeta, cmdEnd);
  board_->TabAfter(cmdEnd);

  // Return does the same in both boxes; LookUpEntry works out from their contents what is still
  // needed.
  connect(txtYomi, &QLineEdit::returnPressed, this, [this] { LookUpEntry(); });
  connect(txtKotoba, &QLineEdit::returnPressed, this,
          [this] { LookUpEntry(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdNG, &QPushButton::clicked, this, [this] { cmdNG_Click(); });
  connect(cmdDEL, &QPushButton::clicked, this, [this] { cmdDEL_Click(); });
  connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdRead, &QPushButton::clicked, this, [this] { cmdRead_Click(); });
  connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
  connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
  connect(cmdOboeta, &QPushButton::clicked, this,
          [this] { cmdOboeta_Click(); });
  connect(txtPictureFind, &QLineEdit::textChanged, this,
          [this] { FindPictures(); });
  connect(cmdPictureSet, &QPushButton::clicked, this,
          [this] { cmdPictureSet_Click(); });
  // Activating an item, by double click or Enter depending on the platform, is the same as
  // choosing it and pressing cmdPictureSet.
  connect(lstPicture, &QListWidget::itemActivated, this,
          [this] { cmdPictureSet_Click(); });
  connect(cmdPictureClear, &QPushButton::clicked, this,
          [this] { cmdPictureClear_Click(); });
  // textChanged also fires for setText() and clear(), so the count follows the romaji conversion
  // in LookUpEntry and empties with ClearEntry.
  connect(txtYomi, &QLineEdit::textChanged, this, [this](const QString& text) {
    lblOnsu->setText(Q(SoundCountLine(S(text))));
  });
  SetLeaveButton(cmdEnd);

  // The look is applied before measuring because it can change the size of the contents. The
  // measured width then becomes the minimum, but not below 520: 480 would be raised to 520, while
  // 610 stays 610. The last adjustSize() fits the window to that minimum.
  shell::ApplyScreenLook(this);
  adjustSize();
  setMinimumWidth(width() < 520 ? 520 : width());
  adjustSize();
}

void TorokuScreen::OnLoad() {
  CentreOnScreen();
  // Unlocked before the focus is set at the end, because a disabled box cannot take it.
  SetEntryLocked(false);
  BindLists();
  txtYomi->setFocus();
}

void TorokuScreen::OnUnload() { ReturnToMenu(); }

void TorokuScreen::BindLists() {
  // Told, not fatal: the lists stay empty and a value can still be typed.
  shell::GuardStore(app_, "品詞と季語の一覧を読めませんでした。", [&] {
    SetListRows(cmbHin, app_.db().ReadList(store::ListTable::kPartsOfSpeech));
    SetListRows(cmbKigo, app_.db().ReadList(store::ListTable::kSeasonWords));
  });
  // Undoes the selection Qt makes while a list is filled; otherwise the first part of speech and
  // season word would look chosen and be stored by OK.
  cmbHin->setCurrentIndex(-1);
  cmbKigo->setCurrentIndex(-1);
}

// Switches between typing (false) and decided (true). The boxes and the deciding widgets are set
// oppositely, so the key cannot be edited while OK, DEL or the picture buttons act on it. DEL is
// enabled here with the others and narrowed afterwards by LookUpEntry.
void TorokuScreen::SetEntryLocked(bool locked) {
  for (QLineEdit* box : {txtKotoba, txtYomi}) {
    box->setEnabled(!locked);
    box->setReadOnly(locked);
  }
  // A picture is given to a word once it is decided, like its part of
  // speech.
  for (QWidget* w : std::initializer_list<QWidget*>{
           cmdOK, cmdNG, cmdDEL, cmbHin, cmbKigo, txtPictureFind, lstPicture,
           cmdPictureSet, cmdPictureClear}) {
    w->setEnabled(locked);
  }
  // Runs on each change of state, so with a reading in the box this also costs a store lookup.
  ShowWordPicture();
}

// Empties the entry but leaves the state and the picture alone. Callers go on to
// SetEntryLocked(false), directly or through ReopenEntry, and the empty reading then blanks the
// picture.
void TorokuScreen::ClearEntry() {
  txtKotoba->clear();
  txtYomi->clear();
  for (QComboBox* list : {cmbHin, cmbKigo}) {
    list->setCurrentIndex(-1);
    // Text typed by hand belongs to no row, so it is cleared in its own right and not left to the
    // index.
    list->setEditText(QString());
  }
  lblMojisu->clear();
  lblOtosu->clear();
  lblShubetsu->clear();
}

// Moves the entry one step on. An empty reading only gets the focus back; an empty word is filled
// with the reading and selected, so that typing replaces it; with both present the pair is
// decided. Typing "inu" and Return gives いぬ in both boxes, then typing 犬 and Return decides いぬ／犬.
// For a word written in kana a second Return is enough.
void TorokuScreen::LookUpEntry() {
  // Romaji typed without an input method counts as the hiragana it spells.
  const std::string typed = S(txtYomi->text());
  const std::string kana = reading::FromRomaji(typed);
  if (kana != typed) txtYomi->setText(Q(kana));
  if (txtYomi->text().isEmpty()) {
    txtYomi->setFocus();
    return;
  }
  if (txtKotoba->text().isEmpty()) {
    txtKotoba->setText(txtYomi->text());
    txtKotoba->setFocus();
    txtKotoba->selectAll();
    return;
  }
  // Done before locking, because SetEntryLocked looks up the picture by the text in the box and
  // must find the form that is stored.
  txtYomi->setText(Q(reading::FixLongVowelMark(S(txtYomi->text()))));
  // The focus leaves the boxes before they are disabled; otherwise Qt would pass it on to some
  // other widget of its own choice.
  txtKakushi->setFocus();
  SetEntryLocked(true);

  EntryView entry;
  // The entry is filled inside the guard and shown only when the whole lookup succeeded. After a
  // failure the boxes open again with their text kept, so Return can try once more.
  if (!shell::GuardStore(app_, "言葉を調べられませんでした。", [&] {
        ShowSameReadingWords(txtKotoba->text(), txtYomi->text());
        entry =
            DecideEntry(app_.db(), S(txtYomi->text()), S(txtKotoba->text()));
      })) {
    SetEntryLocked(false);
    lblShubetsu->clear();
    txtYomi->setFocus();
    return;
  }
  lblShubetsu->setText(Q(entry.mode));
  lblMojisu->setText(QString::number(entry.chars));
  lblOtosu->setText(QString::number(entry.sounds));
  // Only a pair that is already stored can be deleted. This has to follow SetEntryLocked(true),
  // which enables the button regardless.
  cmdDEL->setEnabled(entry.known);
  // A missing value leaves the list as it is. After a refused OK this keeps what was chosen there
  // when the corrected pair is looked up again.
  if (entry.part_of_speech) ShowValue(cmbHin, Q(*entry.part_of_speech));
  if (entry.season_word) ShowValue(cmbKigo, Q(*entry.season_word));
  // The same-reading list may have taken the activation.
  if (isVisible()) app_.screens->Show(kTorokuForm);
  cmdOK->setFocus();
}

// Keeps the list of same-reading words in step with the entry: no rows hides a list left from an
// earlier word, and a list already open is refilled where it stands. Only a list that was hidden
// is placed anew. It reads the store, so LookUpEntry calls it inside its guard.
void TorokuScreen::ShowSameReadingWords(const QString& word,
                                        const QString& reading) {
  const std::vector<store::WordRow> rows =
      SameReadingRows(app_.db(), S(word), S(reading));
  if (rows.empty()) {
    if (app_.screens->IsVisible(kSameWordForm)) {
      app_.screens->Hide(kSameWordForm);
    }
    return;
  }
  auto* list = app_.screens->Get<SameWordScreen>(kSameWordForm);
  if (!list) return;
  list->SetRows(rows);
  if (!list->isVisible()) {
    // Loaded before this screen, it could not stand clear of it then.
    list->PlaceBesideMainScreens();
    app_.screens->Show(kSameWordForm);
  }
}

// The focus waits in txtKakushi because the button just pressed is about to be disabled, and the
// reading box cannot take it until it is enabled again.
void TorokuScreen::ReopenEntry() {
  txtKakushi->setFocus();
  SetEntryLocked(false);
  txtYomi->setFocus();
}

// SaveEntry gives back a message when it refuses and nothing when it has stored the word. A
// refusal keeps both texts and the chosen values; success empties them for the next word.
void TorokuScreen::cmdOK_Click() {
  if (auto refusal =
          SaveEntry(app_.db(), S(txtKotoba->text()), S(txtYomi->text()),
                    S(cmbHin->currentText()), S(cmbKigo->currentText()))) {
    // Nothing was stored: the entry goes back to the boxes to be mended.
    app_.services->MsgBox(*refusal, shell::kMbOk);
    lblShubetsu->clear();
    ReopenEntry();
    return;
  }
  ClearEntry();
  ReopenEntry();
}

void TorokuScreen::cmdNG_Click() {
  ClearEntry();
  // Enabled ahead of SetEntryLocked so that the focus can leave this button before the button
  // itself is disabled.
  txtYomi->setEnabled(true);
  txtYomi->setFocus();
  SetEntryLocked(false);
}

void TorokuScreen::cmdDEL_Click() {
  // The reading comes first here and in DecideEntry and FindPicture, but the word comes first in
  // SaveEntry, SameReadingRows and the store's PutPicture. Both are plain strings, so a swapped
  // pair would still compile.
  if (auto failure =
          DeleteEntry(app_.db(), S(txtYomi->text()), S(txtKotoba->text()))) {
    app_.services->MsgBox(*failure, shell::kMbOk);
  }
  ClearEntry();
  ReopenEntry();
}

void TorokuScreen::cmdClear_Click() {
  const int answer = app_.services->MsgBox(
      kClearQuestion, shell::kMbYesNo + shell::kMbQuestion);
  if (answer != shell::kIdYes) return;
  // ClearWords returns the text to show, so its outcome is reported by the same box whatever it
  // was.
  app_.services->MsgBox(ClearWords(app_.db()), shell::kMbOk);
}

// Both boxes are filled before LookUpEntry runs, so it goes straight to deciding the pair instead
// of stopping for a second Return.
void TorokuScreen::OpenWord(const std::string& reading,
                            const std::string& word) {
  ClearEntry();
  SetEntryLocked(false);
  txtYomi->setText(Q(reading));
  txtKotoba->setText(Q(word));
  LookUpEntry();
  // Still disabled if the lookup failed; the focus then stays in the reading box, where
  // LookUpEntry put it.
  if (cmbHin->isEnabled()) cmbHin->setFocus();
}

void TorokuScreen::cmdOboeta_Click() {
  app_.screens->Show(shell::kLearnedForm);
}

void TorokuScreen::cmdEnd_Click() {
  ReturnToMenu();
  // The next visit begins where a word is typed, not on とじる, where the
  // first Enter would leave again.
  if (txtYomi->isEnabled()) txtYomi->setFocus();
  hide();
}

void TorokuScreen::ReturnToMenu() {
  ShowMenuAgain({kSameWordForm, shell::kLearnedForm});
}

namespace {
// A read or a save tells its window how far it has come and stops when
// キャンセル was pressed.
ProgressFn ShowingProgress(shell::ProgressWindow& window) {
  // The window is captured by reference, so the returned function must not outlive it. Both
  // callers use it up within the block that owns the progress window.
  return [&window](const ProgressStep& step) {
    window.Update(ProgressText(step), step.done, step.total);
    return !window.Cancelled();
  };
}
}  // namespace

void TorokuScreen::cmdSave_Click() {
  shell::FileDialogRequest request;
  request.title = "保存する外部ﾌｧｲﾙを選択";
  shell::FilePlaces& places = shell::FilePlaces::ForThisRun();
  request.initial_name = places.SuggestedPath(shell::UserFolder::kDocuments,
                                              kDefaultFileName, store::Today());
  request.filters = {{"通常 (*.TXT)", "*.TXT"},
                     {"季語無し (*.XXX)", "*.XXX"},
                     {"全てのﾌｧｲﾙ (*.*)", "*.*"}};
  request.confirm_overwrite = true;
  const std::optional<std::string> path =
      app_.services->SaveFileDialog(request);
  if (!path) return;
  // Remembered only once a path was chosen, so a cancelled dialog leaves the suggested folder as
  // it was.
  places.Remember(shell::UserFolder::kDocuments, *path);
  ExportResult result;
  {
    // The busy pointer and the progress window last until the end of this block, so both are gone
    // before the message box waits for an answer.
    shell::BusyPointer busy(*app_.services);
    const auto progress = app_.services->BeginProgress();
    result =
        word_list::ExportWordList(app_.db(), *path, ShowingProgress(*progress));
  }
  app_.services->MsgBox(ExportMessage(result, *path), shell::kMbOk);
}

// Serves both reading buttons: cmdRead passes true, to replace the stored words, and cmdAdd passes
// false, to add to them. Apart from the dialog's title, the flag matters only to the import
// itself.
void TorokuScreen::ImportWordList(bool clear_first) {
  shell::FileDialogRequest request;
  request.title =
      clear_first ? "ｸﾘｱ読込するﾌｧｲﾙ名を選択" : "読込むﾌｧｲﾙ名を選択";
  request.initial_name = kDefaultFileName;
  request.filters = {{"通常 (*.TXT)", "*.TXT"}, {"全てのﾌｧｲﾙ (*.*)", "*.*"}};
  request.must_exist = true;
  const std::optional<std::string> path =
      app_.services->OpenFileDialog(request);
  if (!path) return;
  ImportResult result;
  {
    shell::BusyPointer busy(*app_.services);
    app_.services->DoEvents();
    const auto progress = app_.services->BeginProgress();
    result = word_list::ImportWordListFile(app_.db(), *path, clear_first,
                                           ShowingProgress(*progress));
  }
  app_.services->MsgBox(ImportMessage(result, *path), shell::kMbOk);
}

}  // namespace wadorimina::registration

namespace wadorimina::registration {

void TorokuScreen::FindPictures() {
  lstPicture->clear();
  // The qualifier is needed: inside the class the bare name finds this member, which takes no
  // arguments, and not the search function of the namespace.
  for (const PictureName* p :
       registration::FindPictures(S(txtPictureFind->text()), kMostChoices)) {
    auto* item = new QListWidgetItem(
        QIcon(shell::PicturePixmap(p->picture, kChoicePixels)), QString());
    // The item carries the emoji itself, which cmdPictureSet_Click hands to the store. The visible
    // text stays empty, so the name reaches the user through the tooltip and the screen reader.
    item->setData(Qt::UserRole, Q(p->picture));
    item->setToolTip(Q(p->name));
    item->setData(Qt::AccessibleTextRole, Q(p->name));
    lstPicture->addItem(item);
  }
  // The first match is preselected, so the set button works at once. With no match there is no
  // current item and that button only beeps.
  if (lstPicture->count() > 0) lstPicture->setCurrentRow(0);
}

// Shows what the store holds for the pair in the boxes. No reading, no stored picture and a failed
// read all end with an empty picture handed to SetPicture.
void TorokuScreen::ShowWordPicture() {
  const std::string reading = S(txtYomi->text());
  const std::string word = S(txtKotoba->text());
  std::string picture;
  if (!reading.empty()) {
    shell::GuardStore(app_, "絵を読めませんでした。", [&] {
      picture = app_.db().FindPicture(reading, word).value_or("");
    });
  }
  shell::SetPicture(picWord, picture, word);
}

void TorokuScreen::cmdPictureSet_Click() {
  QListWidgetItem* item = lstPicture->currentItem();
  if (!item || S(txtYomi->text()).empty()) {
    app_.services->Beep();
    return;
  }
  PutPicture(S(item->data(Qt::UserRole).toString()),
             "絵をつけられませんでした。");
}

void TorokuScreen::cmdPictureClear_Click() {
  // An empty string stands for no picture, both here and in ShowWordPicture.
  PutPicture("", "絵をはずせませんでした。");
}

void TorokuScreen::PutPicture(const std::string& picture,
                              std::string_view failed) {
  store::Store& db = app_.db();
  if (!db.PutPicture(S(txtKotoba->text()), S(txtYomi->text()), picture)) {
    // The failure is taken before ShowWordPicture asks the store again, which might replace it.
    shell::ReportStoreFailure(app_, failed, db.last_failure());
  }
  // Read back from the store, so that after a failed write the label still shows the picture the
  // word really has.
  ShowWordPicture();
}

}  // namespace wadorimina::registration
