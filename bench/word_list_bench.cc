// Word-list files on a large vocabulary, each figure beside its peer in the
// same iteration:
//   clear-read of N lines (random and key order) beside the sqlite3 shell's
//     .import of the same rows as UTF-8 CSV into a table with a unique
//     (読み, 言葉) index;
//   add-read of N new words into the N just read, beside that clear-read;
//   add-read of N/10 stored words with the draw index built, beside the
//     same without it;
//   add-read of N new words, and of the N stored, into the N-word file
//     opened as the program opens it (the draw index built, and being
//     built), beside the same opened as palo opens it, each with its peak
//     memory;
//   palo's check of the N lines beside a clear-read of them as palo, each
//     with its peak memory;
//   save of N words beside `sqlite3 -csv` of the same rows to a file;
//   the first shiritori reply and the first haiku after opening the file and
//   after a clear-read, and opening with the settings beside the default
//   data file; the draw index's bytes per word; the peak memory of each
//   clear-read and of the add-read above what the process held just before,
//   beside that figure.
// N is 1,000,000, or WADORIMINA_BENCH_WORDS. Each benchmark reports the
// median of its repetitions; a table of the medians closes the output.
#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "data_files.h"
#include "haiku/composer.h"
#include "quiet.h"
#include "reading/cp932.h"
#include "reading/utf8.h"
#include "shiritori/game.h"
#include "store/settings.h"
#include "store/store.h"
#include "store/store_test_access.h"
#include "store/word_text.h"
#include "word_list/word_list.h"

namespace wadorimina {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int Words() {
  const char* n = std::getenv("WADORIMINA_BENCH_WORDS");
  return n && *n ? std::atoi(n) : 1'000'000;
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

using bench::OpenOrDie;

// Runs a shell command line; its wall time in seconds.
double Shell(const std::string& command) {
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) {
    throw std::runtime_error("failed: " + command);
  }
  return Since(start);
}

struct Row {
  std::string reading, word;
  store::Text part_of_speech, season_word;
};

std::string Quoted(const store::Text& value) {
  return "\"" + value.value_or("") + "\"";
}

// The same rows as a Shift_JIS word list and as UTF-8 CSV.
void WriteFiles(const std::vector<Row>& rows, const fs::path& list,
                const fs::path& csv) {
  std::ofstream out_list(list, std::ios::binary);
  std::ofstream out_csv(csv, std::ios::binary);
  const std::string header = "\"読み\",\"言葉\",\"品詞\",\"季語\"\r\n";
  out_list << *reading::Utf8ToCp932(header);
  out_csv << header;
  for (const Row& r : rows) {
    const std::string line = Quoted(r.reading) + "," + Quoted(r.word) + "," +
                             Quoted(r.part_of_speech) + "," +
                             Quoted(r.season_word) + "\r\n";
    out_list << *reading::Utf8ToCp932(line);
    out_csv << line;
  }
}

// Sound counts roughly as in a children's vocabulary: mostly 2 to 5.
std::vector<Row> MakeRows(int n, int first_number, std::mt19937_64& gen) {
  std::discrete_distribution<int> sounds({0, 2, 14, 26, 27, 16, 8, 4, 3});
  std::uniform_int_distribution<int> kana(0x3042, 0x3093);  // あ..ん
  std::uniform_int_distribution<int> percent(0, 99);
  const char* seasons[] = {"春", "夏", "秋", "冬", "新年"};
  const char* kanji[] = {"山", "川", "空", "花", "海", "森", "雪", "星"};
  std::vector<Row> rows;
  rows.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    std::u32string reading;
    const int count = sounds(gen);
    for (int k = 0; k < count; ++k) {
      char32_t c = static_cast<char32_t>(kana(gen));
      // Small kana would not count; keep every character a sound.
      if (c == U'ゃ' || c == U'ゅ' || c == U'ょ' || c == U'ぁ' || c == U'ぃ' ||
          c == U'ぅ' || c == U'ぇ' || c == U'ぉ' || c == U'っ' || c == U'ゎ') {
        c = U'か';
      }
      reading.push_back(c);
    }
    Row r;
    r.reading = reading::ToU8(reading);
    r.word =
        std::string(kanji[percent(gen) % 8]) + std::to_string(first_number + i);
    const int p = percent(gen);
    r.part_of_speech = p < 70   ? store::Text("名詞")
                       : p < 75 ? store::Text("独立語")
                       : p < 90 ? store::Text("動詞")
                                : std::nullopt;
    if (percent(gen) < 6) r.season_word = seasons[percent(gen) % 5];
    rows.push_back(std::move(r));
  }
  return rows;
}

