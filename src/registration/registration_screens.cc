#include "registration/registration_screens.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

#include "reading/kana.h"
#include "reading/utf8.h"
#include "registration/word_list.h"
#include "shell/look.h"
#include "store/word_records.h"

namespace wadorimina::registration {

const char* const kClearQuestion = "クリアしてよいですか";
const char* const kClearedMessage = "クリアしました";

namespace {

constexpr const char* kMenuForm = "frmMenu";
constexpr const char* kShiriForm = "frmShiri";

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Q(const char* text) { return QString::fromUtf8(text); }
std::string S(const QString& text) { return text.toStdString(); }

QLabel* NewLabel(QWidget* parent, const QString& name, const char* text,
                 bool bold = false) {
  auto* label = new QLabel(Q(text), parent);
  label->setObjectName(name);
  QFont font = shell::LabelFont();
  font.setBold(bold);
  label->setFont(font);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QPushButton* NewButton(QWidget* parent, const char* name, const char* text,
                       const QFont& font) {
  auto* button = new QPushButton(Q(text), parent);
  button->setObjectName(name);
  button->setFont(font);
  // Enter on a focused button presses it, as Space does.
  button->setAutoDefault(true);
  return button;
}

// A captionless file button; the label on its left names it.
QPushButton* NewFileButton(QWidget* parent, const char* name, QLabel* label,
                           QStyle::StandardPixmap icon) {
  QPushButton* button = NewButton(parent, name, "", shell::ButtonFont());
  button->setIcon(parent->style()->standardIcon(icon));
  button->setFixedSize(44, 32);
  button->setAccessibleName(label->text());
  button->setToolTip(label->text());
  label->setBuddy(button);
  return button;
}

QLineEdit* NewBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setFont(shell::LabelFont());
  return box;
}

QComboBox* NewList(QWidget* parent, const char* name) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->setFont(shell::LabelFont());
  // A value typed here is stored as shown; a stored value that is not in
  // the list can still be shown.
  list->setEditable(true);
  list->setInsertPolicy(QComboBox::NoInsert);
  list->setMinimumWidth(150);
  return list;
}

QFrame* NewSheet(QWidget* parent, const char* name) {
  auto* sheet = new QFrame(parent);
  sheet->setObjectName(name);
  sheet->setStyleSheet(
      QStringLiteral("#%1 { background: #FFFFFF; border: 2px solid "
                     "#F3C27E; border-radius: 12px; }")
          .arg(Q(name)));
  return sheet;
}

void SetListRows(QComboBox* list, const std::vector<store::Text>& rows) {
  list->clear();
  for (const store::Text& row : rows) {
    list->addItem(Q(*store::NullToNone(row)));
  }
}

void ShowValue(QComboBox* list, const QString& value) {
  const int index = list->findText(value, Qt::MatchExactly);
  list->setCurrentIndex(index);
  list->setEditText(value);
}

}  // namespace

// --- frmSameWord ---

namespace {
constexpr int kReadingColumnWidth = 150;
constexpr int kWordColumnWidth = 170;
}  // namespace

SameWordScreen::SameWordScreen(shell::AppContext& app)
    : Screen(app, kSameWordForm, Q("同じ読みの言葉")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 14);
  layout->setSpacing(6);

  lblTitle = NewLabel(this, "lblTitle", "同じ読みの言葉");
  shell::MakeTitle(lblTitle);
  layout->addWidget(lblTitle);

  auto* captions = new QHBoxLayout;
  captions->setSpacing(0);
  captions->setContentsMargins(2, 4, 2, 0);
  lblYomiCaption = NewLabel(this, "lblYomiCaption", "読み", true);
  lblKotobaCaption = NewLabel(this, "lblKotobaCaption", "言葉（漢字）", true);
  // The captions stand over the grid's columns.
  lblYomiCaption->setFixedWidth(kReadingColumnWidth);
  captions->addSpacing(6);
  captions->addWidget(lblYomiCaption);
  captions->addWidget(lblKotobaCaption, 1);
  layout->addLayout(captions);

  grdSameWord = new QTableWidget(0, 2, this);
  grdSameWord->setObjectName("grdSameWord");
  grdSameWord->setFont(shell::LabelFont());
  grdSameWord->horizontalHeader()->hide();
  grdSameWord->verticalHeader()->hide();
  grdSameWord->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdSameWord->setSelectionMode(QAbstractItemView::NoSelection);
  grdSameWord->setFocusPolicy(Qt::NoFocus);
  grdSameWord->setColumnWidth(0, kReadingColumnWidth);
  grdSameWord->setColumnWidth(1, kWordColumnWidth);
  grdSameWord->horizontalHeader()->setStretchLastSection(true);
  grdSameWord->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grdSameWord->setFixedSize(kReadingColumnWidth + kWordColumnWidth + 22, 220);
  grdSameWord->setStyleSheet(QStringLiteral(
      "QTableWidget { background: #FFFFFF; border: 2px solid #F3C27E;"
      " border-radius: 8px; gridline-color: #F3E2C4; }"));
  layout->addWidget(grdSameWord);

  shell::ApplyScreenLook(this);
  adjustSize();
}

