/*
 * Turns the words after the program's name into one action for the graphical program, and holds
 * the texts for help, the version and a wrong call. ParseCommandLine walks the words once, steps
 * over those that belong to Qt, and stops at the first one it can't place, handing back a result
 * made by Wrong. Nothing here prints or opens a folder, so main can act on the result before Qt
 * exists.
 */
#include "app/command_line.h"

#include "shell/version.h"

namespace wadorimina::app {

namespace {

constexpr std::string_view kDataFolder = "--data-folder";

// Qt's own options, left to Qt: a desktop that restores a session passes
// -session, and -platform or -style help a person try the program.
constexpr std::string_view kQtOptionsWithValue[] = {"platform",
                                                    "platformpluginpath",
                                                    "platformtheme",
                                                    "plugin",
                                                    "qwindowgeometry",
                                                    "qwindowicon",
                                                    "qwindowtitle",
                                                    "session",
                                                    "display",
                                                    "geometry",
                                                    "name",
                                                    "title",
                                                    "visual",
                                                    "style",
                                                    "stylesheet",
                                                    "qmljsdebugger"};
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "nograb",
                                         "dograb", "sync"};

// How many words a Qt option at args[i] takes, or 0 when it is none.
size_t QtOptionWords(const std::vector<std::string>& args, size_t i) {
  std::string_view arg = args[i];
  if (!arg.starts_with("-")) return 0;
  // One dash or two are taken alike, so -style and --style both match.
  arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
  for (std::string_view flag : kQtFlags) {
    if (arg == flag) return 1;
  }
  for (std::string_view option : kQtOptionsWithValue) {
    // The next word is the value whatever it looks like: in "-style --help" the --help is
    // swallowed. With no next word the answer is 0, and ParseCommandLine then refuses the option
    // as unknown.
    if (arg == option) return i + 1 < args.size() ? 2 : 0;
    // The "=" check keeps a short name from matching a longer one: "platformtheme=x" starts with
    // platform, but "theme=x" follows, so the loop goes on to platformtheme.
    if (arg.starts_with(option) && arg.substr(option.size()).starts_with("=")) {
      return 1;
    }
  }
  return 0;
}

// Starts from a fresh CommandLine, so a --help or a folder read before the bad word doesn't come
// along.
CommandLine Wrong(std::string problem) {
  CommandLine line;
  line.action = CommandLine::Action::kWrong;
  line.problem = std::move(problem);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool help = false;
  bool version = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (const size_t words = QtOptionWords(args, i)) {
      // The loop adds one itself: "-platform xcb" is two words, so i moves by one here and by one
      // there. Otherwise xcb would be refused as an extra argument.
      i += words - 1;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == kDataFolder) {
      // The folder is optional, so only a word that is no option is taken.
      if (i + 1 < args.size() && !args[i + 1].empty() &&
          args[i + 1][0] != '-') {
        line.data_folder = args[++i];
      } else {
        // An empty next word isn't consumed; the next turn meets it and refuses it as an extra
        // argument.
        line.data_folder = "";
      }
    } else if (arg.starts_with(std::string(kDataFolder) + "=")) {
      // The option's name has 13 characters, so the folder starts at 14, after the "=".
      line.data_folder = arg.substr(kDataFolder.size() + 1);
      // Empty text stands for the default folder, so without this check a forgotten name would
      // quietly open that one.
      if (line.data_folder->empty()) {
        return Wrong("--data-folder= のあとにフォルダがありません。");
      }
    } else if (arg.starts_with("-") && arg != "-") {
      return Wrong("知らないオプションです: " + arg);
    } else {
      return Wrong("余分な引数です: " + arg);
    }
  }
  // Asking for help or the version wins over running, whatever else is
  // given, as long as the whole line could be read.
  if (help) {
    line.action = CommandLine::Action::kHelp;
  } else if (version) {
    line.action = CommandLine::Action::kVersion;
  }
  return line;
}

// Nothing ties this text to ParseCommandLine, so a change to the options has to be made in both.
std::string HelpText() {
  return "使い方: wadorimina [オプション]\n"
         "ワドリミナは、しりとりやはいくで遊ぶ、子どものための言葉遊びです。\n"
         "オプションがなければ、今のフォルダの PALODT.MDB を開きます。\n"
         "\n"
         "  --data-folder [フォルダ]\n"
         "      フォルダの PALODT.MDB を開きます。フォルダになければ、\n"
         "      最初から入っているデータファイルを写してから開きます。\n"
         "      フォルダを書かなければ $XDG_DATA_HOME/wadorimina\n"
         "      （ふつうは ~/.local/share/wadorimina）です。\n"
         "  --help       この説明を出して終わります。\n"
         "  --version    版を出して終わります。\n"
         "Qt のオプション（-platform、-style など）も使えます。\n";
}

std::string VersionText() {
  return std::string("ワドリミナ (") + shell::kVersion + ")\n";
}

std::string WrongCallText(const CommandLine& line) {
  return "wadorimina: " + line.problem +
         "\n使い方は「wadorimina --help」で分かります。\n";
}

}  // namespace wadorimina::app
