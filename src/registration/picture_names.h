// The emoji a taught word can be given as its picture, with CLDR's
// Japanese names and keywords to find them by. No widgets here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wadorimina::registration {

struct PictureName {
  std::string picture;  // the emoji
  std::string name;
  std::vector<std::string> keywords;
};

// Every emoji of data/emoji_names.tsv, in its order; read once.
const std::vector<PictureName>& PictureNames();

// The emoji whose name or a keyword holds query, in hiragana or katakana
// alike: names that hold it first, then keywords; at most `most`. An empty
// query finds none.
std::vector<const PictureName*> FindPictures(std::string_view query,
                                             std::size_t most);

}  // namespace wadorimina::registration
