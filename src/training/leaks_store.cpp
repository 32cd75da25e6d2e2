// The decision record's stored form: read from a JSON value or straight from
// the stored text (no tree), and written by hand. Both
// readers go through the same field table and the same checks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "training/leaks.h"

namespace vaskel {

using Json = nlohmann::json;

namespace {

// These ids index both kFieldNames and Fields, so their order must match the name table entry for
// entry. kFieldCount stays last because it sizes both arrays.
enum FieldId : int {
  kT, kTid, kHid, kAt, kKind, kLabel, kPos, kN, kEff, kHand, kCls, kCat, kTaken, kBest, kBestFreqs,
  kF, kLoss, kClose, kExact, kSrc, kIcm, kPn, kEv, kRz, kFieldCount
};
// A new id needs its name at the same position. An entry left out at the end would be a null
// pointer, which fieldIndex would then compare as a string.
constexpr const char* kFieldNames[kFieldCount] = {
    "t",     "tid",  "hid", "at",   "kind",  "label", "pos",   "n",   "eff", "hand", "cls", "cat",
    "taken", "best", "bestFreqs", "f", "loss", "close", "exact", "src", "icm", "pn",  "ev",  "rz"};

// Powers of ten up to 1e15 are exact as doubles, which the single-rounding argument in number()
// and appendNumber() rests on. The highest index used is 15, when all the digits of a number are
// decimals.
constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The match is exact and case-sensitive. Unknown keys give -1, so callers must test the result
// before indexing Fields.
int fieldIndex(std::string_view key) {
  for (int i = 0; i < kFieldCount; ++i)
    if (key == kFieldNames[i]) return i;
  return -1;
}

// One field as read: absent, of a type no field takes, or one of the value
// kinds a decision record holds.
struct Field {
  // Tells which member below holds the value. Only Absent, the default, means that the key was not
  // met.
  enum Kind : uint8_t { Absent, Other, Null, Bool, Num, Str, List } kind = Absent;
  bool b = false;
  double x = 0;
  std::string s;
  std::vector<std::optional<double>> list;  // numbers and nulls; Other when anything else
};
using Fields = std::array<Field, kFieldCount>;

bool isNum(const Field& f) { return f.kind == Field::Num && std::isfinite(f.x); }
// The bound lies just under 2^53 (about 9.007e15), so every accepted value is an exact integer and
// its cast to int64_t cannot overflow.
bool isWhole(const Field& f) { return isNum(f) && std::floor(f.x) == f.x && std::fabs(f.x) < 9.0e15; }
// This getter and the two after it turn a missing or wrongly typed optional field into a default,
// so such a field doesn't cost the whole record.
std::string strOf(const Field& f) { return f.kind == Field::Str ? f.s : std::string(); }
double numOf(const Field& f, double fallback = 0) { return isNum(f) ? f.x : fallback; }
bool flagOf(const Field& f) { return f.kind == Field::Bool && f.b; }

// The one place where a record is accepted or refused. The frequencies, loss, t, hid, at, cat and
// kind are required; the rest falls back to defaults. It moves the tid string out of `fs`, so the
// fields must be filled again before another call.
std::optional<DecisionRecord> fromFields(Fields& fs) {
  const Field& f = fs[kF];
  if (f.kind != Field::List || f.list.size() != 4 ||
      std::any_of(f.list.begin(), f.list.end(), [](const auto& x) { return !x || !std::isfinite(*x); }))
    return std::nullopt;
  // The upper bound on `at` keeps the later cast to int in range. A negative hid is accepted, a
  // negative loss is not.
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
  // Clamping comes before the cast because converting an out-of-range double to int is undefined.
  // A stored 250 becomes 10, 5.7 becomes 5, and a missing count becomes 0.
  r.n = static_cast<int>(std::clamp(numOf(fs[kN]), 0.0, 10.0));
  r.eff = std::max(0.0, numOf(fs[kEff]));
  r.hand = strOf(fs[kHand]);
  // A missing class becomes -1, which the clamp lets through, so it stays distinct from class 0.
  r.cls = static_cast<int>(std::clamp(numOf(fs[kCls], -1), -1.0, 168.0));
  r.taken = strOf(fs[kTaken]);
  r.best = strOf(fs[kBest]);
  r.bestFreqs = strOf(fs[kBestFreqs]);
  r.close = flagOf(fs[kClose]);
  r.exact = flagOf(fs[kExact]);
  r.src = strOf(fs[kSrc]);
  r.icm = flagOf(fs[kIcm]);
  // Passing through passiveName means a missing or unknown word is read as "call".
  r.pn = passiveName(strOf(fs[kPn]));
  // Unlike `f`, a malformed `ev` doesn't refuse the record: it is left unset. In a list of four, a
  // null entry stays empty at its own index.
  if (const Field& ev = fs[kEv]; ev.kind == Field::List && ev.list.size() == 4) {
    std::array<std::optional<double>, 4> e{};
    for (int i = 0; i < 4; ++i)
      if (ev.list[i] && std::isfinite(*ev.list[i])) e[i] = ev.list[i];
    r.ev = e;
  }
  // Zero and negative values are treated like a missing one.
  if (isNum(fs[kRz]) && fs[kRz].x > 0) r.rz = fs[kRz].x;
  if (fs[kTid].kind != Field::Str) r.tid.clear();
  return r;
}

// Turns a tree value into the same Field that LogScanner::value makes from text, so fromFields
// can't tell the two routes apart.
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
      // One element of another type turns the kind to Other for good. Later numbers are still
      // appended, but fromFields looks at the list only when the kind is List.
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

// A reader of the stored log's text, written for its shape (an array of
// flat objects whose values are scalars or lists of numbers): several times
// faster than a general JSON tree, which matters in core.wasm for a 2 MB log.
// Values nested deeper are skipped without recursion; a syntax error makes
// the whole text unreadable.
class LogScanner {
 public:
  // Keeps pointers into the text without copying it, so the text must outlive the scanner. A
  // scanner reads once, since the position only moves forward.
  LogScanner(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  // Records are appended as they are read, so after a false return `out` may already hold some;
  // the caller has to discard them.
  bool read(std::vector<DecisionRecord>& out) {
    ws();
    if (!eat('[')) return false;
    ws();
    if (eat(']')) return atEnd();
    Fields fields;
    for (;;) {
      ws();
      if (peek() == '{') {
        // The same Fields is reused for each object. Without this reset, a key missing from one
        // record would take its value from the record before.
        for (Field& f : fields) f = Field();
        if (!object(fields)) return false;
        // A well-formed object that fails the checks is dropped and the scan goes on; only a
        // syntax error ends it.
        if (auto r = fromFields(fields)) out.push_back(std::move(*r));
      } else if (!skipValue()) {
        return false;
      }
      ws();
      // A comma demands another value: in "[1,]" the loop comes back to ']' and skipValue refuses
      // it.
      if (eat(',')) continue;
      if (eat(']')) return atEnd();
      return false;
    }
  }

 private:
  const char* p_;
  const char* end_;
  std::string key_;

  // At the end of the text this gives a NUL, which starts no token, so truncated input falls into
  // the failure branches without extra bounds tests.
  char peek() const { return p_ < end_ ? *p_ : '\0'; }
  bool eat(char c) {
    if (p_ < end_ && *p_ == c) return ++p_, true;
    return false;
  }
  void ws() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  bool atEnd() {
    ws();
    return p_ == end_;
  }
  bool literal(std::string_view word) {
    // The length is compared first so that the view never reaches past the end of the text.
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }
  // The lead byte shows the sequence length and each following byte carries six bits. U+00E0 gives
  // 0xC0 | 3 = 0xC3, then 0x80 | 0x20 = 0xA0. The caller has already joined or refused surrogates.
  static void utf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  // Reads exactly four digits. On a bad digit the position has already moved, which does no harm
  // because each failure here ends the whole scan.
  bool hex4(uint32_t& v) {
    if (end_ - p_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *p_++;
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<uint32_t>(c - 'A' + 10);
      else return false;
    }
    return true;
  }
  // A string after its opening quote; `out` null to skip it.
  bool string(std::string* out) {
    if (out) out->clear();
    for (;;) {
      // Plain characters are copied as one run up to the next quote, backslash or control
      // character. The unsigned cast matters where char is signed: UTF-8 bytes would otherwise be
      // negative and pass for control characters.
      const char* run = p_;
      while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20) ++p_;
      if (out) out->append(run, p_);
      if (p_ >= end_ || static_cast<unsigned char>(*p_) < 0x20) return false;
      if (*p_++ == '"') return true;
      if (p_ >= end_) return false;
      const char e = *p_++;
      char c = 0;
      switch (e) {
        case '"': c = '"'; break;
        case '\\': c = '\\'; break;
        case '/': c = '/'; break;
        case 'b': c = '\b'; break;
        case 'f': c = '\f'; break;
        case 'n': c = '\n'; break;
        case 'r': c = '\r'; break;
        case 't': c = '\t'; break;
        case 'u': {
          uint32_t u = 0;
          if (!hex4(u)) return false;
          if (u >= 0xD800 && u < 0xDC00) {
            uint32_t lo = 0;
            if (!literal("\\u") || !hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) return false;
            u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
          } else if (u >= 0xDC00 && u < 0xE000) {
            return false;
          }
          if (out) utf8(*out, u);
          // The character is already written as UTF-8, so this skips the single-byte append after
          // the switch.
          continue;
        }
        default: return false;
      }
      if (out) out->push_back(c);
    }
  }
  // A number in JSON's grammar. Plain decimals of at most 15 digits are
  // exact as mantissa / 10^k (both exactly representable, one rounding);
  // anything else goes through strtod.
  bool number(double& v) {
    const char* start = p_;
    const bool neg = eat('-');
    const char* intStart = p_;
    // A leading zero stands alone, as JSON requires: for "012" the scan stops after the 0 and
    // leaves "12" unread.
    if (peek() == '0') ++p_;
    else if (peek() >= '1' && peek() <= '9') while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    else return false;
    const char* intEnd = p_;
    const char* fracStart = p_;
    const char* fracEnd = p_;
    if (eat('.')) {
      fracStart = p_;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      if (p_ == fracStart) return false;
      fracEnd = p_;
    }
    bool exp = false;
    if (peek() == 'e' || peek() == 'E') {
      exp = true;
      ++p_;
      if (peek() == '+' || peek() == '-') ++p_;
      const char* e = p_;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      if (p_ == e) return false;
    }
    const long frac = fracEnd - fracStart;
    // "22.46" has four digits: mantissa 2246, frac 2, result 2246 / 100. The limit of 15 digits
    // keeps the mantissa below 2^53 and frac within kPow10.
    if (!exp && (intEnd - intStart) + frac <= 15) {
      int64_t mant = 0;
      for (const char* q = intStart; q < intEnd; ++q) mant = mant * 10 + (*q - '0');
      for (const char* q = fracStart; q < fracEnd; ++q) mant = mant * 10 + (*q - '0');
      v = static_cast<double>(mant) / kPow10[frac];
      if (neg) v = -v;
      return true;
    }
    // strtod needs a terminated string, which a view into the text doesn't offer, hence the copy.
    // A number too large for a double, such as 1e999, comes back infinite and is refused.
    const std::string buf(start, p_);
    v = std::strtod(buf.c_str(), nullptr);
    return std::isfinite(v);
  }
  // Any value, nested to any depth, without recursion.
  bool skipValue() {
    // Counting open brackets replaces the call stack. The body runs at least once, so a bare
    // scalar ends the loop after one token, while a container runs on until its count returns to
    // zero.
    int depth = 0;
    do {
      ws();
      const char c = peek();
      if (c == '{' || c == '[') {
        ++p_, ++depth;
      } else if (c == '}' || c == ']') {
        // A closing bracket at depth 0 belongs to the enclosing container, which means that the
        // value expected here is missing.
        if (depth == 0) return false;
        ++p_, --depth;
      } else if (c == '"') {
        ++p_;
        if (!string(nullptr)) return false;
      } else if (c == ',' || c == ':') {
        if (depth == 0) return false;
        ++p_;
      } else if (c == 't') {
        if (!literal("true")) return false;
      } else if (c == 'f') {
        if (!literal("false")) return false;
      } else if (c == 'n') {
        if (!literal("null")) return false;
      } else {
        double v = 0;
        if (!number(v)) return false;
      }
    } while (depth > 0);
    return true;
  }
  // A scalar into `f`, a list of numbers into `f`, anything else marks it.
  bool value(Field& f) {
    ws();
    const char c = peek();
    // Starting from an empty Field makes the last of several equal keys win, with nothing left
    // over from the earlier value.
    f = Field();
    if (c == '"') {
      ++p_;
      f.kind = Field::Str;
      return string(&f.s);
    }
    if (c == 't' || c == 'f') {
      f.kind = Field::Bool;
      f.b = c == 't';
      return literal(c == 't' ? "true" : "false");
    }
    if (c == 'n') {
      f.kind = Field::Null;
      return literal("null");
    }
    if (c == '{') {
      f.kind = Field::Other;
      return skipValue();
    }
    if (c == '[') {
      ++p_;
      f.kind = Field::List;
      ws();
      if (eat(']')) return true;
      for (;;) {
        ws();
        const char e = peek();
        if (e == 'n') {
          if (!literal("null")) return false;
          f.list.push_back(std::nullopt);
        } else if (e == '-' || (e >= '0' && e <= '9')) {
          double x = 0;
          if (!number(x)) return false;
          f.list.push_back(x);
        } else {
          // The list is now unusable, but it is still scanned to its end so that the position is
          // right for the next key.
          f.kind = Field::Other;
          if (!skipValue()) return false;
        }
        ws();
        if (eat(',')) continue;
        return eat(']');
      }
    }
    // Whatever is left must be a number; number() refuses any other character, including the end
    // of the text.
    f.kind = Field::Num;
    return number(f.x);
  }
  bool object(Fields& fields) {
    ++p_;  // '{'
    ws();
    if (eat('}')) return true;
    // Values of unknown keys are read into this and forgotten, so extra keys are harmless but must
    // still be valid syntax.
    Field ignored;
    for (;;) {
      ws();
      if (!eat('"') || !string(&key_)) return false;
      ws();
      if (!eat(':')) return false;
      const int i = fieldIndex(key_);
      if (!value(i >= 0 ? fields[i] : ignored)) return false;
      ws();
      if (eat(',')) continue;
      return eat('}');
    }
  }
};

// Bytes from 0x80 up are copied unchanged, which keeps UTF-8 text intact. The loop variable is
// unsigned so that they don't count as control characters.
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

// The fewest decimals (up to 6) whose decimal text reads back as exactly `x`,
// else 17 significant digits. With at most 15 digits in all, m / 10^k is one
// correctly rounded division, which is what any reader of the text computes.
void appendNumber(std::string& out, double x) {
  // JSON has no spelling for NaN or infinity, so they are stored as 0.
  if (!std::isfinite(x)) x = 0;
  const double ax = std::fabs(x);
  // For 22.46, k = 0 gives 22 and k = 1 gives 225 / 10 = 22.5, neither equal; k = 2 gives 2246 /
  // 100, which matches.
  for (int k = 0; k <= 6 && ax < 1e9; ++k) {
    const double m = std::round(ax * kPow10[k]);
    if (m >= 1e15 || m / kPow10[k] != ax) continue;
    char digits[24];
    int n = 0;
    // Digits come out last first. The `n <= k` test pads with zeros until one digit stands before
    // the point: 0.05 has m = 5 and k = 2, so it yields 5, 0, 0 and prints as 0.05.
    for (auto v = static_cast<int64_t>(m); v > 0 || n <= k; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
    // Testing m keeps the sign off zero.
    if (x < 0 && m > 0) out.push_back('-');
    for (int i = n - 1; i >= 0; --i) {
      out.push_back(digits[i]);
      if (i == k && k > 0) out.push_back('.');
    }
    return;
  }
  if (ax >= 1e9 && ax < 1e15 && std::floor(ax) == ax) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", x);
    out += buf;
    return;
  }
  char buf[32];
  // Seventeen significant digits identify any double. The text may carry an exponent, as for 1e-7,
  // and then number() reads it through strtod.
  std::snprintf(buf, sizeof buf, "%.17g", x);
  out += buf;
}

}  // namespace

std::string passiveName(const std::string& pn) { return pn == "limp" || pn == "check" ? pn : "call"; }

// Keys not in the field table are ignored, and keys not present stay Absent for fromFields to
// judge.
std::optional<DecisionRecord> decisionFrom(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  Fields fs;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (const int i = fieldIndex(it.key()); i >= 0) fs[i] = fieldOf(it.value());
  return fromFields(fs);
}

std::vector<DecisionRecord> parseDecisionLog(std::string_view text) {
  std::vector<DecisionRecord> out;
  // Only a size estimate to avoid regrowth: a 2,000,000-byte text suggests 10001 records, cut to
  // the cap. It doesn't limit how many are read.
  out.reserve(std::min<size_t>(kDecisionLogCap, text.size() / 200 + 1));
  // All or nothing: records read before a syntax error are thrown away too.
  if (!LogScanner(text).read(out)) return {};
  return out;
}

// Keys are written in a fixed order and numbers in one form, so equal logs give identical text.
std::string decisionLogText(const std::vector<DecisionRecord>& log) {
  std::string out;
  out.reserve(log.size() * 360 + 2);
  out.push_back('[');
  for (size_t k = 0; k < log.size(); ++k) {
    const DecisionRecord& r = log[k];
    if (k) out.push_back(',');
    // Names go out unescaped and must be spelled as in kFieldNames, otherwise the readers would
    // ignore the field.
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
    // The first key after the brace leaves out the comma; every later one writes it.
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
    // An unset `ev` is left out entirely, while an empty entry inside it is written as null so
    // that the other entries keep their index.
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
