#include "shiritori/spoken.h"

namespace wadorimina::shiritori {
namespace {

struct Phrase {
  std::string_view shown;
  std::string_view spoken;
};

// Tried in this order at every position of the line. The particle は is
// written わ, as the voice reads every は as "ha".
constexpr Phrase kPhrases[] = {
    {"始めるには「はじめ」ボタンを押してね",
     "はじめるにわ、はじめボタンを、おしてね"},
    {"が先に言うんだよー", "が、さきにいうんだよー"},
    {"が先に言うね", "が、さきにいうね"},
    {"降参なの？ 何か言ってね", "こうさんなの？　なにかいってね"},
    {"しりとりになってないよ？ やりなおし",
     "しりとりになってないよ？　やりなおし"},
    {"文字数が違うから", "もじすうがちがうから、"},
    {"「ん」で終わり", "んでおわり"},
    {"回目に言った言葉", "かいめにいったことば"},
    {"の負け", "のまけ"},
    {"これだけ続いたら", "これだけつづいたら"},
    {"思い付かない", "おもいつかない"},
    {"ヒントになる言葉が見つからないよ",
     "ヒントになることばが、みつからないよ"},
    {"ヒントだよ：", "ヒントだよ、"},
    {"(^_^)v", ""},
    {"(;_;)", ""},
    {"(?_?)", ""},
    {"(^^)", ""},
    {"....", ""},
    {"  ", "、"},
};

}  // namespace

std::string SpokenLine(std::string_view line) {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    bool replaced = false;
    for (const Phrase& p : kPhrases) {
      if (line.substr(i).starts_with(p.shown)) {
        out += p.spoken;
        i += p.shown.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += line[i++];
  }
  return out;
}

}  // namespace wadorimina::shiritori
