#include "shell/qt_voice.h"

#include <QGuiApplication>
#include <QLocale>
#include <QObject>
#include <QTextToSpeech>
#include <QThread>
#include <deque>

namespace wadorimina::shell {

// Lives on the voice's thread; everything here runs there.
class VoiceWorker : public QObject {
 public:
  explicit VoiceWorker(QtVoice& voice) : voice_(voice) {}

  void SetUp() {
    if (!voice_.server_->WaitReady(std::chrono::seconds(3))) {
      voice_.Report(false);
      return;
    }
    speech_ = new QTextToSpeech(this);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    bool found = false;
    if (speech_->state() != QTextToSpeech::Error) {
      for (const QLocale& locale : speech_->availableLocales()) {
        found |= locale.language() == QLocale::Japanese;
      }
    }
    if (found) {
      speech_->setLocale(japanese);
      found = speech_->locale().language() == QLocale::Japanese;
    }
    if (found) {
      speech_->setRate(QtVoice::kChildRate);
      QObject::connect(speech_, &QTextToSpeech::stateChanged, this,
                       [this](QTextToSpeech::State state) {
                         if (state == QTextToSpeech::Ready) SayNext();
                       });
    }
    found_ = found;
    voice_.Report(found);
  }

  void Say(const QString& text) {
    if (!found_) return;
    // A voice that never finishes (no sound device) must not hoard lines.
    if (waiting_.size() >= kMostWaiting) waiting_.pop_front();
    waiting_.push_back(text);
    if (speech_->state() == QTextToSpeech::Ready) SayNext();
  }

 private:
  static constexpr std::size_t kMostWaiting = 16;

  void SayNext() {
    if (waiting_.empty()) return;
    const QString text = waiting_.front();
    waiting_.pop_front();
    speech_->say(text);
  }

  QtVoice& voice_;
  QTextToSpeech* speech_ = nullptr;
  bool found_ = false;
  std::deque<QString> waiting_;
};

QtVoice::QtVoice() = default;

QtVoice::~QtVoice() {
  if (!thread_) return;
  thread_->quit();
  // A voice stuck in speech-dispatcher is left behind rather than waited
  // for: the program is ending anyway, and ending the server frees it.
  if (thread_->wait(1000)) delete thread_;
  server_.reset();
}

void QtVoice::Start() {
  std::call_once(started_, [this] {
    // Nobody hears an offscreen run (tests, checks), and the speech-dispatcher
    // it would start outlives it.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
      Report(false);
      return;
    }
    server_ = SpeechServer::Start(SpeechServerParentFolder());
    if (!server_) {
      Report(false);
      return;
    }
    // Read by libspeechd when Qt's speech plugin connects, on the voice's
    // thread; set here, before that thread exists.
    qputenv("SPEECHD_ADDRESS", QByteArray::fromStdString(server_->Address()));
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("voice"));
    worker_ = new VoiceWorker(*this);
    worker_->moveToThread(thread_);
    QObject::connect(thread_, &QThread::finished, worker_,
                     &QObject::deleteLater);
    thread_->start();
    VoiceWorker* worker = worker_;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->SetUp(); }, Qt::QueuedConnection);
  });
}

void QtVoice::Report(bool found) {
  {
    std::lock_guard lock(mutex_);
    found_ = found ? Found::kYes : Found::kNo;
  }
  answered_.notify_all();
}

void QtVoice::Say(const QString& text) {
  Start();
  VoiceWorker* worker = worker_;
  if (!worker) return;
  QMetaObject::invokeMethod(
      worker, [worker, text] { worker->Say(text); }, Qt::QueuedConnection);
}

bool QtVoice::Available(int wait_ms) {
  Start();
  std::unique_lock lock(mutex_);
  if (!waited_) {
    answered_.wait_for(lock, std::chrono::milliseconds(wait_ms),
                       [this] { return found_ != Found::kUnknown; });
    waited_ = true;
  }
  return found_ == Found::kYes;
}

}  // namespace wadorimina::shell