void SameWordScreen::SetRows(const std::vector<store::WordRow>& rows) {
  grdSameWord->setRowCount(static_cast<int>(rows.size()));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    auto* reading = new QTableWidgetItem(Q(rows[i].reading));
    auto* word = new QTableWidgetItem(Q(rows[i].word));
    for (QTableWidgetItem* item : {reading, word}) {
      item->setFlags(Qt::ItemIsEnabled);
    }
    grdSameWord->setItem(i, 0, reading);
    grdSameWord->setItem(i, 1, word);
  }
}

void SameWordScreen::OnLoad() {
  ensurePolished();
  if (layout()) layout()->activate();
  QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!where) return;
  const QRect area = where->geometry();
  // Right of the centred main screens (the registration screen is as wide
  // as the shiritori screen).
  QSize main = size();
  if (shell::Screen* shiri = app_.screens->Find(kShiriForm)) {
    main = shiri->size();
  } else if (shell::Screen* toroku = app_.screens->Find(kTorokuForm)) {
    main = toroku->size();
  }
  int left = (area.width() - main.width()) / 2 + main.width();
  const int top = ((area.height() - main.height()) / 2) / 2;
  if (left + width() > area.width()) left = area.width() - width();
  move(area.left() + left, area.top() + top);
}

// --- frmToroku ---