bool KeyLess(const Row& a, const Row& b) {
  return a.reading != b.reading ? a.reading < b.reading : a.word < b.word;
}

struct Files {
  fs::path dir;
  int words = 0;
  fs::path random_list, random_csv, sorted_list, sorted_csv;
  fs::path new_list, stored_list;
  std::string default_file;  // a copy of the shipped data file
  std::string big_file;      // the default file after a clear-read of N

  Files() {
    dir = bench::MakeTempDir("word-list-bench");
    words = Words();
    std::mt19937_64 gen(20261220);
    std::vector<Row> rows = MakeRows(words, 0, gen);
    random_list = dir / "random.TXT";
    random_csv = dir / "random.csv";
    WriteFiles(rows, random_list, random_csv);

    // N/10 of the stored words with another part of speech, so that each
    // changes its row and its place in the index.
    std::vector<Row> stored;
    for (std::size_t i = 0; i < rows.size(); i += 10) {
      Row r = rows[i];
      r.part_of_speech = r.part_of_speech == store::Text("名詞")
                             ? store::Text("独立語")
                             : store::Text("名詞");
      stored.push_back(r);
    }
    stored_list = dir / "stored.TXT";
    WriteFiles(stored, stored_list, dir / "stored.csv");

    std::sort(rows.begin(), rows.end(), KeyLess);
    sorted_list = dir / "sorted.TXT";
    sorted_csv = dir / "sorted.csv";
    WriteFiles(rows, sorted_list, sorted_csv);

    new_list = dir / "new.TXT";
    WriteFiles(MakeRows(words, words, gen), new_list, dir / "new.csv");

    default_file = (dir / "default" / "PALODT.MDB").string();
    fs::create_directories(dir / "default");
    fs::copy_file(WADORIMINA_DEFAULT_DATA, default_file);
    big_file = (dir / "big" / "PALODT.MDB").string();
    fs::create_directories(dir / "big");
    fs::copy_file(WADORIMINA_DEFAULT_DATA, big_file);
    auto big = OpenOrDie(big_file);
    const auto result =
        word_list::ImportWordListFile(*big, random_list.string(), true);
    if (result.status != word_list::ImportStatus::kDone) {
      throw std::runtime_error(word_list::ImportMessage(result, "random"));
    }
  }
  ~Files() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // A fresh copy of a data file (with its WAL, if any, checkpointed first).
  std::string Copy(const std::string& from, const std::string& name) const {
    const fs::path to = dir / name / "PALODT.MDB";
    std::error_code ec;
    fs::remove_all(to.parent_path(), ec);
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to);
    return to.string();
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

// Medians for the closing table: name -> seconds per repetition.
std::map<std::string, std::vector<double>> figures;

void Record(benchmark::State& state, const std::string& name, double ours,
            const std::string& peer_name, double peer) {
  figures[name].push_back(ours);
  figures[peer_name].push_back(peer);
  state.SetIterationTime(ours);
  state.counters["ours_s"] = ours;
  state.counters["peer_s"] = peer;
  state.counters["ratio"] = ours / peer;
}

void ExpectDone(const word_list::ImportResult& r) {
  if (r.status != word_list::ImportStatus::kDone) {
    throw std::runtime_error(word_list::ImportMessage(r, "bench"));
  }
}

double ShellImport(const fs::path& csv) {
  const Files& f = TheFiles();
  const fs::path db = f.dir / "peer.db";
  std::error_code ec;
  fs::remove(db, ec);
  const fs::path script = f.dir / "import.sql";
  std::ofstream(script) << "CREATE TABLE t (読み TEXT, 言葉 TEXT, 品詞 TEXT, "
                           "季語 TEXT);\n"
                           "CREATE UNIQUE INDEX tk ON t (読み, 言葉);\n"
                           ".import --csv --skip 1 '"
                        << csv.string() << "' t\n";
  return Shell("sqlite3 '" + db.string() + "' < '" + script.string() + "'");
}

// The process's memory in MiB, from /proc/self/status: "VmRSS" now, or
// "VmHWM" its peak since the last Reset.
double MemoryMiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) {
      return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
  }
  return 0;
}

