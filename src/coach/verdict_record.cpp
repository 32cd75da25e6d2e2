/*
 * Keeps one process-wide coach hook, replaced by setCoachHook and read by reference through
 * coachHook.
 */
#include "coach/verdict_record.h"

namespace vaskel {

namespace {
CoachHook& hookSlot() {
  static CoachHook hook;
  return hook;
}
}  // namespace

void setCoachHook(CoachHook hook) { hookSlot() = std::move(hook); }
const CoachHook& coachHook() { return hookSlot(); }

}  // namespace vaskel