TorokuScreen::TorokuScreen(shell::AppContext& app)
    : Screen(app, kTorokuForm, Q("ワドリミナ　（言葉登録）")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 14, 20, 14);
  layout->setSpacing(10);

  lblTitle = NewLabel(this, "lblTitle", "言葉の登録");
  shell::MakeTitle(lblTitle);
  layout->addWidget(lblTitle);

  // --- one word at a time ---
  lblGuide = NewLabel(this, "lblGuide", "一語づつ処理", true);
  layout->addWidget(lblGuide);
  QFrame* upper = NewSheet(this, "fraOneWord");
  auto* grid = new QGridLayout(upper);
  grid->setContentsMargins(16, 12, 16, 12);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(8);

  lblYomi = NewLabel(upper, "lblYomi", "読み");
  txtYomi = NewBox(upper, "txtYomi");
  lblKotoba = NewLabel(upper, "lblKotoba(1)", "言葉（漢字）");
  txtKotoba = NewBox(upper, "txtKotoba");
  lblYomi->setBuddy(txtYomi);
  lblKotoba->setBuddy(txtKotoba);
  grid->addWidget(lblYomi, 0, 0);
  grid->addWidget(txtYomi, 0, 1, 1, 4);
  grid->addWidget(lblKotoba, 1, 0);
  grid->addWidget(txtKotoba, 1, 1, 1, 4);

  lblMojisuCaption = NewLabel(upper, "lblMojisuCaption", "文字数");
  lblMojisu = NewLabel(upper, "lblMojisu", "何文字");
  lblOtosuCaption = NewLabel(upper, "lblOtosuCaption", "発音数");
  lblOtosu = NewLabel(upper, "lblOtosu", "何文字");
  for (QLabel* count : {lblMojisu, lblOtosu}) {
    count->setMinimumWidth(64);
    QPalette palette = count->palette();
    palette.setColor(QPalette::WindowText, QColor(0x3B, 0x7D, 0xA8));
    count->setPalette(palette);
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

  lblHinshi = NewLabel(upper, "lblHinshi", "品詞");
  cmbHin = NewList(upper, "cmbHin");
  lblShubetsu = NewLabel(upper, "lblShubetsu", "", true);
  {
    QPalette palette = lblShubetsu->palette();
    palette.setColor(QPalette::WindowText, shell::kAccent);
    lblShubetsu->setPalette(palette);
  }
  grid->addWidget(lblHinshi, 3, 0);
  grid->addWidget(cmbHin, 3, 1);
  grid->addWidget(lblShubetsu, 3, 2, 1, 3);

  lblKigo = NewLabel(upper, "lblKigo", "季語");
  cmbKigo = NewList(upper, "cmbKigo");
  const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  cmdOK = NewButton(upper, "cmdOK", "OK", system);
  cmdNG = NewButton(upper, "cmdNG", "NG", system);
  cmdDEL = NewButton(upper, "cmdDEL", "DEL", system);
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
  txtKakushi->setStyleSheet(
      QStringLiteral("QLineEdit { background: #FFFFFF; border: none; }"));
  txtKakushi->setFocusPolicy(Qt::ClickFocus);
  grid->addWidget(txtKakushi, 5, 0);
  layout->addWidget(upper);

  // --- the word-list files ---
  lblYourName =
      NewLabel(this, "lblYourName", "外部ファイルによる一括処理", true);
  layout->addWidget(lblYourName);
  QFrame* lower = NewSheet(this, "fraFiles");
  auto* files = new QGridLayout(lower);
  files->setContentsMargins(16, 10, 16, 10);
  files->setHorizontalSpacing(12);
  files->setVerticalSpacing(8);
  lblSave = NewLabel(lower, "lblSave", "保存");
  lblRead = NewLabel(lower, "lblRead", "クリア読込");
  lblClear = NewLabel(lower, "lblClear", "クリア");
  lblAdd = NewLabel(lower, "lblAdd", "追加読込");
  cmdSave =
      NewFileButton(lower, "cmdSave", lblSave, QStyle::SP_DialogSaveButton);
  cmdRead =
      NewFileButton(lower, "cmdRead", lblRead, QStyle::SP_DialogOpenButton);
  cmdClear = NewFileButton(lower, "cmdClear", lblClear, QStyle::SP_TrashIcon);
  cmdAdd =
      NewFileButton(lower, "cmdAdd", lblAdd, QStyle::SP_FileDialogNewFolder);
  cmdAdd->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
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
  files->setColumnStretch(0, 1);
  files->setColumnStretch(2, 1);
  files->setColumnMinimumWidth(2, 24);
  files->setColumnStretch(5, 1);
  layout->addWidget(lower);

  auto* bottom = new QHBoxLayout;
  cmdEnd = NewButton(this, "cmdEnd", "とじる", shell::ButtonFont());
  cmdEnd->setMinimumWidth(96);
  bottom->addStretch(1);
  bottom->addWidget(cmdEnd);
  layout->addLayout(bottom);

  setTabOrder(txtYomi, txtKotoba);
  setTabOrder(txtKotoba, cmbHin);
  setTabOrder(cmbHin, cmbKigo);
  setTabOrder(cmbKigo, cmdOK);
  setTabOrder(cmdOK, cmdNG);
  setTabOrder(cmdNG, cmdDEL);
  setTabOrder(cmdDEL, cmdSave);
  setTabOrder(cmdSave, cmdRead);
  setTabOrder(cmdRead, cmdClear);
  setTabOrder(cmdClear, cmdAdd);
  setTabOrder(cmdAdd, cmdEnd);

  connect(txtYomi, &QLineEdit::returnPressed, this, [this] { LookUpEntry(); });
  connect(txtKotoba, &QLineEdit::returnPressed, this,
          [this] { LookUpEntry(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdNG, &QPushButton::clicked, this, [this] { cmdNG_Click(); });
  connect(cmdDEL, &QPushButton::clicked, this, [this] { cmdDEL_Click(); });
  connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { ExportWordList(); });
  connect(cmdRead, &QPushButton::clicked, this,
          [this] { ImportWordList(true); });
  connect(cmdAdd, &QPushButton::clicked, this,
          [this] { ImportWordList(false); });
  connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });

  shell::ApplyScreenLook(this);
  adjustSize();
  setMinimumWidth(width() < 520 ? 520 : width());
  adjustSize();
}