// The peak of what runs between its making and Above, beside what the
// process held at rest just before.
class PeakMemory {
 public:
  PeakMemory() {
    // Writing 5 resets the peak (VmHWM) to what is held now.
    std::ofstream("/proc/self/clear_refs") << "5";
    rest_ = MemoryMiB("VmRSS");
  }
  double rest() const { return rest_; }
  double Above() const { return MemoryMiB("VmHWM") - rest_; }

 private:
  double rest_ = 0;
};

// Runs work in a child process, so that its peak is its own and not what
// the benchmarks before it left in this one; the figures work returns.
std::vector<double> InChild(const std::function<std::vector<double>()>& work) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) throw std::runtime_error("no pipe");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("no fork");
  if (child == 0) {
    ::close(pipe_ends[0]);
    // What this process freed before, still resident, would take the
    // child's first allocations and hide them from its peak.
    ::malloc_trim(0);
    int code = 0;
    try {
      const std::vector<double> figures = work();
      const std::size_t n = figures.size();
      code =
          ::write(pipe_ends[1], &n, sizeof n) == sizeof n &&
                  ::write(pipe_ends[1], figures.data(), n * sizeof(double)) ==
                      static_cast<ssize_t>(n * sizeof(double))
              ? 0
              : 1;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      code = 1;
    }
    ::_exit(code);
  }
  ::close(pipe_ends[1]);
  std::size_t n = 0;
  std::vector<double> figures;
  if (::read(pipe_ends[0], &n, sizeof n) == sizeof n && n < 64) {
    figures.resize(n);
    if (::read(pipe_ends[0], figures.data(), n * sizeof(double)) !=
        static_cast<ssize_t>(n * sizeof(double))) {
      figures.clear();
    }
  }
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || figures.size() != n) {
    throw std::runtime_error("the measuring child failed");
  }
  return figures;
}

void ClearRead(benchmark::State& state, bool sorted) {
  Files& f = TheFiles();
  const fs::path& list = sorted ? f.sorted_list : f.random_list;
  const fs::path& csv = sorted ? f.sorted_csv : f.random_csv;
  const std::string name =
      sorted ? "clear-read key order" : "clear-read random";
  for (auto _ : state) {
    const std::string path = f.Copy(f.default_file, "clear");
    auto db = OpenOrDie(path);
    const PeakMemory memory;
    const auto start = Clock::now();
    ExpectDone(word_list::ImportWordListFile(*db, list.string(), true));
    const double ours = Since(start);
    // The peak runs on until the draw index is whole again.
    db->CountShiritoriWords({});
    figures[name + ": index whole"].push_back(Since(start));
    figures[name + ": MiB above rest"].push_back(memory.Above());
    figures[name + ": MiB at rest"].push_back(memory.rest());
    db.reset();
    Record(state, name, ours, name + ": sqlite3 .import", ShellImport(csv));
  }
}

void BM_ClearReadRandom(benchmark::State& state) { ClearRead(state, false); }
void BM_ClearReadKeyOrder(benchmark::State& state) { ClearRead(state, true); }

// The clear-read and then an add-read of N new words into what it read.
void BM_AddReadNew(benchmark::State& state) {
  Files& f = TheFiles();
  for (auto _ : state) {
    const std::string path = f.Copy(f.default_file, "add-new");
    auto db = OpenOrDie(path);
    auto start = Clock::now();
    ExpectDone(
        word_list::ImportWordListFile(*db, f.random_list.string(), true));
    const double clear = Since(start);
    const PeakMemory memory;
    start = Clock::now();
    ExpectDone(word_list::ImportWordListFile(*db, f.new_list.string(), false));
    const double add = Since(start);
    db->CountShiritoriWords({});
    figures["add-read N new into N: MiB above rest"].push_back(memory.Above());
    figures["add-read N new into N: MiB at rest"].push_back(memory.rest());
    Record(state, "add-read N new into N", add,
           "add-read: the clear-read before it", clear);
  }
}

