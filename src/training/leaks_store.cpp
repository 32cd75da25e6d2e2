// The decision record's stored form: read from a JSON value or straight from
// the stored text through SAX events (no tree), and written by hand. Both
// readers go through the same field table and the same checks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "training/leaks.h"

namespace vaskel {

using Json = nlohmann::json;

namespace {

enum FieldId : int {
  kT, kTid, kHid, kAt, kKind, kLabel, kPos, kN, kEff, kHand, kCls, kCat, kTaken, kBest, kBestFreqs,
  kF, kLoss, kClose, kExact, kSrc, kIcm, kPn, kEv, kRz, kFieldCount
};
constexpr const char* kFieldNames[kFieldCount] = {
    "t",     "tid",  "hid", "at",   "kind",  "label", "pos",   "n",   "eff", "hand", "cls", "cat",
    "taken", "best", "bestFreqs", "f", "loss", "close", "exact", "src", "icm", "pn",  "ev",  "rz"};

int fieldIndex(std::string_view key) {
  for (int i = 0; i < kFieldCount; ++i)
    if (key == kFieldNames[i]) return i;
  return -1;
}

// One field as read: absent, of a type no field takes, or one of the value
// kinds a decision record holds.
struct Field {
  enum Kind : uint8_t { Absent, Other, Null, Bool, Num, Str, List } kind = Absent;
  bool b = false;
  double x = 0;
  std::string s;
  std::vector<std::optional<double>> list;  // numbers and nulls; Other when anything else
};
using Fields = std::array<Field, kFieldCount>;

bool isNum(const Field& f) { return f.kind == Field::Num && std::isfinite(f.x); }
bool isWhole(const Field& f) { return isNum(f) && std::floor(f.x) == f.x && std::fabs(f.x) < 9.0e15; }
std::string strOf(const Field& f) { return f.kind == Field::Str ? f.s : std::string(); }
double numOf(const Field& f, double fallback = 0) { return isNum(f) ? f.x : fallback; }
bool flagOf(const Field& f) { return f.kind == Field::Bool && f.b; }

std::optional<DecisionRecord> fromFields(Fields& fs) {
  const Field& f = fs[kF];
  if (f.kind != Field::List || f.list.size() != 4 ||
      std::any_of(f.list.begin(), f.list.end(), [](const auto& x) { return !x || !std::isfinite(*x); }))
    return std::nullopt;
  if (!isNum(fs[kLoss]) || fs[kLoss].x < 0 || !isNum(fs[kT]) || !isWhole(fs[kHid]) || !isWhole(fs[kAt]) ||
      fs[kAt].x < 0 || fs[kAt].x > 1e9)
    return std::nullopt;
  DecisionRecord r;
  r.cat = strOf(fs[kCat]);
  r.kind = strOf(fs[kKind]);
  if (leakCatIndex(r.cat) < 0 || r.kind.empty()) return std::nullopt;
  for (int i = 0; i < 4; ++i) r.f[i] = *f.list[i];
  r.loss = fs[kLoss].x;
  r.t = fs[kT].x;
  r.hid = static_cast<int64_t>(fs[kHid].x);
  r.at = static_cast<int>(fs[kAt].x);
  r.tid = std::move(fs[kTid].s);
  r.label = strOf(fs[kLabel]);
  r.pos = strOf(fs[kPos]);
  r.n = static_cast<int>(std::clamp(numOf(fs[kN]), 0.0, 10.0));
  r.eff = std::max(0.0, numOf(fs[kEff]));
  r.hand = strOf(fs[kHand]);
  r.cls = static_cast<int>(std::clamp(numOf(fs[kCls], -1), -1.0, 168.0));
  r.taken = strOf(fs[kTaken]);
  r.best = strOf(fs[kBest]);
  r.bestFreqs = strOf(fs[kBestFreqs]);
  r.close = flagOf(fs[kClose]);
  r.exact = flagOf(fs[kExact]);
  r.src = strOf(fs[kSrc]);
  r.icm = flagOf(fs[kIcm]);
  r.pn = passiveName(strOf(fs[kPn]));
  if (const Field& ev = fs[kEv]; ev.kind == Field::List && ev.list.size() == 4) {
    std::array<std::optional<double>, 4> e{};
    for (int i = 0; i < 4; ++i)
      if (ev.list[i] && std::isfinite(*ev.list[i])) e[i] = ev.list[i];
    r.ev = e;
  }
  if (isNum(fs[kRz]) && fs[kRz].x > 0) r.rz = fs[kRz].x;
  if (fs[kTid].kind != Field::Str) r.tid.clear();
  return r;
}

Field fieldOf(const Json& v) {
  Field f;
  switch (v.type()) {
    case Json::value_t::null: f.kind = Field::Null; break;
    case Json::value_t::boolean: f.kind = Field::Bool, f.b = v.get<bool>(); break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: f.kind = Field::Num, f.x = v.get<double>(); break;
    case Json::value_t::string: f.kind = Field::Str, f.s = v.get<std::string>(); break;
    case Json::value_t::array:
      f.kind = Field::List;
      for (const Json& e : v) {
        if (e.is_number()) f.list.push_back(e.get<double>());
        else if (e.is_null()) f.list.push_back(std::nullopt);
        else f.kind = Field::Other;
      }
      break;
    default: f.kind = Field::Other;
  }
  return f;
}

// SAX events of the stored log: an array of flat objects whose values are
// scalars or lists of numbers. Anything deeper marks its field unreadable
// and is skipped; a top level that is not an array yields nothing.
class LogReader final : public nlohmann::json_sax<Json> {
 public:
  std::vector<DecisionRecord> out;
  bool notALog = false;

