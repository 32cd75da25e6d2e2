// Bilingual texts. The language is fixed for the life of the process (the page
// passes it at start); every user-visible text is a (French, English) pair.
#pragma once
#include <string>
#include <utility>

namespace vaskel {

enum class Lang : uint8_t { Fr, En };

void setLanguage(Lang lang);
Lang language();

// A message in both languages; errors carry both so the page can show either.
struct Text {
  std::string fr;
  std::string en;
  const std::string& current() const { return language() == Lang::En ? en : fr; }
};

// Picks the text of the current language.
inline const char* t(const char* fr, const char* en) { return language() == Lang::En ? en : fr; }
inline std::string t(const std::string& fr, const std::string& en) {
  return language() == Lang::En ? en : fr;
}

}  // namespace vaskel