// An add-read into the N-word file opened as the program opens it: with
// the draw index built first, and while it is being built (the read chosen
// the moment the file opens). Beside the same read opened as palo opens
// it, without the index. Each in a process
// of its own; the peak runs until the index is whole again after the read,
// above the program at rest with its index built (palo's above its own).
// Of N new words, and of the N stored words read again.
enum class Index { kNone, kBuilt, kBuilding };

struct AsTheProgram {
  double read_s = 0;   // the read
  double whole_s = 0;  // until the index is whole after it
  double rest_mib = 0;
  double peak_mib = 0;
};

AsTheProgram ReadAsTheProgram(Index index, const fs::path& list) {
  const Files& f = TheFiles();
  const std::vector<double> got = InChild([&] {
    store::OpenOptions options;
    options.build_draw_index = index != Index::kNone;
    auto opened = store::Store::Open(f.Copy(f.big_file, "as-program"), options);
    auto& db = std::get<std::unique_ptr<store::Store>>(opened);
    if (index == Index::kBuilt) db->CountShiritoriWords({});
    const PeakMemory memory;
    const auto start = Clock::now();
    ExpectDone(word_list::ImportWordListFile(*db, list.string(), false));
    const double read = Since(start);
    if (index != Index::kNone) db->CountShiritoriWords({});
    return std::vector<double>{read, Since(start), memory.rest(),
                               memory.rest() + memory.Above()};
  });
  return {got[0], got[1], got[2], got[3]};
}

void BM_AddReadAsTheProgram(benchmark::State& state) {
  Files& f = TheFiles();
  const struct {
    const char* name;
    const fs::path& list;
  } lists[] = {{"N new", f.new_list}, {"the N stored", f.random_list}};
  const struct {
    const char* name;
    Index index;
  } cases[] = {{"index built", Index::kBuilt}, {"mid-build", Index::kBuilding}};
  for (auto _ : state) {
    for (const auto& list : lists) {
      const std::string read = std::string("add-read of ") + list.name;
      const AsTheProgram palo = ReadAsTheProgram(Index::kNone, list.list);
      figures[read + " as palo: MiB above its rest"].push_back(palo.peak_mib -
                                                               palo.rest_mib);
      figures[read + " as palo: MiB at rest"].push_back(palo.rest_mib);
      double rest = 0;
      for (const auto& c : cases) {
        const AsTheProgram ours = ReadAsTheProgram(c.index, list.list);
        if (c.index == Index::kBuilt) rest = ours.rest_mib;
        const std::string name = read + ", " + c.name;
        figures[name + ": MiB above rest"].push_back(ours.peak_mib - rest);
        figures[name + ": index whole"].push_back(ours.whole_s);
        figures[name].push_back(ours.read_s);
      }
      figures[read + ": the program's MiB at rest"].push_back(rest);
      figures[read + " as palo"].push_back(palo.read_s);
    }
    state.SetIterationTime(figures["add-read of N new, index built"].back());
  }
}

// N/10 stored words, each changing its part of speech.
void BM_AddReadStored(benchmark::State& state) {
  Files& f = TheFiles();
  for (auto _ : state) {
    auto with = OpenOrDie(f.Copy(f.big_file, "with-index"));
    with->CountShiritoriWords(store::ShiritoriFilter{});  // built
    auto start = Clock::now();
    ExpectDone(
        word_list::ImportWordListFile(*with, f.stored_list.string(), false));
    const double built = Since(start);
    with.reset();
    auto without = OpenOrDie(f.Copy(f.big_file, "without-index"));
    store::StoreTestAccess::ForgetIndex(*without);
    start = Clock::now();
    ExpectDone(
        word_list::ImportWordListFile(*without, f.stored_list.string(), false));
    Record(state, "add-read N/10 stored, index built", built,
           "add-read N/10 stored, no index", Since(start));
  }
}

