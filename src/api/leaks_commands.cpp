// Adapters for the decision log and the leak report (src/training/leaks.h,
// src/training/leaks_report.h). The page hands over the stored texts as they
// are, as raw texts or as JSON strings (api/raw_texts.h); what cannot be read
// is treated as empty here. Texts are {fr, en}.
//
// leaks.append {log, hands: stored texts, tkey, record: hand record, t: ms}
//   or {..., records: [hand record]} for every recorded hand of a game at once
//   → {log, hands: texts to store, added: records added}
//
// leaks.report {log, hands, icmLog, learn: stored texts, period: 7|30|0,
//               now: ms, tzOffsetMin}
//   → {count: records kept, handsKept: leak hands kept, empty: the log holds nothing,
//      emptyText, footer: Text,
//      period, periodEmpty: no decision in the period, periodEmptyText,
//      figures: {decisions, tournaments, correct: share|null, errors, evLost, per100,
//                decisionsText, tournamentsText, correctText, errorsText,
//                evLostText, evLostAmber, per100Text, leakText, leakSub},
//      icm: {total, errors, lossBB, traps, headline: Text|null, emptyText: Text|null,
//            lines: [{family, dir, errors, n, lossBB, text}] (at most 3)},
//      weekly: {current: {start, title, lines: [Text]},
//               learning: Text|null,
//               trend: [{key, before, after, improved, label, beforeText, afterText, text}]
//                      (at most 6),
//               weeks: [{start, dateText, decisions, correct, errors, evLost, per100,
//                        tournaments, correctText, evLostText, per100Text, leakText}]
//                      (newest first, at most 8; the table shows with more than one)},
//      spots: [{key, kind, pos, players: 2|6|9, band, kindLabel, spotText, n, small,
//               errors, evLost, per100, evLostText, per100Text,
//               bars: [{cat, label, colour, mine, solver, text, tooltip}],
//               tendency: Text|null, gap: {cat, label, colour, d (mine − solver, share), points,
//               text}|null (the largest category gap, from 20 decisions), notion: notion id or "" (a line that lost 1 BB or more),
//               workOnText: Text|null (the notion's label), worst: decision|null}],
//      positions: [{pos, n, minePlays, solverPlays, playsText, badge: Text|null,
//                   badgeAmber, evLost, evLostText, per100Text}],
//      depths: [{band: "lt10"|"lt20"|"lt40"|"deep", label, n, errors, evLost, evLostText}],
//      mistakes: [{rank, loss, lossText, tone: "grave"|"moyenne"|"petite", colour,
//                  hand, label, t, dateText, icm, metaText, playedText,
//                  replayable, key: leak-hand key, decision}] (at most 12),
//      mistakesEmptyText}
//   A decision is the stored record (see decisionJson); "period" is
//   7, 30 (default) or 0 (everything).
//
// leaks.replay {record: decision, cat?: "fold"|"passive"|"raise"|"allin",
//               hands?: stored leak hands, tzOffsetMin?}
//   → {title, dateText, stakeText, prompt: Text,
//      buttons: [{cat, label}], hand: the kept hand record or null,
//      best: category, sourceText,
//      and with `cat`: {right, evLoss: BB|null, verdict: Text,
//                       rows: [{cat, label, freq, freqText, evGap: Text|null,
//                               markers: [Text]}], summary: Text}}
#include "api/args.h"
#include "api/raw_texts.h"
#include "training/leaks.h"
#include "training/leaks_report.h"
#include "core/json_text.h"

namespace vaskel::api {

void registerLeaksCommands(Registry& r) {
  r.add("leaks.append", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(tkey, argString(args, "tkey"));
    VASKEL_TRY(t, argNumber(args, "t"));
    std::vector<const Json*> records;
    if (args.contains("records")) {
      if (!args["records"].is_array()) return argError("records", "liste attendue", "expected a list");
      for (const Json& rec : args["records"]) records.push_back(&rec);
    } else {
      VASKEL_TRY(record, argField(args, "record"));
      if (!record->is_object()) return argError("record", "main enregistrée attendue", "expected a hand record");
      records.push_back(record);
    }
    std::vector<DecisionRecord> log = parseDecisionLog(textArg(args, "log"));
    std::vector<LeakHand> hands = parseLeakHands(textArg(args, "hands"));
    int added = 0;
    for (const Json* rec : records) added += appendHandDecisions(log, hands, tkey, *rec, t);
    Json out{{"added", added}};
    putText(out, "log", decisionLogText(log));
    putText(out, "hands", leakHandsJson(hands).dump());
    return out;
  });

  r.add("leaks.report", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(period, argInt(args, "period", 0, 30, 30));
    if (period != 0 && period != 7 && period != 30) return argError("period", "7, 30 ou 0", "7, 30 or 0");
    VASKEL_TRY(now, argNumber(args, "now"));
    VASKEL_TRY(tz, argInt(args, "tzOffsetMin", -24 * 60, 24 * 60, 0));
    LeakReportInput in;
    in.log = parseDecisionLog(textArg(args, "log"));
    in.hands = parseLeakHands(textArg(args, "hands"));
    in.icmLog = parseIcmLog(textArg(args, "icmLog"));
    in.activity = parseLearnProgress(textArg(args, "learn")).activity;
    in.periodDays = period;
    in.now = now;
    in.tzOffsetMin = tz;
    return leakReport(in);
  });

  r.add("leaks.replay", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(record, argField(args, "record"));
    auto decision = decisionFrom(*record);
    if (!decision) return argError("record", "décision illisible", "unreadable decision");
    int cat = -1;
    if (args.contains("cat") && !args["cat"].is_null()) {
      VASKEL_TRY(name, argString(args, "cat"));
      cat = leakCatIndex(name);
      if (cat < 0) return argError("cat", "fold, passive, raise ou allin", "fold, passive, raise or allin");
    }
    VASKEL_TRY(tz, argInt(args, "tzOffsetMin", -24 * 60, 24 * 60, 0));
    const std::string key = leakHandKey(decision->tid, decision->hid);
    Json hand = nullptr;
    for (const LeakHand& h : parseLeakHands(textArg(args, "hands")))
      if (h.key == key) hand = h.rec;
    return leakReplay(*decision, cat, hand, tz);
  });
}

}  // namespace vaskel::api
