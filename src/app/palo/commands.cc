#include "app/palo/commands.h"

#include <chrono>
#include <filesystem>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <variant>

#include "app/palo/command_line.h"
#include "app/palo/terminal.h"
#include "haiku/composer.h"
#include "reading/kana.h"
#include "reading/utf8.h"
#include "shell/app_context.h"
#include "shell/startup.h"
#include "shell/store_failures.h"
#include "shiritori/game.h"
#include "store/settings.h"
#include "store/store.h"
#include "store/word_records.h"
#include "word_list/word_list.h"

namespace wadorimina::palo {

namespace {

using word_list::ExportStatus;
using word_list::ImportStatus;

class NoHaikuView : public haiku::HaikuView {
 public:
  void SetTitle(const std::string&) override {}
  void SetRow(int, const std::string&, const std::string&) override {}
  void FocusStart() override {}
};

bool IsStandardStream(const std::string& file) {
  return file == kStandardStream;
}

// How messages name the word-list file.
std::string ListName(const Call& call) {
  if (!IsStandardStream(call.file)) return call.file;
  return call.command == Command::kExport ? "（標準出力）" : "（標準入力）";
}

// The data file that --data-folder names, there once this returns true:
// the same file as the program started from the menu, copied from the
// installed one on first use as the program would.
bool FindDataFolderFile(Call& call, const app::Surroundings& surroundings,
                        Terminal& terminal) {
  const std::filesystem::path folder =
      call.data_folder->empty() ? app::DefaultDataFolder(surroundings)
                                : std::filesystem::path(*call.data_folder);
  if (auto message =
          app::SeedDataFolder(folder, app::FindDefaultDataFile(surroundings))) {
    terminal.err << AsLines(*message);
    return false;
  }
  call.data = (folder / shell::kDataFileName).string();
  return true;
}

// Opens the data file into the run's context; prints why it cannot.
bool OpenData(shell::AppContext& app, const Call& call,
              const Environment& environment, Terminal& terminal) {
  app.data.DataFilePath = call.data;
  store::OpenOptions options = environment.open;
  // Only a game and a haiku draw words.
  options.build_draw_index =
      call.command == Command::kPlay || call.command == Command::kHaiku;
  auto opened = store::Store::Open(call.data, options);
  if (auto* error = std::get_if<store::OpenError>(&opened)) {
    std::string message = store::OpenErrorMessage(*error);
    // Someone who has only ever started the program from the menu has no
    // data file here.
    if (error->kind == store::OpenErrorKind::kMissing && !call.data_given &&
        !call.data_folder) {
      message += "\rメニューから始めたワドリミナのデータファイル（" +
                 (app::DefaultDataFolder(environment.surroundings) /
                  shell::kDataFileName)
                     .string() +
                 "）は、palo --data-folder で使えます。";
    }
    terminal.err << AsLines(message);
    return false;
  }
  app.data.DataFile =
      std::move(std::get<std::unique_ptr<store::Store>>(opened));
  if (environment.opened) environment.opened(app.db());
  return true;
}

// A progress line on standard error, for a person watching long work: it
// appears after a second and is erased before the closing message.
class ProgressLine {
 public:
  explicit ProgressLine(Terminal& terminal) : terminal_(terminal) {}
  ~ProgressLine() {
    if (shown_) terminal_.err << "\r\033[K" << std::flush;
  }
  word_list::ProgressFn Fn() {
    if (!terminal_.err_is_terminal) return {};
    return [this](const word_list::ProgressStep& step) {
      const auto now = std::chrono::steady_clock::now();
      if (now - start_ < std::chrono::seconds(1) ||
          now - last_ < std::chrono::milliseconds(200)) {
        return true;
      }
      last_ = now;
      shown_ = true;
      terminal_.err << "\r\033[K" << word_list::ProgressText(step)
                    << std::flush;
      return true;
    };
  }