void TorokuScreen::OnLoad() {
  CentreOnScreen();
  SetEntryLocked(false);
  BindLists();
  txtYomi->setFocus();
}

void TorokuScreen::OnUnload() { ReturnToMenu(); }

void TorokuScreen::BindLists() {
  try {
    SetListRows(cmbHin, app_.db().ReadList(store::ListTable::kPartsOfSpeech));
    SetListRows(cmbKigo, app_.db().ReadList(store::ListTable::kSeasonWords));
  } catch (const std::exception&) {
    // The lists stay empty; a value can still be typed.
  }
  cmbHin->setCurrentIndex(-1);
  cmbKigo->setCurrentIndex(-1);
}

void TorokuScreen::SetEntryLocked(bool locked) {
  for (QLineEdit* box : {txtKotoba, txtYomi}) {
    box->setEnabled(!locked);
    box->setReadOnly(locked);
  }
  for (QWidget* w :
       std::initializer_list<QWidget*>{cmdOK, cmdNG, cmdDEL, cmbHin, cmbKigo}) {
    w->setEnabled(locked);
  }
}

void TorokuScreen::ClearEntry() {
  txtKotoba->clear();
  txtYomi->clear();
  for (QComboBox* list : {cmbHin, cmbKigo}) {
    list->setCurrentIndex(-1);
    list->setEditText(QString());
  }
  lblMojisu->clear();
  lblOtosu->clear();
  lblShubetsu->clear();
}

void TorokuScreen::ReportStoreFailure(const char* what) {
  app_.services->MsgBox(std::string(what) + "\rデータファイルを使えません",
                        shell::kMbOk);
}

void TorokuScreen::LookUpEntry() {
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
  txtYomi->setText(Q(reading::FixLongVowelMark(S(txtYomi->text()))));
  txtKakushi->setFocus();
  SetEntryLocked(true);

  const std::string reading = S(txtYomi->text());
  const std::string word = S(txtKotoba->text());
  try {
    ShowSameReadingWords(txtKotoba->text(), txtYomi->text());
    const std::optional<store::WordRow> row = app_.db().FindWord(reading, word);
    if (!row) {
      lblShubetsu->setText(Q("新規登録"));
      lblMojisu->setText(QString::number(reading::CharCount(reading)));
      lblOtosu->setText(QString::number(reading::CountSounds(reading)));
      cmdDEL->setEnabled(false);
    } else {
      lblShubetsu->setText(Q("更新削除"));
      lblMojisu->setText(QString::number(row->chars));
      lblOtosu->setText(QString::number(row->sounds));
      ShowValue(cmbHin, Q(*store::NullToNone(row->part_of_speech)));
      ShowValue(cmbKigo, Q(*store::NullToNone(row->season_word)));
    }
  } catch (const std::exception&) {
    ReportStoreFailure("言葉を調べられませんでした");
    SetEntryLocked(false);
    lblShubetsu->clear();
    txtYomi->setFocus();
    return;
  }
  // The same-reading list may have taken the activation.
  if (isVisible()) app_.screens->Show(kTorokuForm);
  cmdOK->setFocus();
}

void TorokuScreen::ShowSameReadingWords(const QString& word,
                                        const QString& reading) {
  const std::vector<store::WordRow> rows =
      app_.db().WordsWithReading(S(reading));
  auto hide_list = [this] {
    if (app_.screens->IsVisible(kSameWordForm)) {
      app_.screens->Hide(kSameWordForm);
    }
  };
  if (rows.empty()) {
    hide_list();
    return;
  }
  // One row of this reading is the entry itself when its writing is the one
  // typed; the rows already say so, no second look-up is needed.
  if (rows.size() == 1 && rows.front().word == S(word)) {
    hide_list();
    return;
  }
  auto* list = app_.screens->Get<SameWordScreen>(kSameWordForm);
  if (!list) return;
  list->SetRows(rows);
  if (!list->isVisible()) app_.screens->Show(kSameWordForm);
}

