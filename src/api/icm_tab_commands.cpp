// Adapters for the final-table ICM tab (src/training/icm_tab.h). The page
// hands over the stored texts of the log and of the review schedule as they
// are; what cannot be read is treated as empty here.
#include "api/args.h"
#include "icm/icm_format.h"
#include "icm/icm_pushfold.h"
#include "training/icm_tab.h"

namespace vaskel::api {

namespace {

std::string textArg(const Json& args, const char* field) {
  auto it = args.find(field);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Json logJson(const std::vector<IcmLogRecord>& log) {
  Json out = Json::array();
  for (const IcmLogRecord& r : log) out.push_back(icmLogRecordJson(r));
  return out;
}

Json itemJson(const IcmReviewItem& it) {
  return Json{{"cfgId", it.cfgId}, {"nodeId", it.nodeId}, {"cls", it.cls},
              {"box", it.box},     {"due", it.due},       {"label", it.label}};
}

}  // namespace

void registerIcmTabCommands(Registry& r) {
  // {log, srs: stored texts, records: [record]} → the texts' new values.
  r.add("icmtab.append", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(list, argField(args, "records"));
    if (!list->is_array()) return argError("records", "liste attendue", "expected a list");
    std::vector<IcmLogRecord> log = parseIcmLog(textArg(args, "log"));
    IcmSchedule schedule = parseIcmSchedule(textArg(args, "srs"));
    int added = 0;
    for (const Json& j : *list)
      if (auto rec = icmLogRecordFrom(j)) {
        appendIcmDecision(log, schedule, *rec);
        ++added;
      }
    return Json{{"log", logJson(log).dump()}, {"srs", icmScheduleJson(schedule).dump()}, {"added", added}};
  });

  // {log, srs, source?: "partie"|"entrainement"} → the leak summary and the
  // review counts.
  r.add("icmtab.leaks", [](const Json& args) -> Result<Json> {
    const std::string source = textArg(args, "source");
    if (!source.empty() && source != "partie" && source != "entrainement")
      return argError("source", "« partie » ou « entrainement »", "\"partie\" or \"entrainement\"");
    const IcmLeakSummary s = icmLeakSummary(parseIcmLog(textArg(args, "log")), source);
    const IcmSchedule schedule = parseIcmSchedule(textArg(args, "srs"));
    Json lines = Json::array();
    for (const IcmLeakLine& l : s.lines)
      lines.push_back(Json{{"family", l.family}, {"dir", l.dir},     {"errors", l.errors},
                           {"n", l.n},           {"lossBB", l.lossBB}, {"traps", l.traps},
                           {"example", icmLogRecordJson(l.example)}});
    Json due = Json::array();
    for (const IcmReviewItem& it : dueIcmReviews(schedule)) due.push_back(itemJson(it));
    return Json{{"total", s.total},   {"errors", s.errors}, {"lossBB", s.lossBB},
                {"traps", s.traps},   {"lines", lines},     {"reviews", schedule.items.size()},
                {"due", due},         {"clock", schedule.clock}};
  });

  // {stacks, payouts: typed texts} → the numbers read, the position names,
  // and `message` when the input cannot be used.
  r.add("icmtab.calcInput", [](const Json& args) -> Result<Json> {
    const CalcInput in = readCalcInput(textArg(args, "stacks"), textArg(args, "payouts"));
    Json out{{"stacks", in.stacks}, {"payouts", in.payouts}, {"names", in.names}};
    out["message"] = in.message ? Json{{"fr", in.message->fr}, {"en", in.message->en}} : Json(nullptr);
    return out;
  });

  // {stacks, payouts: typed texts, ante: "bb" | "classic" | "none"}: the
  // input read, and with `message` null the live push/fold equilibrium
  // (1,000 iterations at most, target 0.02 of the remaining pool).
  r.add("icmtab.calc", [](const Json& args) -> Result<Json> {
    const CalcInput in = readCalcInput(textArg(args, "stacks"), textArg(args, "payouts"));
    Json out{{"stacks", in.stacks}, {"payouts", in.payouts}, {"names", in.names}};
    if (in.message) {
      out["message"] = Json{{"fr", in.message->fr}, {"en", in.message->en}};
      return out;
    }
    out["message"] = nullptr;
    const std::string ante = textArg(args, "ante");
    IcmPushFoldSpec spec{in.stacks, in.payouts, 0, ""};
    if (ante == "bb" || ante.empty()) spec = {in.stacks, in.payouts, 1, "bb"};
    else if (ante == "classic") spec = {in.stacks, in.payouts, 0.125, "classic"};
    else if (ante != "none") return argError("ante", "« bb », « classic » ou « none »", "\"bb\", \"classic\" or \"none\"");
    VASKEL_TRY(res, icmPushFold(spec, 1000, 0.02));
    const IcmPushFoldResult& pf = *res;
    const int n = pf.n, pushers = static_cast<int>(pf.pushEv.size());
    Json push = Json::array(), pushWidth = Json::array(), call = Json::array(), callWidth = Json::array();
    for (int i = 0; i < n; ++i) {
      const bool pusher = i < pushers;
      push.push_back(pusher ? Json(std::vector<float>(pf.push[i].begin(), pf.push[i].end())) : Json(nullptr));
      pushWidth.push_back(pusher ? Json(rangeWidth(pf.push[i])) : Json(nullptr));
      Json c = Json::array(), cw = Json::array();
      for (int j = 0; j < n; ++j) {
        if (pusher && j > i) {
          const Range& range = pf.callOf(i, j);
          c.push_back(std::vector<float>(range.begin(), range.end()));
          cw.push_back(rangeWidth(range));
        } else {
          c.push_back(nullptr);
          cw.push_back(nullptr);
        }
      }
      call.push_back(c);
      callWidth.push_back(cw);
    }
    out["push"] = push;
    out["pushWidth"] = pushWidth;
    out["call"] = call;  // [shover][caller]
    out["callWidth"] = callWidth;
    out["exploit"] = pf.exploit;
    out["exploitText"] = poolPercent(pf.exploit);
    out["iters"] = pf.iters;
    out["ms"] = pf.ms;
    return out;
  });
}

}  // namespace vaskel::api
