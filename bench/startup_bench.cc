// The first moments with the 1,000,000-word data file, each beside its peer
// in the same run: the painted menu beside a bare Qt window (each a fresh
// process, timed from its start to its first paint), the first write and
// the first settings load after opening beside the first reply, the first
// haiku with the shipped methods and the season words 春, (なし), (なし)
// beside the first reply, and palo's save beside sqlite3 -csv in processor
// time and peak memory. Run it under taskset to choose the processors.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/register_screens.h"
#include "data_files.h"
#include "haiku/composer.h"
#include "quiet.h"
#include "shell/app_context.h"
#include "shell/frm_menu.h"
#include "shell/look.h"
#include "shell/qt_services.h"
#include "shell/screen.h"
#include "shiritori/game.h"
#include "store/settings.h"
#include "store/store.h"

extern char** environ;

namespace wadorimina {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::map<std::string, std::vector<double>> figures;

void Record(benchmark::State& state, const std::string& name, double ours,
            const std::string& peer_name, double peer) {
  figures[name].push_back(ours);
  figures[peer_name].push_back(peer);
  figures[name + " / " + peer_name].push_back(ours / peer);
  state.SetIterationTime(ours);
  state.counters["ours_s"] = ours;
  state.counters["peer_s"] = peer;
  state.counters["ratio"] = ours / peer;
}

// --- the children: a bare window, and the program up to its menu ---

// Says "painted" on standard output once the first paint of a window it is
// given has ended (the window's own paint and its controls', put on the
// screen), and ends the process there.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(bool (*wanted)(QWidget*)) : wanted_(wanted) {}
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      auto* widget = qobject_cast<QWidget*>(object);
      if (widget && widget->isWindow() && wanted_(widget)) {
        seen_ = true;
        // The controls are painted after the window, in the same pass;
        // what is posted now runs once that pass is over.
        QMetaObject::invokeMethod(
            this,
            [] {
              const char line[] = "painted\n";
              (void)!write(1, line, sizeof line - 1);
              std::_Exit(0);
            },
            Qt::QueuedConnection);
      }
    }
    return false;
  }

 private:
  bool (*wanted_)(QWidget*);
  bool seen_ = false;
};

int BareWindow(int argc, char** argv) {
  QApplication qapp(argc, argv);
  FirstPaint paint([](QWidget*) { return true; });
  qapp.installEventFilter(&paint);
  QWidget window;
  window.resize(640, 480);
  window.show();
  return qapp.exec();
}

// As the program's main, without the voice.
int ProgramToMenu(int argc, char** argv, const std::string& folder) {
  QApplication qapp(argc, argv);
  qapp.setQuitOnLastWindowClosed(false);
  shell::InstallAppLook(qapp);
  FirstPaint paint(
      [](QWidget* w) { return qobject_cast<shell::FrmMenu*>(w) != nullptr; });
  qapp.installEventFilter(&paint);
  shell::AppContext app;
  shell::QtServices services;
  app.services = &services;
  shell::ScreenRuntime screens(app);
  services.SetParentProvider(
      [&screens]() -> QWidget* { return screens.Active(); });
  app.EndProcess = [](int status) { QCoreApplication::exit(status); };
  app::RegisterScreens(screens);
  if (const int status = app::Main(app, folder)) return status;
  return qapp.exec();
}

// --- the parent ---

struct Files {
  Files() {
    bench::DataFiles& data = bench::Files();
    dir = data.dir;
    big_folder = data.dir / "startup";
    fs::create_directories(big_folder);
    big_file = (big_folder / "PALODT.MDB").string();
    small_folder = data.dir / "startup-default";
    fs::create_directories(small_folder);
    const std::string small_file = (small_folder / "PALODT.MDB").string();
    fs::copy_file(data.default_copy, small_file,
                  fs::copy_options::overwrite_existing);
    {
      auto small = bench::OpenOrDie(small_file);
      store::Settings settings;
      store::LoadSettings(*small, settings);
      small->AddSetting("起動済", std::string("一度起動されました"));
    }
    fs::copy_file(data.million, big_file, fs::copy_options::overwrite_existing);
    // As a file that has been started with before: the settings rows and
    // the first-run marker are there, so that opening writes nothing.
    auto db = bench::OpenOrDie(big_file);
    store::Settings settings;
    store::LoadSettings(*db, settings);
    db->AddSetting("起動済", std::string("一度起動されました"));
    auto shipped = bench::OpenOrDie(data.default_copy);
    store::LoadSettings(*shipped, shipped_settings);
  }
  fs::path dir;
  fs::path big_folder;
  fs::path small_folder;
  std::string big_file;
  store::Settings shipped_settings;
};