  bool null() override { return scalar([](Field& f) { f.kind = Field::Null; }); }
  bool boolean(bool v) override { return scalar([&](Field& f) { f.kind = Field::Bool, f.b = v; }); }
  bool number_integer(number_integer_t v) override { return number(static_cast<double>(v)); }
  bool number_unsigned(number_unsigned_t v) override { return number(static_cast<double>(v)); }
  bool number_float(number_float_t v, const string_t&) override { return number(v); }
  bool string(string_t& v) override { return scalar([&](Field& f) { f.kind = Field::Str, f.s = std::move(v); }); }
  bool binary(binary_t&) override { return scalar([](Field& f) { f.kind = Field::Other; }); }
  bool key(string_t& k) override {
    if (depth_ == 2) field_ = fieldIndex(k);
    return true;
  }
  bool start_object(std::size_t) override {
    if (depth_ == 0) notALog = true;
    if (depth_ == 1) {
      for (Field& f : fields_) f = Field();
      field_ = -1;
    }
    if (depth_ == 2) mark(Field::Other);
    if (depth_ == 3) markList();
    ++depth_;
    return !notALog;
  }
  bool end_object() override {
    if (--depth_ == 1)
      if (auto r = fromFields(fields_)) out.push_back(std::move(*r));
    return true;
  }
  bool start_array(std::size_t) override {
    if (depth_ == 2 && field_ >= 0) {
      fields_[field_] = Field();
      fields_[field_].kind = Field::List;
    } else if (depth_ == 3) {
      markList();
    }
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    out.clear();
    return false;
  }

 private:
  Fields fields_;
  int field_ = -1;  // field of the current key, -1 for an unknown key
  int depth_ = 0;   // 1 inside the log, 2 inside an entry, 3 inside a field's list

