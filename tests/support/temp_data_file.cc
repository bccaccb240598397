/*
 * Creates temporary folders and data files for tests and removes them again. TempDataFile owns a
 * folder, the file in it and an open store, and adds rows either through SaveWord or by plain SQL
 * that skips its checks. CopyStartedDataFile works apart from the fixture: it copies the default
 * data file to a path of the caller's choice and adds settings rows.
 */
#include "support/temp_data_file.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "reading/kana.h"
#include "reading/utf8.h"
#include "store/word_records.h"

namespace wadorimina::testing {
namespace {

std::filesystem::path MakeTempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "wadorimina-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so the pattern is afterwards the path of the new folder.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

}  // namespace

TempDir::TempDir() : path_(MakeTempDir()) {}
TempDir::~TempDir() {
  // With an error code remove_all reports a failure without throwing, as a destructor needs.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TempDataFile::TempDataFile() : dir_(MakeTempDir()) {
  path_ = (dir_ / "PALODT.MDB").string();
  auto created = store::Store::Create(path_);
  if (auto* error = std::get_if<store::OpenError>(&created)) {
    throw std::runtime_error(store::OpenErrorMessage(*error));
  }
  store_ = std::move(std::get<std::unique_ptr<store::Store>>(created));
}

TempDataFile::~TempDataFile() {
  // The store is closed before its file is deleted.
  store_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::unique_ptr<store::Store> TempDataFile::Reopen(
    const store::OpenOptions& options) {
  // The fixture's own connection closes first and is not replaced: store() has nothing to return
  // after this. The caller owns the new store and should drop it before the fixture removes the
  // folder.
  store_.reset();
  auto opened = store::Store::Open(path_, options);
  if (auto* error = std::get_if<store::OpenError>(&opened)) {
    throw std::runtime_error(store::OpenErrorMessage(*error));
  }
  return std::move(std::get<std::unique_ptr<store::Store>>(opened));
}

void TempDataFile::AddWord(const std::string& word, const std::string& reading,
                           const store::Text& part_of_speech,
                           const store::Text& season_word) {
  const auto result =
      store::SaveWord(*store_, word, reading, part_of_speech, season_word);
  // Adding a pair that is already there counts as success. Any other result fails the test but
  // lets it run on.
  if (result != store::WriteResult::kAdded &&
      result != store::WriteResult::kChanged) {
    ADD_FAILURE() << "could not add " << word << " / " << reading;
  }
}

void TempDataFile::AddRawWord(const std::string& word,
                              const std::string& reading,
                              const store::Text& part_of_speech) {
  SQLite::Database other(path_, SQLite::OPEN_READWRITE);
  SQLite::Statement q(other,
                      "INSERT INTO Ｔ言葉 (言葉, 読み, 品詞, 文字数, 発音数) "
                      "VALUES (?1, ?2, ?3, ?4, ?5)");
  q.bind(1, word);
  q.bind(2, reading);
  // A parameter left unbound is NULL in SQLite, so a missing part of speech is stored as null.
  if (part_of_speech) q.bind(3, *part_of_speech);
  q.bind(4, static_cast<int>(reading::CharCount(reading)));
  q.bind(5, reading::CountSounds(reading));
  q.exec();
}

std::string DefaultDataFilePath() {
  const char* path = std::getenv("WADORIMINA_DEFAULT_DATA");
  // An environment variable that is set but empty counts as unset, and the path fixed at build
  // time is used.
  return path && *path ? path : WADORIMINA_BUILT_DATA_FILE;
}

void CopyStartedDataFile(
    const std::filesystem::path& path,
    const std::vector<std::pair<std::string, std::string>>& settings) {
  // copy_file refuses to overwrite by default, so an old file has to go first; removing one that
  // is not there is no error.
  std::filesystem::remove(path);
  std::filesystem::copy_file(DefaultDataFilePath(), path);
  store::DataFileSlot slot;
  if (store::OpenDataFile(slot, path.string())) return;
  slot.DataFile->AddSetting("起動済", std::string("一度起動されました"));
  for (const auto& [key, value] : settings) {
    slot.DataFile->AddSetting(key, value);
  }
  // Closed before returning, so that the program started on the copy does not meet this
  // connection.
  store::CloseDataFile(slot);
}

}  // namespace wadorimina::testing