Files& TheFiles() {
  static Files files;
  return files;
}

std::string self;

// Runs args; with until, stops reading its standard output once that has
// come. What it said, and the seconds from the spawn to then.
std::string OutputOf(const std::vector<std::string>& args,
                     const std::string& until = "", double* seconds = nullptr) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.data()));
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) !=
      0) {
    throw std::runtime_error("spawn " + args[0]);
  }
  close(out[1]);
  std::string said;
  char buffer[256];
  ssize_t n;
  while ((until.empty() || said.find(until) == std::string::npos) &&
         (n = read(out[0], buffer, sizeof buffer)) > 0) {
    said.append(buffer, static_cast<std::size_t>(n));
  }
  if (seconds) *seconds = Since(start);
  close(out[0]);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  return said;
}

// Seconds from spawning args until the child says "painted".
double UntilPainted(const std::vector<std::string>& args) {
  double seconds = 0;
  if (OutputOf(args, "painted", &seconds).find("painted") ==
      std::string::npos) {
    throw std::runtime_error(args[1] + " never painted");
  }
  return seconds;
}

void BM_MenuPainted(benchmark::State& state) {
  Files& f = TheFiles();
  for (auto _ : state) {
    const double bare = UntilPainted({self, "--bare-window"});
    const double menu =
        UntilPainted({self, "--program-to-menu", f.big_folder.string()});
    Record(state, "menu painted, N words", menu, "a bare Qt window painted",
           bare);
    // The program's own start, with no background work to speak of.
    figures["menu painted, the default file"].push_back(
        UntilPainted({self, "--program-to-menu", f.small_folder.string()}));
  }
}

// The first write (the history cleared, as はじめ does), the whole はじめ
// and the first settings load, right after opening and once the menu would
// be up.
void BM_FirstWrite(benchmark::State& state) {
  Files& f = TheFiles();
  const std::chrono::milliseconds menu_up(state.range(0));
  for (auto _ : state) {
    double write = 0;
    double start_game = 0;
    double load = 0;
    {
      auto db = bench::OpenOrDie(f.big_file);
      std::this_thread::sleep_for(menu_up);
      start_game = bench::GameStart(*db);
    }
    {
      auto db = bench::OpenOrDie(f.big_file);
      std::this_thread::sleep_for(menu_up);
      const auto start = Clock::now();
      db->ClearHistory();
      write = Since(start);
    }
    {
      auto db = bench::OpenOrDie(f.big_file);
      std::this_thread::sleep_for(menu_up);
      store::Settings settings;
      const auto start = Clock::now();
      store::LoadSettings(*db, settings);
      load = Since(start);
    }
    auto db = bench::OpenOrDie(f.big_file);
    std::this_thread::sleep_for(menu_up);
    const double reply = bench::FirstReply(*db);
    const std::string when =
        " " + std::to_string(menu_up.count()) + " ms after opening";
    Record(state, "first write" + when, write, "first reply" + when, reply);
    figures["はじめ, the computer first" + when].push_back(start_game);
    figures["first settings load" + when].push_back(load);
  }
}