  template <class Set>
  bool scalar(Set set) {
    if (depth_ == 0) notALog = true;
    if (depth_ == 2 && field_ >= 0) {
      fields_[field_] = Field();
      set(fields_[field_]);
    }
    if (depth_ == 3) {
      Field tmp;
      set(tmp);
      if (tmp.kind == Field::Null) listPush(std::nullopt);
      else markList();
    }
    return !notALog;
  }
  bool number(double v) {
    if (depth_ == 3) {
      listPush(v);
      return true;
    }
    return scalar([&](Field& f) { f.kind = Field::Num, f.x = v; });
  }
  void mark(Field::Kind k) {
    if (field_ >= 0) fields_[field_] = Field(), fields_[field_].kind = k;
  }
  void listPush(std::optional<double> v) {
    if (field_ >= 0 && fields_[field_].kind == Field::List) fields_[field_].list.push_back(v);
  }
  void markList() { mark(Field::Other); }
};

void appendEscaped(std::string& out, const std::string& s) {
  out.push_back('"');
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  out.push_back('"');
}

// The shortest of 15 or 17 significant digits that reads back as `x`.
void appendNumber(std::string& out, double x) {
  if (!std::isfinite(x)) x = 0;
  char buf[32];
  if (std::floor(x) == x && std::fabs(x) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", x);
  } else {
    std::snprintf(buf, sizeof buf, "%.15g", x);
    if (std::strtod(buf, nullptr) != x) std::snprintf(buf, sizeof buf, "%.17g", x);
  }
  out += buf;
}

}  // namespace

std::string passiveName(const std::string& pn) { return pn == "limp" || pn == "check" ? pn : "call"; }

std::optional<DecisionRecord> decisionFrom(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  Fields fs;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (const int i = fieldIndex(it.key()); i >= 0) fs[i] = fieldOf(it.value());
  return fromFields(fs);
}

std::vector<DecisionRecord> parseDecisionLog(std::string_view text) {
  LogReader reader;
  reader.out.reserve(std::min<size_t>(kDecisionLogCap, text.size() / 200 + 1));
  if (!Json::sax_parse(text.begin(), text.end(), &reader) || reader.notALog) return {};
  return std::move(reader.out);
}

std::string decisionLogText(const std::vector<DecisionRecord>& log) {
  std::string out;
  out.reserve(log.size() * 360 + 2);
  out.push_back('[');
  for (size_t k = 0; k < log.size(); ++k) {
    const DecisionRecord& r = log[k];
    if (k) out.push_back(',');
    auto key = [&](const char* name, bool first = false) {
      if (!first) out.push_back(',');
      out.push_back('"');
      out += name;
      out += "\":";
    };
    auto str = [&](const char* name, const std::string& v) { key(name), appendEscaped(out, v); };
    auto num = [&](const char* name, double v) { key(name), appendNumber(out, v); };
    auto flag = [&](const char* name, bool v) { key(name), out += v ? "true" : "false"; };
    out.push_back('{');
    key("t", true), appendNumber(out, r.t);
    str("tid", r.tid);
    num("hid", static_cast<double>(r.hid));
    num("at", r.at);
    str("kind", r.kind);
    str("label", r.label);
    str("pos", r.pos);
    num("n", r.n);
    num("eff", r.eff);
    str("hand", r.hand);
    num("cls", r.cls);
    str("cat", r.cat);
    str("taken", r.taken);
    str("best", r.best);
    str("bestFreqs", r.bestFreqs);
    key("f");
    out.push_back('[');
    for (int i = 0; i < 4; ++i) {
      if (i) out.push_back(',');
      appendNumber(out, r.f[i]);
    }
    out.push_back(']');
    num("loss", r.loss);
    flag("close", r.close);
    flag("exact", r.exact);
    str("src", r.src);
    flag("icm", r.icm);
    str("pn", r.pn);
    if (r.ev) {
      key("ev");
      out.push_back('[');
      for (int i = 0; i < 4; ++i) {
        if (i) out.push_back(',');
        if ((*r.ev)[i]) appendNumber(out, *(*r.ev)[i]);
        else out += "null";
      }
      out.push_back(']');
    }
    if (r.rz) num("rz", *r.rz);
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

}  // namespace vaskel