void TorokuScreen::cmdOK_Click() {
  const store::WriteResult result =
      store::SaveWord(app_.db(), S(txtKotoba->text()), S(txtYomi->text()),
                      S(cmbHin->currentText()), S(cmbKigo->currentText()));
  if (result != store::WriteResult::kAdded &&
      result != store::WriteResult::kChanged) {
    // Nothing was stored: the entry goes back to the boxes to be mended.
    std::string reason = "データファイルに書込めません";
    if (result == store::WriteResult::kTooLong) {
      reason = "読みと言葉は50文字まで、品詞は20文字まで、季語は10文字までです";
    } else if (auto problem = store::CheckWordText(
                   S(txtKotoba->text()), S(txtYomi->text()),
                   store::NoneToNull(S(cmbHin->currentText())),
                   store::NoneToNull(S(cmbKigo->currentText())))) {
      reason = store::TextProblemReason(*problem);
    }
    app_.services->MsgBox("登録できませんでした\r" + reason, shell::kMbOk);
    txtKakushi->setFocus();
    SetEntryLocked(false);
    lblShubetsu->clear();
    txtYomi->setFocus();
    return;
  }
  ClearEntry();
  txtKakushi->setFocus();
  SetEntryLocked(false);
  txtYomi->setFocus();
}

void TorokuScreen::cmdNG_Click() {
  ClearEntry();
  txtYomi->setEnabled(true);
  txtYomi->setFocus();
  SetEntryLocked(false);
}

void TorokuScreen::cmdDEL_Click() {
  try {
    app_.db().DeleteWord(S(txtYomi->text()), S(txtKotoba->text()));
  } catch (const std::exception&) {
    ReportStoreFailure("削除できませんでした");
  }
  ClearEntry();
  txtKakushi->setFocus();
  SetEntryLocked(false);
  txtYomi->setFocus();
}

void TorokuScreen::cmdClear_Click() {
  const int answer = app_.services->MsgBox(
      kClearQuestion, shell::kMbYesNo + shell::kMbQuestion);
  if (answer != shell::kIdYes) return;
  if (app_.db().DeleteAllWords()) {
    app_.services->MsgBox(kClearedMessage, shell::kMbOk);
  } else {
    ReportStoreFailure("クリアできませんでした");
  }
}

void TorokuScreen::cmdEnd_Click() {
  ReturnToMenu();
  hide();
}

void TorokuScreen::ReturnToMenu() {
  if (app_.flags.ShuttingDown || !app_.screens) return;
  if (app_.screens->IsVisible(kSameWordForm)) app_.screens->Hide(kSameWordForm);
  if (!app_.screens->IsVisible(kMenuForm)) app_.screens->Show(kMenuForm);
}

void TorokuScreen::ExportWordList() {
  shell::FileDialogRequest request;
  request.title = "保存する外部ﾌｧｲﾙを選択";
  request.initial_name = kDefaultFileName;
  request.filters = {{"通常 (*.TXT)", "*.TXT"},
                     {"季語無し (*.XXX)", "*.XXX"},
                     {"全てのﾌｧｲﾙ (*.*)", "*.*"}};
  request.confirm_overwrite = true;
  const std::optional<std::string> path =
      app_.services->SaveFileDialog(request);
  if (!path) return;
  ExportResult result;
  {
    shell::BusyPointer busy(*app_.services);
    result = registration::ExportWordList(app_.db(), *path);
  }
  app_.services->MsgBox(ExportMessage(result, *path), shell::kMbOk);
}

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
    result = registration::ImportWordListFile(app_.db(), *path, clear_first);
  }
  app_.services->MsgBox(ImportMessage(result, *path), shell::kMbOk);
}

void RegisterScreens(shell::ScreenRuntime& screens) {
  screens.Register(kTorokuForm,
                   [](shell::AppContext& a) { return new TorokuScreen(a); });
  screens.Register(kSameWordForm,
                   [](shell::AppContext& a) { return new SameWordScreen(a); });
}

}  // namespace wadorimina::registration
