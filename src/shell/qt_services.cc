/*
 * Puts the program's requests to the desktop through Qt: message boxes, questions, file dialogs,
 * voice, clipboard, wait cursor and progress. The dialogs run their own event loop, so their calls
 * return only once the user has answered, and turn the answer into a plain number or an optional
 * string. Their parent comes from one shared search for a visible window. Wait cursors are
 * counted, so that calls may nest. A progress window runs no loop of its own; it lives on the
 * caller's regular updates.
 */
#include "shell/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <limits>

#include "shell/kit.h"
#include "shell/look.h"
#include "shell/screen_scale.h"

namespace wadorimina::shell {

// The override cursor belongs to the application and would outlive this object, so those still
// held are given back.
QtServices::~QtServices() {
  while (busy_depth_ > 0) SetBusy(false);
}

QString MessageTextForDisplay(const std::string& text) {
  QString shown = QString::fromStdString(text);
  // The pair goes first: replacing the lone \r first would turn one Windows line end into two
  // breaks.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

// The provider may be unset or give null. A hidden window is passed over for the active one or,
// failing that, for no parent.
QWidget* QtServices::DialogParent() const {
  QWidget* parent = parent_provider_ ? parent_provider_() : nullptr;
  if (parent && parent->isVisible()) return parent;
  parent = QApplication::activeWindow();
  return parent && parent->isVisible() ? parent : nullptr;
}

int QtServices::MsgBox(const std::string& text, int flags) {
  QMessageBox box(DialogParent());
  box.setWindowTitle(QString::fromUtf8(kMessageTitle));
  // Plain text, so that angle brackets in a message show as they are.
  box.setTextFormat(Qt::PlainText);
  if (ScreenScale() != 1.0) {
    QFont font = box.font();
    font.setPointSizeF(font.pointSizeF() * ScreenScale());
    box.setFont(font);
  }
  box.setText(MessageTextForDisplay(text));
  if (flags & kMbInformation) {
    box.setIcon(QMessageBox::Information);
  } else if (flags & kMbQuestion) {
    box.setIcon(QMessageBox::Question);
  } else {
    box.setIcon(QMessageBox::NoIcon);
  }

  struct Choice {
    const char* text;
    QMessageBox::ButtonRole role;
    int answer;
  };
  static constexpr Choice kOk{"OK", QMessageBox::AcceptRole, kIdOk};
  static constexpr Choice kCancel{"キャンセル", QMessageBox::RejectRole,
                                  kIdCancel};
  static constexpr Choice kYes{"はい", QMessageBox::YesRole, kIdYes};
  static constexpr Choice kNo{"いいえ", QMessageBox::NoRole, kIdNo};
  std::vector<Choice> choices;
  // The low three bits choose the buttons; an unknown value there gives OK alone. The order in
  // each list matters: the first becomes the default button, the last the one for Escape.
  switch (flags & 7) {
    case kMbOkCancel:
      choices = {kOk, kCancel};
      break;
    case kMbYesNoCancel:
      choices = {kYes, kNo, kCancel};
      break;
    case kMbYesNo:
      choices = {kYes, kNo};
      break;
    default:
      choices = {kOk};
      break;
  }
  std::vector<std::pair<QPushButton*, int>> buttons;
  for (const Choice& c : choices) {
    buttons.emplace_back(box.addButton(QString::fromUtf8(c.text), c.role),
                         c.answer);
  }
  // Enter takes the first button; Escape and the close control take
  // キャンセル, or the only button, or いいえ for a yes/no question.
  box.setDefaultButton(buttons.front().first);
  QPushButton* escape = buttons.back().first;
  box.setEscapeButton(escape);

  box.exec();
  // The answer is found by the button itself, because exec's own return value says nothing of
  // these ids when the buttons are custom.
  const QAbstractButton* clicked = box.clickedButton();
  for (const auto& [button, answer] : buttons) {
    if (button == clicked) return answer;
  }
  return buttons.back().second;
}

std::optional<std::string> QtServices::AskDigits(const std::string& text) {
  QDialog dialog(DialogParent());
  dialog.setObjectName(QStringLiteral("dlgGrownup"));
  dialog.setWindowTitle(QString::fromUtf8(kMessageTitle));
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(kScreenMargins);
  layout->setSpacing(10);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  QLabel* question = NewLabel(&dialog, QStringLiteral("lblQuestion"),
                              MessageTextForDisplay(text));
  QLineEdit* answer = NewBox(&dialog, QStringLiteral("txtAnswer"), question);
  // Half- and full-width digits, whichever the input method gives.
  answer->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9\\x{FF10}-\\x{FF19}]{0,6}")),
      answer));
  answer->setMaxLength(6);
  answer->setAlignment(Qt::AlignCenter);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* ok =
      NewButton(&dialog, QStringLiteral("cmdOK"), QStringLiteral("OK"), 80);
  QPushButton* cancel = NewButton(&dialog, QStringLiteral("cmdCancel"),
                                  QStringLiteral("キャンセル"), 80);
  // Enter in the box gives the answer; the box itself starts empty.
  ok->setDefault(true);
  buttons->addButton(ok, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancel, QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog,
                   &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog,
                   &QDialog::reject);
  layout->addWidget(question);
  layout->addWidget(answer);
  layout->addWidget(buttons);
  ApplyScreenLook(&dialog);
  ApplyScreenScale(&dialog);
  answer->setFocus();
  // Cancelling or closing gives nullopt. OK may give an empty string, as the validator allows none
  // to six digits, and full-width digits come back as typed, so the caller must handle both.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return answer->text().toStdString();
}

