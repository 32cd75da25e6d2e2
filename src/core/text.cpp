/*
 * Keeps the process-wide language in one atomic, French until setLanguage stores another.
 */
#include "core/text.h"

#include <atomic>

namespace vaskel {

namespace {
std::atomic<Lang> gLang{Lang::Fr};
}

void setLanguage(Lang lang) { gLang.store(lang, std::memory_order_relaxed); }
Lang language() { return gLang.load(std::memory_order_relaxed); }

}  // namespace vaskel
