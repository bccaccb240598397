#include "shell/frm_menu.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/frm_start.h"
#include "shell/look.h"
#include "shell/menu_pictures.h"
#include "store/settings.h"

namespace wadorimina::shell {

namespace {

constexpr std::array<const char*, kMenuButtons> kCaptions = {
    "しりとりのルールを決める",   "しりとりをする",
    "はいくの作り方を考える",     "はいくを作る",
    "オプション（名前を決める）", "言葉を直接登録する"};

// A soft colour behind each picture, so the rows are told apart at a look.
constexpr std::array<const char*, kMenuButtons> kTints = {
    "#FFF4D6", "#FFE8D9", "#FFF9CC", "#FFE6EE", "#E9F7E1", "#E3F0FF"};

}  // namespace

FrmMenu::FrmMenu(AppContext& app)
    : Screen(app, QStringLiteral("frmMenu"),
             QStringLiteral("ワドリミナ　（メニュー）")) {
  lblVersion = new QLabel(this);
  lblVersion->setObjectName("lblVersion");
  lblVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);
  lblVersion->setFont(FrameFont());

  lblTitle = new QLabel(this);
  lblTitle->setObjectName("lblTitle");
  MakeTitle(lblTitle);

  lblGuide01 = new QLabel(
      QStringLiteral("「しりとり」や「はいく」をして遊ぼうね"), this);
  lblGuide01->setObjectName("lblGuide01");
  lblGuide01->setAlignment(Qt::AlignCenter);
  lblGuide01->setFont(LabelFont());

  lblGuide02 = new QLabel(QStringLiteral("(^_^)"), this);
  lblGuide02->setObjectName("lblGuide02");
  lblGuide02->setAlignment(Qt::AlignCenter);
  lblGuide02->setFont(LabelFont());

  auto* rows = new QGridLayout;
  rows->setHorizontalSpacing(24);
  rows->setVerticalSpacing(8);
  for (int i = 0; i < kMenuButtons; ++i) {
    lblBtnCaption[i] = new QLabel(QString::fromUtf8(kCaptions[i]), this);
    lblBtnCaption[i]->setObjectName(QStringLiteral("lblBtnCaption%1").arg(i));
    lblBtnCaption[i]->setFont(LabelFont());
    lblBtnCaption[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    cmdBtn[i] = new QPushButton(this);
    cmdBtn[i]->setObjectName(QStringLiteral("cmdBtn%1").arg(i));
    cmdBtn[i]->setIcon(MenuPicture(i));
    cmdBtn[i]->setIconSize(kMenuPictureSize);
    cmdBtn[i]->setFixedSize(kMenuPictureSize + QSize(28, 14));
    cmdBtn[i]->setAccessibleName(lblBtnCaption[i]->text());
    cmdBtn[i]->setToolTip(lblBtnCaption[i]->text());
    cmdBtn[i]->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; padding: 2px; }"
                       "QPushButton:hover { background: #FFFFFF; }"
                       "QPushButton:focus { border: 3px solid #E86A33; }")
            .arg(QString::fromUtf8(kTints[i])));
    lblBtnCaption[i]->setBuddy(cmdBtn[i]);
    connect(cmdBtn[i], &QPushButton::clicked, this,
            [this, i] { PressButton(i); });
    rows->addWidget(lblBtnCaption[i], i, 0);
    rows->addWidget(cmdBtn[i], i, 1, Qt::AlignRight);
  }
  rows->setColumnStretch(0, 1);

  cmdEnd = new QPushButton(QStringLiteral("おわり"), this);
  cmdEnd->setObjectName("cmdEnd");
  cmdEnd->setFont(ButtonFont());
  cmdEnd->setAutoDefault(false);
  connect(cmdEnd, &QPushButton::clicked, this, &FrmMenu::EndPressed);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(cmdEnd);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(32, 10, 32, 20);
  layout->setSpacing(4);
  layout->addWidget(lblVersion);
  layout->addWidget(lblTitle);
  layout->addSpacing(4);
  layout->addWidget(lblGuide01);
  layout->addWidget(lblGuide02);
  layout->addSpacing(12);
  layout->addLayout(rows);
  layout->addSpacing(16);
  layout->addLayout(bottom);
  setMinimumWidth(400);

  ApplyScreenLook(this);
}

void FrmMenu::OnLoad() {
  // The only seeding of the program: every random draw follows it.
  app_.random.SeedFromClock();
  CentreOnScreen();
  lblVersion->setText(QStringLiteral("(") + QString::fromUtf8(kVersion) +
                      QStringLiteral(")"));
  const auto index = store::ParseInt16(app_.settings.LastControl);
  last_button_ = (index && *index >= 0 && *index < kMenuButtons) ? *index : -1;
}

void FrmMenu::OnActivate() {
  lblTitle->setText(QString::fromStdString(app_.settings.MyName) +
                    QStringLiteral(" と 遊ぼ"));
}

void FrmMenu::OnUnload() {
  // Closing the menu's window ends the program without a question.
  ShutDown();
}

void FrmMenu::FocusLastButton() {
  const int index =
      (last_button_ >= 0 && last_button_ < kMenuButtons) ? last_button_ : 0;
  cmdBtn[index]->setFocus(Qt::OtherFocusReason);
}

void FrmMenu::PressButton(int index) {
  if (index < 0 || index >= kMenuButtons || !app_.screens) return;
  last_button_ = index;
  app_.screens->Show(QString::fromUtf8(kMenuTargets[index]));
  app_.screens->Hide(FormName());
}

void FrmMenu::EndPressed() {
  if (app_.services->MsgBox("また遊ぼうね(^_^)/~",
                            kMbOkCancel + kMbInformation) == kIdOk) {
    ShutDown();
  }
}

void FrmMenu::ShutDown() {
  if (shutting_down_) return;
  shutting_down_ = true;
  if (app_.screens) {
    app_.screens->Show(QStringLiteral("frmStart"));
    if (auto* splash =
            qobject_cast<FrmStart*>(app_.screens->Find("frmStart"))) {
      splash->lblGuide01->setText(
          QStringLiteral("終わりの処理をしてます。お待ちください...."));
      splash->lblGuide02->setText(QString());
      splash->barJunbi->hide();
      splash->RepaintNow();
    }
  }
  app_.services->SetBusy(true);
  // Unchanged when the settings held no button index and none was used.
  if (last_button_ >= 0) {
    app_.settings.LastControl = std::to_string(last_button_);
  }
  if (app_.data.DataFile)
    store::SaveSettings(*app_.data.DataFile, app_.settings);
  EndProgram();
}

void FrmMenu::EndProgram() { shell::EndProgram(app_); }

void EndProgram(AppContext& app) {
  app.flags.ShuttingDown = true;
  if (app.screens) {
    QStringList names;
    for (Screen* screen : app.screens->Loaded()) names << screen->FormName();
    for (const QString& name : names) {
      if (name != QLatin1String("frmMenu")) app.screens->Unload(name);
    }
  }
  store::CloseDataFile(app.data);
  if (app.EndProcess) app.EndProcess(0);
}

}  // namespace wadorimina::shell