void BM_FirstHaiku(benchmark::State& state) {
  Files& f = TheFiles();
  for (auto _ : state) {
    double reply = 0;
    {
      auto db = bench::OpenOrDie(f.big_file);
      reply = bench::FirstReply(*db);
    }
    bench::QuietServices services;
    bench::QuietHaikuView view;
    shell::AppContext app;
    app.services = &services;
    app.random.Seed(7);
    app.data.DataFilePath = f.big_file;
    app.data.DataFile = bench::OpenOrDie(f.big_file);
    const store::Settings& shipped = f.shipped_settings;
    app.settings.MyName = "ぽりん";
    app.settings.HaikuMae = shipped.HaikuMae;
    app.settings.HaikuNaka = shipped.HaikuNaka;
    app.settings.HaikuAto = shipped.HaikuAto;
    app.settings.MaeKigo = "春";
    app.settings.NakaKigo = app.settings.AtoKigo = "(なし)";
    haiku::HaikuComposer composer(app, view);
    composer.StartHaikuScreen();
    const auto start = Clock::now();
    composer.ComposeHaiku();
    Record(state, "first haiku (春, (なし), (なし)) after opening N",
           Since(start), "first reply after opening N", reply);
  }
}

// Processor seconds and peak resident MiB of one command, through sh: run
// by a fresh process of this program, since a child of this one would count
// this one's pages as its own.
struct Cost {
  double cpu = 0;
  double mib = 0;
};

int MeasureCost(const char* command) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  std::printf("%f %f\n", seconds(usage.ru_utime) + seconds(usage.ru_stime),
              static_cast<double>(usage.ru_maxrss) / 1024);
  return 0;
}

Cost CostOf(const std::string& command) {
  const std::string said = OutputOf({self, "--cost", command});
  Cost cost;
  if (std::sscanf(said.c_str(), "%lf %lf", &cost.cpu, &cost.mib) != 2) {
    throw std::runtime_error("failed: " + command);
  }
  return cost;
}

void BM_PaloSave(benchmark::State& state) {
  Files& f = TheFiles();
  const std::string list = (f.dir / "palo-saved.TXT").string();
  const std::string csv = (f.dir / "palo-saved.csv").string();
  for (auto _ : state) {
    const Cost ours =
        CostOf("exec " + std::string(WADORIMINA_PALO) + " export --data '" +
               f.big_file + "' '" + list + "' > /dev/null");
    const Cost peer = CostOf("sqlite3 -csv '" + f.big_file +
                             "' \"SELECT 読み, 言葉, 品詞, 季語 FROM Ｔ言葉 "
                             "ORDER BY 読み, 言葉\" > '" +
                             csv + "'");
    Record(state, "palo export N: processor s", ours.cpu,
           "sqlite3 -csv: processor s", peer.cpu);
    figures["palo export N: peak MiB"].push_back(ours.mib);
    figures["sqlite3 -csv: peak MiB"].push_back(peer.mib);
  }
}

void Register() {
  auto slow = [](benchmark::internal::Benchmark* b) {
    b->UseManualTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
  };
  slow(benchmark::RegisterBenchmark("MenuPainted", BM_MenuPainted));
  slow(benchmark::RegisterBenchmark("FirstWrite", BM_FirstWrite)
           ->Arg(0)
           ->Arg(100));
  slow(benchmark::RegisterBenchmark("FirstHaiku", BM_FirstHaiku));
  slow(benchmark::RegisterBenchmark("PaloSave", BM_PaloSave));
}

}  // namespace
}  // namespace wadorimina

int main(int argc, char** argv) {
  using namespace wadorimina;
  if (argc >= 2 && std::string(argv[1]) == "--bare-window") {
    return BareWindow(argc, argv);
  }
  if (argc >= 3 && std::string(argv[1]) == "--cost") {
    return MeasureCost(argv[2]);
  }
  if (argc >= 3 && std::string(argv[1]) == "--program-to-menu") {
    return ProgramToMenu(argc, argv, argv[2]);
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  self = fs::canonical("/proc/self/exe").string();
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nmedians of the repetitions:\n");
  for (const auto& [name, values] : figures) {
    const double median = bench::Median(values);
    if (name.find(" / ") != std::string::npos) {
      std::printf("  %-62s %8.2f x\n", name.c_str(), median);
    } else if (name.find("MiB") != std::string::npos) {
      std::printf("  %-62s %8.1f MiB\n", name.c_str(), median);
    } else if (name.find("processor") != std::string::npos) {
      std::printf("  %-62s %8.3f s\n", name.c_str(), median);
    } else {
      std::printf("  %-62s %8.1f ms\n", name.c_str(), median * 1000);
    }
  }
  return 0;
}
