/*
 * Reads the words given to palo into a call: one command, its file if it takes one, and the
 * options. The table kCommands serves both the parsing and the help text. ParseCommandLine first
 * sorts the words one by one and then checks which options fit the command, so options may stand
 * before or after it. The first problem found ends the parse with a message in error; nothing here
 * prints or opens a file.
 */
#include "app/palo/command_line.h"

#include <charconv>
#include <string_view>

#include "shell/version.h"

namespace wadorimina::palo {

namespace {

struct CommandInfo {
  std::string_view name;
  Command command;
  std::string_view usage;
  std::string_view summary;
};

// One row makes a command known to the parser and puts it in the help.
constexpr CommandInfo kCommands[] = {
    {"import", Command::kImport, "palo import [--clear] ファイル",
     "単語ファイルを読込みます（--clear でクリア読込、- で標準入力から）"},
    {"export", Command::kExport, "palo export ファイル",
     "言葉を単語ファイルに保存します（名前が XXX で終わると季語なし、"
     "- で標準出力へ）"},
    {"check", Command::kCheck, "palo check [--clear] ファイル",
     "単語ファイルを何も登録せずに調べます（--clear でクリア読込として、"
     "- で標準入力から）"},
    {"haiku", Command::kHaiku, "palo haiku [--count 句数] [--seed 種]",
     "俳句を詠みます"},
    {"play", Command::kPlay, "palo play [--seed 種]",
     "しりとりをします（空の行で降参）"},
    {"stats", Command::kStats, "palo stats", "言葉の数を数えます"},
};

const CommandInfo* Find(std::string_view name) {
  for (const CommandInfo& info : kCommands) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

// Null for Command::kNone, which has no row; HelpText answers that with the general help.
const CommandInfo* Find(Command command) {
  for (const CommandInfo& info : kCommands) {
    if (info.command == command) return &info;
  }
  return nullptr;
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  // from_chars would take a minus sign for a signed type, so signs are refused up front.
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be the number: "12x" stops at the x and is refused, though out already
  // holds 12. A number too big for T shows as an error in ec.
  return ec == std::errc() && end == text.data() + text.size();
}

// A new command that reads or writes a file has to be added here too, or its file name is refused
// as an extra argument.
bool TakesFile(Command c) {
  return c == Command::kImport || c == Command::kExport || c == Command::kCheck;
}

}  // namespace

Parsed ParseCommandLine(const std::vector<std::string>& args) {
  Parsed parsed;
  Call& call = parsed.call;
  bool count_given = false;
  // Returns parsed as it stands, so whatever was read before the problem is still in call.
  auto fail = [&](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The value of an option, as the next word or after "=".
    auto value = [&](std::string_view option) -> std::optional<std::string> {
      // "--seed=5" gives "5" and "--seed=" gives empty text; i stays where it is.
      if (arg.size() > option.size() && arg[option.size()] == '=') {
        return arg.substr(option.size() + 1);
      }
      // Moves i past the value, so value may run only once per option. The next word is taken
      // whatever it is: in "--data --clear", --clear becomes the file name.
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    // Wants the end of the word or "=" right after the name, so --data-folder isn't mistaken for
    // --data.
    auto is = [&](std::string_view option) {
      return arg == option ||
             (arg.rfind(option, 0) == 0 && arg.size() > option.size() &&
              arg[option.size()] == '=');
    };
    if (arg == "--help" || arg == "-h") {
      call.help = true;
    } else if (arg == "--version") {
      call.version = true;
    } else if (arg == "--data-folder") {
      // The folder is optional: a word that is an option or a command is not
      // taken for it.
      if (i + 1 < args.size() && !args[i + 1].empty() &&
          args[i + 1][0] != '-' && !Find(args[i + 1])) {
        call.data_folder = args[++i];
      } else {
        // "palo --data-folder play" ends up here: the default folder, with play left to be read as
        // the command.
        call.data_folder = "";
      }
    } else if (arg.starts_with("--data-folder=")) {
      // This form can also name a folder that is called like a command, as in --data-folder=play.
      call.data_folder = arg.substr(std::string_view("--data-folder=").size());
      if (call.data_folder->empty()) {
        return fail("--data-folder= のあとにフォルダがありません");
      }
    } else if (is("--data")) {
      auto v = value("--data");
      if (!v || v->empty())
        return fail("--data にはデータファイルの名前が要ります");
      call.data = *v;
      call.data_given = true;
    } else if (arg == "--clear") {
      call.clear = true;
    } else if (is("--count")) {
      auto v = value("--count");
      // call.count is a bare number that can't show whether it was given, so this flag lets the
      // check after the loop refuse "palo stats --count 5".
      count_given = true;
      if (!v || !ParseNumber(*v, call.count) || call.count < 1 ||
          call.count > 1000) {
        return fail("--count には 1 から 1000 までの数を書いてください");
      }
    } else if (is("--seed")) {
      auto v = value("--seed");
      std::uint64_t seed = 0;
      if (!v || !ParseNumber(*v, seed)) {
        return fail("--seed には 0 以上の整数を書いてください");
      }
      call.seed = seed;
    } else if (arg.size() > 1 && arg[0] == '-') {  // "-" is a file
      return fail("知らないオプションです: " + arg);
    } else if (call.command == Command::kNone) {
      // The first word that is no option has to be the command; a file name before it is refused
      // as an unknown command.
      const CommandInfo* info = Find(arg);
      if (!info) return fail("知らないコマンドです: " + arg);
      call.command = info->command;
    } else if (TakesFile(call.command) && call.file.empty()) {
      // An empty word leaves file empty, so on its own it is still refused below as a missing
      // name.
      call.file = arg;
    } else {
      return fail("余分な引数です: " + arg);
    }
  }
  // These checks wait for the whole line because the command may follow its options, as in "palo
  // --clear import f". They also come before the return for help, so "palo --help --clear" is
  // refused.
  if (call.clear && call.command != Command::kImport &&
      call.command != Command::kCheck) {
    return fail("--clear は import と check だけに使えます");
  }
  if (count_given && call.command != Command::kHaiku) {
    return fail("--count は haiku だけに使えます");
  }
  if (call.seed && call.command != Command::kHaiku &&
      call.command != Command::kPlay) {
    return fail("--seed は haiku と play だけに使えます");
  }
  if (call.data_given && call.data_folder) {
    return fail("--data と --data-folder は、どちらか一つだけにしてください");
  }
  // Help and the version need neither a command nor a file, so "palo import --help" leaves here
  // before the missing name is noticed.
  if (call.help || call.version) return parsed;
  if (call.command == Command::kNone) return fail("コマンドがありません");
  if (TakesFile(call.command) && call.file.empty()) {
    return fail("単語ファイルの名前がありません");
  }
  return parsed;
}

constexpr std::string_view kDataOptions =
    "  --data データファイル\n"
    "      このデータファイルを使います。\n"
    "  --data-folder [フォルダ]\n"
    "      メニューから始めたワドリミナと同じ、フォルダの PALODT.MDB を"
    "使います。\n"
    "      フォルダを書かなければ $XDG_DATA_HOME/wadorimina"
    "（ふつうは ~/.local/share/wadorimina）、\n"
    "      データファイルがまだなければ、最初から入っているものを"
    "写します。\n";

// A command with a row gets its own usage and summary, and kNone the list of the whole table, so a
// new row shows up in both.
std::string HelpText(Command command) {
  if (const CommandInfo* info = Find(command)) {
    return "使い方: " + std::string(info->usage) +
           " [--data データファイル | --data-folder [フォルダ]]\n" +
           std::string(info->summary) + "\n\n" + std::string(kDataOptions);
  }
  std::string text =
      "使い方: palo コマンド [オプション] ...\n"
      "ワドリミナのデータファイル（いつもは今のフォルダの PALODT.MDB）を"
      "使います。\n\nコマンド:\n";
  for (const CommandInfo& info : kCommands) {
    text += "  " + std::string(info.usage) + "\n      " +
            std::string(info.summary) + "\n";
  }
  text += "\nオプション:\n" + std::string(kDataOptions) +
          "  --help       この説明を出して終わります。\n"
          "  --version    版を出して終わります。\n"
          "\n「-」という名前のファイルは「./-」と書きます。\n"
          "終了コード: 0 成功、1 作業の失敗、2 呼び方の誤り\n";
  return text;
}

std::string VersionText() {
  return std::string("palo (ワドリミナ) ") + shell::kVersion + "\n";
}

}  // namespace wadorimina::palo