// Each in a process of its own, its peak above its own rest.
void BM_Check(benchmark::State& state) {
  Files& f = TheFiles();
  for (auto _ : state) {
    const std::vector<double> check = InChild([&] {
      const PeakMemory memory;
      const auto start = Clock::now();
      const word_list::ListCheck checked = word_list::CheckWordListFile(
          f.random_list.string(), true, [](const word_list::ListProblem&) {});
      if (checked.failures > 0) throw std::runtime_error("the check failed");
      return std::vector<double>{Since(start), memory.Above()};
    });
    const std::vector<double> read = InChild([&] {
      auto opened = store::Store::Open(f.Copy(f.default_file, "check"),
                                       {.build_draw_index = false});
      auto& db = std::get<std::unique_ptr<store::Store>>(opened);
      const PeakMemory memory;
      const auto start = Clock::now();
      ExpectDone(
          word_list::ImportWordListFile(*db, f.random_list.string(), true));
      return std::vector<double>{Since(start), memory.Above()};
    });
    figures["check of N lines: MiB above rest"].push_back(check[1]);
    figures["check: the clear-read as palo: MiB above rest"].push_back(read[1]);
    Record(state, "check of N lines", check[0], "check: the clear-read as palo",
           read[0]);
  }
}

void BM_Save(benchmark::State& state) {
  Files& f = TheFiles();
  auto db = OpenOrDie(f.big_file);
  const fs::path out = f.dir / "saved.TXT";
  const fs::path csv = f.dir / "saved.csv";
  for (auto _ : state) {
    auto start = Clock::now();
    const auto result = word_list::ExportWordList(*db, out.string());
    if (result.status != word_list::ExportStatus::kDone) {
      throw std::runtime_error(word_list::ExportMessage(result, "save"));
    }
    const double ours = Since(start);
    const double peer = Shell("sqlite3 -csv '" + f.big_file +
                              "' \"SELECT 読み, 言葉, 品詞, 季語 FROM Ｔ言葉 "
                              "ORDER BY 読み, 言葉\" > '" +
                              csv.string() + "'");
    Record(state, "save N", ours, "save: sqlite3 -csv", peer);
  }
}

// --- the first reply and haiku ---

using bench::NullGameView;
using bench::QuietHaikuView;
using bench::QuietServices;

double FirstHaiku(shell::AppContext& app) {
  QuietServices services;
  QuietHaikuView view;
  app.services = &services;
  app.random.Seed(7);
  app.settings.MyName = "ぽりん";
  app.settings.HaikuMae = app.settings.HaikuNaka = app.settings.HaikuAto =
      "適当";
  app.settings.MaeKigo = app.settings.NakaKigo = app.settings.AtoKigo =
      "(無視)";
  haiku::HaikuComposer composer(app, view);
  composer.StartHaikuScreen();
  const auto start = Clock::now();
  composer.ComposeHaiku();
  return Since(start);
}

// Opening and loading the settings, then at once the first reply; then the
// same on a fresh open with the first haiku.
void BM_FirstAfterOpening(benchmark::State& state) {
  Files& f = TheFiles();
  for (auto _ : state) {
    auto start = Clock::now();
    {
      auto db = OpenOrDie(f.default_file);
      store::Settings s;
      store::LoadSettings(*db, s);
    }
    const double open_default = Since(start);
    start = Clock::now();
    double reply = 0;
    {
      auto db = OpenOrDie(f.big_file);
      store::Settings s;
      store::LoadSettings(*db, s);
      const double open_big = Since(start);
      Record(state, "open N words + settings", open_big,
             "open the default file + settings", open_default);
      reply = bench::FirstReply(*db);
    }
    figures["first reply after opening N"].push_back(reply);
    shell::AppContext app;
    app.data.DataFilePath = f.big_file;
    app.data.DataFile = OpenOrDie(f.big_file);
    figures["first haiku after opening N"].push_back(FirstHaiku(app));
    state.counters["index_bytes_per_word"] =
        static_cast<double>(
            store::StoreTestAccess::IndexMemoryBytes(app.db())) /
        static_cast<double>(app.db().CountWords());
    figures["index bytes per word"].push_back(
        state.counters["index_bytes_per_word"]);
  }
}

