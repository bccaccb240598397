/*
 * Gets the data folder ready before the screens start: it picks the folder, puts a first data file
 * there when there is none, and makes it the current folder. The environment is read once into
 * Surroundings, and both the choice of folder and the search for the first data file work from
 * that copy. A failure travels up as an optional message, where no message means success, until
 * EnterDataFolder shows it. Messages part their lines with \r.
 */
#include "app/data_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "shell/services.h"
#include "shell/startup.h"

namespace wadorimina::app {

namespace fs = std::filesystem;

namespace {

using shell::kDataFileName;

// An unset variable and an empty one come back alike. A std::string must not be built from the
// null that getenv gives for an unset one.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string Reason(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "使うことが許されていません。";
    case EROFS:
      return "書き込みのできない場所です。";
    case ENOSPC:
    case EDQUOT:
      return "ディスクがいっぱいです。";
    case EFBIG:
      return "ファイルの大きさの限りを超えました。";
    case ENOTDIR:
      return "フォルダのはずの所に、ふつうのファイルがあります。";
    case ENOENT:
      return "見つかりません。";
    case EIO:
      return "読み書きの途中で失敗しました。";
    default:
      return std::string("思いがけないエラーです（") + std::strerror(error) +
             "）。";
  }
}

std::string CannotCopy(const fs::path& folder, int error) {
  return "データファイルを「" + folder.string() + "」に写せません。\r" +
         Reason(error);
}

// Copies from into a new temporary file in folder, named in temporary
// once it exists. Returns the message on a failure.
std::optional<std::string> CopyToTemporary(const fs::path& from,
                                           const fs::path& folder,
                                           fs::path& temporary) {
  // Opened before the temporary file is made, so an unreadable source leaves nothing to clear up.
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    return "最初のデータファイル「" + from.string() + "」を読めません。\r" +
           Reason(errno);
  }
  // In the target folder itself, because the later rename can't cross file systems. mkostemp
  // writes the real name over the Xs and makes a file that its owner alone can read and write.
  std::string name = (folder / ("." + std::string(kDataFileName) + ".XXXXXX"));
  const int out = mkostemp(name.data(), O_CLOEXEC);
  if (out < 0) {
    // Kept at once, since close may change errno.
    const int error = errno;
    close(in);
    return CannotCopy(folder, error);
  }
  // From here on the caller has a file to remove if the copy fails; an empty temporary tells it
  // there is none.
  temporary = name;
  int error = 0;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) error = errno;
      break;
    }
    // write may take less than it was given: if it takes 40000 of 65536 bytes, the next turn sends
    // the other 25536 from buffer + 40000.
    for (ssize_t done = 0; done < got && !error;) {
      const ssize_t put = write(out, buffer + done, got - done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0)
        error = errno;
      else
        done += put;
    }
    if (error) break;
  }
  close(in);
  // A full disk may only show at fsync or close.
  if (!error && fsync(out) != 0) error = errno;
  // close stands first in the condition so that it runs even after an error; the earlier error is
  // the one reported.
  if (close(out) != 0 && !error) error = errno;
  if (error) return CannotCopy(folder, error);
  return std::nullopt;
}

}  // namespace

Surroundings Surroundings::OfThisProcess() {
  Surroundings s;
  s.xdg_data_home = Env("XDG_DATA_HOME");
  s.home = Env("HOME");
  if (s.home.empty()) {
    if (const passwd* user = getpwuid(getuid())) s.home = user->pw_dir;
  }
  s.xdg_data_dirs = Env("XDG_DATA_DIRS");
  std::error_code ec;
  // The link names the running program's real file, however it was called; argv[0] need not hold a
  // path.
  s.program_dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  return s;
}

fs::path DefaultDataFolder(const Surroundings& s) {
  const fs::path data_home(s.xdg_data_home);
  // An empty path isn't absolute either, so unset and relative values both go on to the home
  // folder.
  if (data_home.is_absolute()) return data_home / "wadorimina";
  return fs::path(s.home) / ".local" / "share" / "wadorimina";
}

std::optional<fs::path> FindDefaultDataFile(const Surroundings& s) {
  // The places are tried in order and the first regular file wins, so a file beside the program
  // comes before an installed one. A program in /usr/bin looks in /usr/share/wadorimina second.
  std::vector<fs::path> places = {
      s.program_dir / kDataFileName,
      s.program_dir.parent_path() / "share" / "wadorimina" / kDataFileName};
  std::string dirs =
      s.xdg_data_dirs.empty() ? "/usr/local/share:/usr/share" : s.xdg_data_dirs;
  // With "/a:/b" the pieces run from 0 to 2 and from 3 to 5; start then becomes 6, past the size
  // of 5, and the loop ends. A stray colon gives an empty piece, which isn't absolute and is
  // dropped.
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path dir(dirs.substr(start, end - start));
    if (dir.is_absolute()) places.push_back(dir / "wadorimina" / kDataFileName);
    start = end + 1;
  }
  for (const fs::path& place : places) {
    std::error_code ec;
    if (fs::is_regular_file(place, ec)) return place;
  }
  return std::nullopt;
}

std::optional<std::string> SeedDataFolder(
    const fs::path& folder, const std::optional<fs::path>& default_file) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    return "データフォルダ「" + folder.string() + "」を作れません。\r" +
           Reason(ec.value());
  }
  const fs::path target = folder / kDataFileName;
  // symlink_status doesn't follow a link, so even a link that leads nowhere counts as a data file
  // and is left alone. A missing default_file matters only after this check.
  if (fs::exists(fs::symlink_status(target, ec))) return std::nullopt;
  if (!default_file) {
    return std::string("最初のデータファイル ") + kDataFileName +
           " が見つかりません。\rプログラムが正しくインストールされていない"
           "ようです。";
  }
  fs::path temporary;
  if (auto message = CopyToTemporary(*default_file, folder, temporary)) {
    if (!temporary.empty()) fs::remove(temporary, ec);
    return message;
  }
  // Left behind by a data file that is gone, they would be read into the
  // new one.
  fs::remove(folder / (std::string(kDataFileName) + "-wal"), ec);
  fs::remove(folder / (std::string(kDataFileName) + "-shm"), ec);
  // Whole or not at all, and never over a data file that appeared meanwhile.
  if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(),
                RENAME_NOREPLACE) != 0) {
    const int error = errno;
    fs::remove(temporary, ec);
    // EEXIST means a data file appeared after the check above; that one is kept, the copy is
    // dropped and the call succeeds.
    if (error != EEXIST) return CannotCopy(folder, error);
  }
  return std::nullopt;
}

std::optional<int> EnterDataFolder(const std::string& folder,
                                   const Surroundings& s,
                                   shell::Services& services,
                                   std::ostream& err) {
  const fs::path path =
      folder.empty() ? DefaultDataFolder(s) : fs::path(folder);
  std::optional<std::string> message =
      SeedDataFolder(path, FindDefaultDataFile(s));
  std::error_code ec;
  if (!message) {
    // Changes the folder for the whole process. main hands the current folder to app::Main, so
    // this has to happen before that call.
    fs::current_path(path, ec);
    if (ec) {
      message = "データフォルダ「" + path.string() + "」に入れません。\r" +
                Reason(ec.value());
    }
  }
  if (!message) return std::nullopt;
  std::string line = *message;
  // Only the copy for err gets line feeds; the message box is given the text with its \r.
  std::replace(line.begin(), line.end(), '\r', '\n');
  err << "wadorimina: " << line << "\n";
  services.MsgBox(*message, shell::kMbOk);
  return 1;
}

}  // namespace wadorimina::app