std::optional<std::string> QtServices::RunFileDialog(
    const FileDialogRequest& request, bool save) {
  QFileDialog dialog(DialogParent(), QString::fromStdString(request.title));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave
                            : QFileDialog::AcceptOpen);
  // AnyFile lets the user type a name that does not exist yet.
  dialog.setFileMode(request.must_exist ? QFileDialog::ExistingFile
                                        : QFileDialog::AnyFile);
  QFileDialog::Options options;
  if (non_native_ ||
      QGuiApplication::platformName() == QLatin1String("offscreen")) {
    options |= QFileDialog::DontUseNativeDialog;
  }
  if (!request.confirm_overwrite) options |= QFileDialog::DontConfirmOverwrite;
  dialog.setOptions(options);
  QStringList filters;
  // A label Text with patterns *.txt;*.csv becomes Text (*.txt *.csv). A label with an opening
  // parenthesis of its own is used as it stands, and its patterns are ignored.
  for (const auto& [label, patterns] : request.filters) {
    QString qlabel = QString::fromStdString(label);
    QString qpatterns = QString::fromStdString(patterns);
    qpatterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt reads the patterns from the parentheses of the label.
    filters << (qlabel.contains(QLatin1Char('('))
                    ? qlabel
                    : QStringLiteral("%1 (%2)").arg(qlabel, qpatterns));
  }
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!request.initial_name.empty()) {
    dialog.selectFile(QString::fromStdString(request.initial_name));
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.front().toStdString();
}

std::optional<std::string> QtServices::OpenFileDialog(
    const FileDialogRequest& request) {
  return RunFileDialog(request, false);
}

std::optional<std::string> QtServices::SaveFileDialog(
    const FileDialogRequest& request) {
  return RunFileDialog(request, true);
}

void QtServices::Beep() { QApplication::beep(); }

void QtServices::Speak(const std::string& text) {
  voice_.Say(QString::fromStdString(text));
}

bool QtServices::VoiceAvailable() { return voice_.Available(); }

// Qt stacks override cursors, so two calls with true need two with false. A false too many does
// nothing, which keeps it from popping a cursor set elsewhere.
void QtServices::SetBusy(bool busy) {
  if (busy) {
    ++busy_depth_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (busy_depth_ > 0) {
    --busy_depth_;
    QApplication::restoreOverrideCursor();
  }
}

void QtServices::SetClipboardText(const std::string& text) {
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

// Handlers run inside this call and may come back into the code that made it.
void QtServices::DoEvents() { QCoreApplication::processEvents(); }

namespace {

// Shown by hand rather than by QProgressDialog's own estimate, which needs
// a known total; events run at most every 50 ms, so that painting costs the
// operation little.
class QtProgress : public ProgressWindow {
 public:
  explicit QtProgress(QWidget* parent) : dialog_(parent) {
    dialog_.setWindowTitle(QString::fromUtf8(kMessageTitle));
    dialog_.setCancelButtonText(QStringLiteral("キャンセル"));
    dialog_.setWindowModality(Qt::ApplicationModal);
    // Otherwise reaching the maximum would reset and hide the window in mid-operation.
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    // Keeps the dialog from showing itself; Update decides when.
    dialog_.setMinimumDuration(std::numeric_limits<int>::max());
    dialog_.setMinimumWidth(360);
    dialog_.hide();
    started_.start();
  }

  void Update(const std::string& text, std::int64_t done,
              std::int64_t total) override {
    // The first call passes, as the clock is not yet valid. Later ones within 50 ms are dropped
    // whole, so a last update may never appear.
    if (painted_.isValid() && painted_.elapsed() < 50) return;
    painted_.start();
    // QProgressBar counts in int; a scale of thousands keeps any total.
    const int scale = total > 1'000'000'000 ? 1000 : 1;
    dialog_.setLabelText(QString::fromStdString(text));
    // A total of 5,000,000,000 becomes 5,000,000, which fits an int. A total of 0 leaves the range
    // empty, which Qt shows as a busy bar.
    dialog_.setMaximum(static_cast<int>(total / scale));
    if (total > 0) dialog_.setValue(static_cast<int>(done / scale));
    // An operation shorter than a second shows no window.
    if (!dialog_.isVisible() && started_.elapsed() >= 1000) dialog_.show();
    // The operation holds this thread, so a click on キャンセル arrives only when events run.
    QCoreApplication::processEvents();
  }

  // Only reports the click; the caller must ask regularly and stop by itself.
  bool Cancelled() override { return dialog_.wasCanceled(); }

 private:
  QProgressDialog dialog_;
  QElapsedTimer started_;
  QElapsedTimer painted_;
};

}  // namespace

// The caller owns the window, which closes when the object is destroyed.
std::unique_ptr<ProgressWindow> QtServices::BeginProgress() {
  return std::make_unique<QtProgress>(DialogParent());
}

}  // namespace wadorimina::shell