 private:
  Terminal& terminal_;
  const std::chrono::steady_clock::time_point start_ =
      std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_;
  bool shown_ = false;
};

int Import(const Call& call, shell::AppContext& app, Terminal& terminal) {
  word_list::ImportResult result;
  {
    ProgressLine progress(terminal);
    if (IsStandardStream(call.file)) {
      StreamByteSource source(terminal.in);
      result = word_list::ImportWordList(app.db(), source, call.clear,
                                         progress.Fn());
    } else {
      // Refuses a folder, a device or a FIFO by name, as the screen does.
      result = word_list::ImportWordListFile(app.db(), call.file, call.clear,
                                             progress.Fn());
    }
  }
  const std::string message = word_list::ImportMessage(result, ListName(call));
  (result.status == ImportStatus::kDone ? terminal.out : terminal.err)
      << AsLines(message);
  return result.status == ImportStatus::kDone ? kExitOk : kExitFailed;
}

int Export(const Call& call, shell::AppContext& app, Terminal& terminal) {
  word_list::ExportResult result;
  {
    ProgressLine progress(terminal);
    if (IsStandardStream(call.file)) {
      StreamByteSink sink(terminal.out);
      result = word_list::WriteWordList(app.db(), /*with_season_word=*/true,
                                        sink, progress.Fn());
      if (result.status == ExportStatus::kDone && !terminal.out.flush()) {
        result.status = ExportStatus::kWriteFailed;
      }
    } else {
      result = word_list::ExportWordList(app.db(), call.file, progress.Fn());
    }
  }
  const std::string message = word_list::ExportMessage(result, ListName(call));
  // Standard output carries the list itself.
  (result.status == ExportStatus::kDone && !IsStandardStream(call.file)
       ? terminal.out
       : terminal.err)
      << AsLines(message);
  return result.status == ExportStatus::kDone ? kExitOk : kExitFailed;
}

// Needs no data file: nothing is stored.
int Check(const Call& call, Terminal& terminal) {
  // Said as found: a file may have a problem on every line.
  const auto say = [&](const word_list::ListProblem& problem) {
    (problem.skipped || problem.warning ? terminal.out : terminal.err)
        << AsLines(problem.reason);
  };
  word_list::ListCheck check;
  if (IsStandardStream(call.file)) {
    StreamByteSource source(terminal.in);
    check = word_list::CheckWordList(source, call.clear, ListName(call), say);
  } else {
    check = word_list::CheckWordListFile(call.file, call.clear, say);
  }
  terminal.out << "レコード " << check.records << "、言葉 " << check.words
               << "、読み飛ばし " << check.skipped << "、失敗 "
               << check.failures;
  // Warnings leave the status alone: a read takes those records.
  if (check.warnings > 0) terminal.out << "、注意 " << check.warnings;
  terminal.out << "\n";
  return check.failures == 0 ? kExitOk : kExitFailed;
}

void SeedRandom(const Call& call, shell::Random& random) {
  if (call.seed) {
    random.Seed(*call.seed);
  } else {
    random.SeedFromClock();
  }
}

int Haiku(const Call& call, shell::AppContext& app, Terminal& terminal) {
  TerminalServices services(terminal.out);
  app.services = &services;
  SeedRandom(call, app.random);
  NoHaikuView view;
  haiku::HaikuComposer composer(app, view);
  terminal.out << haiku::HaikuTitle(app.settings) << "\n";
  bool all_composed = true;
  for (int i = 1; i <= call.count; ++i) {
    composer.ComposeHaiku();
    terminal.out << "\n[" << i << "]\n";
    for (const haiku::Segment& segment : composer.LastPoem()) {
      terminal.out << "  " << segment.text << "（" << segment.reading << "、"
                   << reading::CountSounds(segment.reading) << "音）\n";
    }
    if (composer.LastPoem().empty()) all_composed = false;
    terminal.out << "  " << composer.LastClip() << "\n";
  }
  app.services = nullptr;
  return all_composed ? kExitOk : kExitFailed;
}

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// "reading writing" on one line: the writing follows the first blank.
void SplitAtBlank(const std::string& line, std::string& first,
                  std::string& rest) {
  const std::u32string text = reading::ToU32(store::TrimBlanks(line));
  std::size_t blank = 0;
  while (blank < text.size() && !IsBlank(text[blank])) ++blank;
  first = reading::ToU8(text.substr(0, blank));
  rest = store::TrimBlanks(reading::ToU8(text.substr(blank)));
}

int Play(const Call& call, shell::AppContext& app, Terminal& terminal) {
  using shiritori::Box;
  SeedRandom(call, app.random);
  TerminalGameView view(terminal.out);
  shiritori::ShiriGame game(
      view, [&app]() -> store::Store& { return app.db(); }, app.settings,
      app.random);
  game.Prepare();
  view.Attach(&game);
  terminal.out << app.settings.MyName << "としりとり（空の行で降参）\n";
  game.StartGame();
  auto prompt = [&](const char* text) {
    if (terminal.in_is_terminal) terminal.out << text << std::flush;
  };
  while (game.GameRunning()) {
    prompt("よみ> ");
    std::string line;
    if (!std::getline(terminal.in, line) || store::TrimBlanks(line).empty()) {
      terminal.out << "  " << game.LossEnding(shiritori::Side::kPlayer) << "\n";
      game.StopGame();
      break;
    }
    std::string typed, writing;
    SplitAtBlank(line, typed, writing);
    view.your_talk = typed;
    const int beeps = view.beeps;
    game.TakeReading();
    if (view.beeps != beeps) {
      // The game screen beeps at a reading that is no kana; so does a
      // terminal, when a person is at it.
      if (terminal.err_is_terminal) terminal.err << '\a' << std::flush;
      continue;
    }
    if (writing.empty()) {
      prompt("ことば（同じなら Enter）> ");
      std::string second;
      if (std::getline(terminal.in, second)) {
        writing = store::TrimBlanks(second);
      }
    }
    if (!writing.empty()) view.your_word = writing;
    game.EnterInWord();
    game.PlayerTurn();
  }
  return kExitOk;
}

int Stats(shell::AppContext& app, Terminal& terminal) {
  std::map<std::u32string, std::int64_t> heads;
  std::map<int, std::int64_t> sounds;
  std::map<std::string, std::int64_t> parts, seasons;
  std::int64_t total = 0, learned = 0;
  app.db().ForEachWord([&](const store::WordRow& row) {
    ++total;
    const std::u32string reading = reading::ToU32(row.reading);
    ++heads[reading.substr(0, 1)];
    ++sounds[row.sounds];
    const std::string none(store::kNone);
    ++parts[row.part_of_speech.value_or(none)];
    ++seasons[row.season_word.value_or(none)];
    if (!row.part_of_speech) ++learned;
  });
  std::ostream& out = terminal.out;
  out << "言葉: " << total << "\n";
  out << "しりとりでおぼえた言葉（品詞なし）: " << learned << "\n";
  out << "絵のある言葉: " << app.db().CountWordsWithPictures() << "\n";
  out << "\n頭の文字ごと:\n";
  for (const auto& [head, n] : heads) {
    out << "  " << reading::ToU8(head) << " " << n << "\n";
  }
  out << "\n音の数ごと:\n";
  for (const auto& [count, n] : sounds) {
    out << "  " << count << "音 " << n << "\n";
  }
  out << "\n品詞ごと:\n";
  for (const auto& [part, n] : parts) out << "  " << part << " " << n << "\n";
  out << "\n季語ごと:\n";
  for (const auto& [season, n] : seasons) {
    out << "  " << season << " " << n << "\n";
  }
  out << "\n"
      << store::RecordText(
             store::Summarise(app.db().GameRecords(), store::Today()));
  return kExitOk;
}

// What could not be done, for a failure that the work has no report of its
// own for.
std::string_view WorkOf(Command command) {
  switch (command) {
    case Command::kImport:
      return "読込みに失敗しました";
    case Command::kExport:
      return "保存できませんでした";
    case Command::kCheck:
      return "単語ファイルを調べられませんでした。";
    case Command::kHaiku:
      return "俳句の言葉を読めませんでした。";
    case Command::kStats:
      return "言葉を数えられませんでした。";
    case Command::kPlay:
    case Command::kNone:
      break;
  }
  return shell::kDataFileFailed;
}

// The message of a failure that escaped the work: Japanese, as the program
// tells it, and naming the data file only when the data file failed.
std::string FailureText(const std::exception& error, const Call& call,
                        shell::AppContext& app) {
  const store::Failure failure = app.data.DataFile
                                     ? app.data.DataFile->Classify(error)
                                     : store::FailureOf(error);
  const bool data_file_failed =
      failure.code != 0 && failure.kind != store::FailureKind::kMemory;
  const bool word_list_work = call.command == Command::kImport ||
                              call.command == Command::kExport ||
                              call.command == Command::kCheck;
  const std::string subject =
      word_list_work && !data_file_failed ? ListName(call) : call.data;
  return store::FailureMessage(WorkOf(call.command), subject, failure);
}

int RunCommand(const Call& call, shell::AppContext& app, Terminal& terminal) {
  if (call.command == Command::kHaiku || call.command == Command::kPlay) {
    // As at the program's start: told, and the work goes on with what was
    // read.
    if (auto failure = store::LoadSettings(app.db(), app.settings)) {
      terminal.err << AsLines(store::FailureMessage(
          shell::kSettingsNotRead, app.data.DataFilePath, *failure));
    }
  }
  switch (call.command) {
    case Command::kImport:
      return Import(call, app, terminal);
    case Command::kExport:
      return Export(call, app, terminal);
    case Command::kHaiku:
      return Haiku(call, app, terminal);
    case Command::kPlay:
      return Play(call, app, terminal);
    case Command::kStats:
      return Stats(app, terminal);
    case Command::kCheck:
    case Command::kNone:
      break;
  }
  return kExitUsage;
}

int RunOnData(Call call, const Environment& environment, Terminal& terminal) {
  shell::AppContext app;
  try {
    if (call.command == Command::kCheck) return Check(call, terminal);
    if (call.data_folder &&
        !FindDataFolderFile(call, environment.surroundings, terminal)) {
      return kExitFailed;
    }
    if (!OpenData(app, call, environment, terminal)) return kExitFailed;
    int status = RunCommand(call, app, terminal);
    // A large file's damage check may end while the work goes on; what it
    // found is told before palo ends, as the program tells it. Writes held
    // until it ends are kept first.
    store::Store& db = app.db();
    const bool found = db.HoldsWrites() ? !db.Checked() : db.TakeDamageFound();
    if (status == kExitOk && found) {
      terminal.err << AsLines(store::FailureMessage(
          shell::kDamageFound, call.data,
          store::Failure{store::FailureKind::kDamaged, 0}));
      status = kExitFailed;
    }
    if (auto lost = db.TakeHeldWritesLost()) {
      terminal.err << AsLines(
          store::FailureMessage(shell::kHeldWritesLost, call.data, *lost));
      status = kExitFailed;
    }
    return status;
  } catch (const std::exception& e) {
    terminal.err << AsLines(FailureText(e, call, app));
    return kExitFailed;
  }
}

}  // namespace

int RunPalo(const std::vector<std::string>& args, Terminal& terminal,
            const Environment& environment) {
  const Parsed parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    terminal.err << "palo: " << parsed.error << "\n"
                 << "「palo --help」で使い方を表示します\n";
    return kExitUsage;
  }
  const Call& call = parsed.call;
  if (call.help) {
    terminal.out << HelpText(call.command);
    return kExitOk;
  }
  if (call.version) {
    terminal.out << VersionText();
    return kExitOk;
  }
  return RunOnData(call, environment, terminal);
}

}  // namespace wadorimina::palo
