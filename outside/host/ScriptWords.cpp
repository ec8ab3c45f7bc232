/*
 * Splits a script line into words and turns NAME=VALUE words into pairs, raising EScriptError for
 * an unclosed quote or a word without a name.
 */
#include "outside/host/ScriptWords.h"

namespace ox::host {

using Words = std::vector<std::string>;

std::vector<std::string> SplitScriptLine(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    // "#" starts a comment only at the start of a word; inside a word it is kept, so a#b is one
    // word.
    if (line[i] == '#') break;
    std::string word;
    bool quoted = false;
    for (; i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r'));
         ++i) {
      // Quotes toggle anywhere in a word and are dropped, so ab"c d"e is the one word abc de.
      if (line[i] == '"') {
        quoted = !quoted;
      } else if (quoted && line[i] == '\\' && i + 1 < line.size()) {
        word += line[++i];
      } else {
        word += line[i];
      }
    }
    if (quoted) throw EScriptError("unclosed quote");
    words.push_back(std::move(word));
  }
  return words;
}

std::vector<std::pair<std::string, std::string>> NamedValues(const Words& words, std::size_t from) {
  std::vector<std::pair<std::string, std::string>> values;
  for (std::size_t i = from; i < words.size(); ++i) {
    const std::size_t equals = words[i].find('=');
    // The split is at the first "=", so a=b=c gives a and b=c; an empty value as in a= is allowed.
    if (equals == std::string::npos || equals == 0)
      throw EScriptError("expected NAME=VALUE, got \"" + words[i] + "\"");
    values.emplace_back(words[i].substr(0, equals), words[i].substr(equals + 1));
  }
  return values;
}

}  // namespace ox::host
