// Where a saved file goes first.
#include "shell/file_places.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_data_file.h"

namespace wadorimina::shell {
namespace {

using namespace std::chrono;

TEST(UserDirFromConfig, ReadsTheFolderOfItsKey) {
  const char* config =
      "# written by xdg-user-dirs-update\n"
      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
      "XDG_DOCUMENTS_DIR=\"$HOME/ドキュメント\"\n"
      "XDG_PICTURES_DIR=\"/data/pictures/\"\n"
      "XDG_MUSIC_DIR=\"$HOME/\"\n"
      "XDG_VIDEOS_DIR=relative\n";
  struct {
    const char* key;
    std::optional<std::string> folder;
  } cases[] = {
      {"DOCUMENTS", "/home/pam/ドキュメント"},
      {"PICTURES", "/data/pictures"},
      {"MUSIC", std::nullopt},   // set to home: turned off
      {"VIDEOS", std::nullopt},  // not quoted
      {"DOWNLOAD", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UserDirFromConfig(config, c.key, "/home/pam"), c.folder) << c.key;
  }
}

TEST(DatedName, PutsTheDateBeforeTheExtension) {
  EXPECT_EQ(DatedName("俳句カード.png", 2026y / 12 / 20),
            "俳句カード-2026-12-20.png");
  EXPECT_EQ(DatedName("PALOWORD.TXT", 2027y / 1 / 5),
            "PALOWORD-2027-01-05.TXT");
  EXPECT_EQ(DatedName("noext", 2027y / 1 / 5), "noext-2027-01-05");
}

TEST(FilePlaces, UserFolderElseHomeAndThenTheFolderChosenLast) {
  testing::TempDir home;
  const std::string h = home.path().string();
  FilePlaces places(h, "");
  // No user-dirs.dirs: home.
  EXPECT_EQ(places.FolderFor(UserFolder::kPictures), h);
  std::filesystem::create_directories(home.path() / ".config");
  std::filesystem::create_directories(home.path() / "Pictures");
  std::ofstream(home.path() / ".config/user-dirs.dirs")
      << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
  EXPECT_EQ(
      places.SuggestedPath(UserFolder::kPictures, "a.png", 2026y / 12 / 20),
      h + "/Pictures/a-2026-12-20.png");
  // A named folder that does not exist: home.
  EXPECT_EQ(places.FolderFor(UserFolder::kDocuments), h);
  std::filesystem::create_directories(home.path() / "elsewhere");
  places.Remember(UserFolder::kDocuments, h + "/elsewhere/list.TXT");
  EXPECT_EQ(places.FolderFor(UserFolder::kDocuments), h + "/elsewhere");
  EXPECT_EQ(places.FolderFor(UserFolder::kPictures), h + "/Pictures");
  // A remembered folder that went away is not offered.
  std::filesystem::remove(home.path() / "elsewhere");
  EXPECT_EQ(places.FolderFor(UserFolder::kDocuments), h);
  // XDG_CONFIG_HOME is where the file is looked for, when set.
  FilePlaces elsewhere(h, h + "/nowhere");
  EXPECT_EQ(elsewhere.FolderFor(UserFolder::kPictures), h);
}

TEST(FilePlaces, TheFolderChosenLastIsOfferedAgainInTheNextRun) {
  testing::TempDir home;
  const std::string h = home.path().string();
  const std::string config = h + "/config";
  for (const char* folder : {"lists", "cards", "gone"}) {
    std::filesystem::create_directories(home.path() / folder);
  }
  {
    FilePlaces run(h, config);
    run.Remember(UserFolder::kDocuments, h + "/lists/PALOWORD.TXT");
    run.Remember(UserFolder::kPictures, h + "/gone/a.png");
    run.Remember(UserFolder::kPictures, h + "/cards/b.png");
  }
  FilePlaces next(h, config);
  EXPECT_EQ(next.FolderFor(UserFolder::kDocuments), h + "/lists");
  EXPECT_EQ(next.FolderFor(UserFolder::kPictures), h + "/cards");
  // One kind chosen again keeps the other's folder.
  next.Remember(UserFolder::kDocuments, h + "/gone/x.TXT");
  std::filesystem::remove(home.path() / "gone");
  FilePlaces third(h, config);
  EXPECT_EQ(third.FolderFor(UserFolder::kPictures), h + "/cards");
  // A folder that went away since is not offered.
  EXPECT_EQ(third.FolderFor(UserFolder::kDocuments), h);
}

TEST(FilePlaces, AKeptFileThatCannotBeReadOrWrittenLeavesTheUsualFolders) {
  testing::TempDir home;
  const std::string h = home.path().string();
  std::filesystem::create_directories(home.path() / "cfg/wadorimina");
  std::filesystem::create_directories(home.path() / "lists");
  // Lines another hand wrote: only a known key with an absolute folder
  // counts.
  std::ofstream(home.path() / "cfg/wadorimina/folders")
      << "documents\trelative/lists\n"
         "pictures "
      << h
      << "/lists\n"
         "music\t"
      << h
      << "/lists\n"
         "\n";
  FilePlaces odd(h, h + "/cfg");
  EXPECT_EQ(odd.FolderFor(UserFolder::kDocuments), h);
  EXPECT_EQ(odd.FolderFor(UserFolder::kPictures), h);

  // A config "folder" that is a file: the choice holds for this run only.
  std::ofstream(home.path() / "not-a-folder") << "x";
  FilePlaces run(h, h + "/not-a-folder");
  run.Remember(UserFolder::kDocuments, h + "/lists/a.TXT");
  EXPECT_EQ(run.FolderFor(UserFolder::kDocuments), h + "/lists");
  EXPECT_EQ(
      FilePlaces(h, h + "/not-a-folder").FolderFor(UserFolder::kDocuments), h);
}

}  // namespace
}  // namespace wadorimina::shell
