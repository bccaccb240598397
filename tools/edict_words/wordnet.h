// WordNet's lexicographer file of an English noun, the first filter that
// sorts a dictionary entry's gloss into things (noun.animal, noun.food...)
// and ideas (noun.cognition, noun.relation...).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace wadorimina::edict_words {

class NounCategories {
 public:
  // index.noun and data.noun of a WordNet 3 database.
  static NounCategories Parse(std::string_view index, std::string_view data);

  // "noun.animal" for "dog", the category of the noun's most frequent sense;
  // a phrase not in WordNet falls back to its last word ("stuffed toy" to
  // "toy"). Empty when neither is a WordNet noun.
  std::string Of(std::string_view gloss) const;

  // Categories of ideas rather than things around a child.
  static bool IsAbstract(std::string_view category);

 private:
  std::unordered_map<std::string, int> first_sense_file_;  // lemma -> lexfile
};

}  // namespace wadorimina::edict_words