void BM_FirstAfterClearRead(benchmark::State& state) {
  Files& f = TheFiles();
  for (auto _ : state) {
    const std::string path = f.Copy(f.default_file, "first");
    shell::AppContext app;
    app.data.DataFilePath = path;
    app.data.DataFile = OpenOrDie(path);
    ExpectDone(
        word_list::ImportWordListFile(app.db(), f.random_list.string(), true));
    const double reply = bench::FirstReply(app.db());
    figures["first reply after a clear-read"].push_back(reply);
    ExpectDone(
        word_list::ImportWordListFile(app.db(), f.sorted_list.string(), true));
    const double haiku = FirstHaiku(app);
    figures["first haiku after a clear-read"].push_back(haiku);
    state.SetIterationTime(reply);
    state.counters["reply_s"] = reply;
    state.counters["haiku_s"] = haiku;
  }
}

// Building the draw index at opening, beside a bare read of the same
// columns of every row on a connection of its own.
void BM_IndexBuild(benchmark::State& state) {
  Files& f = TheFiles();
  for (auto _ : state) {
    auto start = Clock::now();
    {
      SQLite::Database db(f.big_file, SQLite::OPEN_READONLY);
      SQLite::Statement q(
          db, "SELECT kid, 読み, 文字数, 発音数, 品詞, 季語 FROM Ｔ言葉");
      std::int64_t bytes = 0;
      while (q.executeStep()) {
        bytes += q.getColumn(1).getBytes() + q.getColumn(4).getBytes() +
                 q.getColumn(5).getBytes() + q.getColumn(2).getInt();
      }
      benchmark::DoNotOptimize(bytes);
    }
    const double scan = Since(start);
    start = Clock::now();
    auto db = OpenOrDie(f.big_file);
    const double open = Since(start);
    benchmark::DoNotOptimize(store::StoreTestAccess::IndexMemoryBytes(*db));
    Record(state, "index build from opening", Since(start),
           "index build: a bare read of its columns", scan);
    figures["index build: the opening before it"].push_back(open);
  }
}

void Register() {
  auto slow = [](benchmark::internal::Benchmark* b) {
    b->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
  };
  slow(benchmark::RegisterBenchmark("ClearReadRandom", BM_ClearReadRandom));
  slow(benchmark::RegisterBenchmark("ClearReadKeyOrder", BM_ClearReadKeyOrder));
  slow(benchmark::RegisterBenchmark("AddReadNew", BM_AddReadNew));
  slow(benchmark::RegisterBenchmark("AddReadStored", BM_AddReadStored));
  slow(benchmark::RegisterBenchmark("AddReadAsTheProgram",
                                    BM_AddReadAsTheProgram));
  slow(benchmark::RegisterBenchmark("Check", BM_Check));
  slow(benchmark::RegisterBenchmark("Save", BM_Save));
  slow(benchmark::RegisterBenchmark("IndexBuild", BM_IndexBuild));
  slow(benchmark::RegisterBenchmark("FirstAfterOpening", BM_FirstAfterOpening));
  slow(benchmark::RegisterBenchmark("FirstAfterClearRead",
                                    BM_FirstAfterClearRead));
}

}  // namespace
}  // namespace wadorimina

int main(int argc, char** argv) {
  wadorimina::Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nN = %d; medians of the repetitions:\n",
              wadorimina::TheFiles().words);
  for (const auto& [name, values] : wadorimina::figures) {
    const double median = wadorimina::bench::Median(values);
    if (name.find("MiB") != std::string::npos) {
      std::printf("  %-45s %10.1f MiB  (%zu runs)\n", name.c_str(), median,
                  values.size());
    } else if (name.find("bytes") != std::string::npos) {
      std::printf("  %-45s %10.1f B    (%zu runs)\n", name.c_str(), median,
                  values.size());
    } else {
      std::printf("  %-45s %10.1f ms   (%zu runs)\n", name.c_str(),
                  median * 1000, values.size());
    }
  }
  return 0;
}
