/*
 * Turns numbers and "{0}" patterns into text and hands finished lines to stderr and the installed
 * captures. Format fills placeholders from arguments already converted to text, and calls
 * FormatNumber when a numeric argument comes with a number format. Write then delivers the line
 * under one mutex, which also guards the echo switch, the capture list and the entries inside each
 * capture. That mutex is not recursive, so code running under it must not log or call a locking
 * capture method.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// A local static is built on first use, so logging also works while other globals are still being
// initialized.
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}

// The pointers are not owned; a capture adds itself when constructed and removes itself when
// destroyed.
std::vector<Log::Capture*>& Captures() {
    static std::vector<Log::Capture*> c;
    return c;
}

bool& Echo() {
    static bool echo = true;
    return echo;
}

std::string Fixed(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    // Drops the sign of a value that rounded to zero: -0.001 with two decimals prints as "-0.00"
    // and becomes "0.00".
    if (s == "-0" || (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)) s.erase(0, 1);
    return s;
}

// Puts commas into the integer part of Fixed's output: "-1234567.50" becomes "-1,234,567.50".
std::string Grouped(const std::string& fixed) {
    size_t start = fixed[0] == '-' ? 1 : 0;
    size_t dot = fixed.find('.');
    size_t intEnd = dot == std::string::npos ? fixed.size() : dot;
    std::string out = fixed.substr(0, start);
    for (size_t i = start; i < intEnd; ++i) {
        out += fixed[i];
        size_t left = intEnd - i - 1;
        // A comma follows a digit when the count of integer digits after it is a multiple of
        // three, but not after the last one.
        if (left > 0 && left % 3 == 0) out += ',';
    }
    out += fixed.substr(intEnd);
    return out;
}

}  // namespace

std::string FloatToString(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    float f = static_cast<float>(value);
    // A float widened to double would print its conversion noise, 0.7f as 0.699999988079071. If
    // the value survives a round trip through float, the float form is printed instead, here
    // "0.7".
    auto res = (static_cast<double>(f) == value) ? std::to_chars(buf, buf + sizeof buf, f)
                                                  : std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string FormatNumber(double value, std::string_view format) {
    if (format.empty()) return FloatToString(value);
    char kind = format[0];
    if (kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n' || kind == 'D' || kind == 'd') {
        // Used when no count follows the letter: "F" acts as "F2", and "D" pads nothing.
        int digits = (kind == 'D' || kind == 'd') ? 0 : 2;
        if (format.size() > 1) {
            int parsed = 0;
            auto r = std::from_chars(format.data() + 1, format.data() + format.size(), parsed);
            // The count must be the whole rest of the format and lie in 0 to 30; "F2x" gets the
            // plain text form.
            if (r.ec != std::errc() || r.ptr != format.data() + format.size() || parsed < 0 || parsed > 30)
                return FloatToString(value);
            digits = parsed;
        }
        if (kind == 'D' || kind == 'd') {
            // The fraction is cut, not rounded, and zeros go between sign and digits: -7.9 with
            // "D3" gives "-007".
            std::string s = Fixed(std::trunc(value), 0);
            bool neg = !s.empty() && s[0] == '-';
            std::string body = neg ? s.substr(1) : s;
            while (static_cast<int>(body.size()) < digits) body.insert(body.begin(), '0');
            return neg ? "-" + body : body;
        }
        std::string s = Fixed(value, digits);
        return (kind == 'N' || kind == 'n') ? Grouped(s) : s;
    }
    // Custom pattern of '0' and '#' with an optional '.': "0", "0.0", "0.00", "#.##".
    if (format.find_first_not_of("0#.") != std::string_view::npos) return FloatToString(value);
    // Only the places after the dot matter; the integer part is printed in full whatever the
    // pattern has before it.
    size_t dot = format.find('.');
    int required = 0, optional = 0;
    if (dot != std::string_view::npos) {
        for (char c : format.substr(dot + 1)) (c == '0' ? required : optional)++;
    }
    // Prints all the places, then strips zeros from the optional ones: 1.5 with "0.0#" goes from
    // "1.50" to "1.5", and 2 with "#.##" from "2.00" to "2." and then "2".
    std::string s = Fixed(value, required + optional);
    if (optional > 0 && s.find('.') != std::string::npos) {
        size_t minLen = s.find('.') + 1 + static_cast<size_t>(required);
        while (s.size() > minLen && s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') { out += '{'; ++i; continue; }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') { out += '}'; ++i; continue; }
        if (c != '{') { out += c; continue; }
        size_t close = format.find('}', i);
        // With no closing brace, the rest of the text is copied unchanged.
        if (close == std::string_view::npos) { out.append(format.substr(i)); break; }
        std::string_view inner = format.substr(i + 1, close - i - 1);
        std::string_view numberFormat;
        if (size_t colon = inner.find(':'); colon != std::string_view::npos) {
            numberFormat = inner.substr(colon + 1);
            inner = inner.substr(0, colon);
        }
        size_t index = 0;
        auto r = std::from_chars(inner.data(), inner.data() + inner.size(), index);
        // The index must be digits only and within range; otherwise the placeholder stays in the
        // output, braces included.
        if (inner.empty() || r.ec != std::errc() || r.ptr != inner.data() + inner.size() || index >= args.size()) {
            out.append(format.substr(i, close - i + 1));
        } else {
            const FormatArg& a = *(args.begin() + index);
            // A number format on an argument that is not numeric is ignored.
            out += (a.isNumber && !numberFormat.empty()) ? FormatNumber(a.number, numberFormat) : a.text;
        }
        // Moves to the closing brace; the loop's increment then steps past it.
        i = close;
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view text) {
    // Held through both the print and the captures, so stderr and every capture see lines in the
    // same order.
    std::lock_guard lock(LogMutex());
    if (Echo()) {
        const char* prefix = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warning] " : "";
        // A string_view need not end in a null byte, so the length is passed as the precision.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
    LogEntry entry{level, std::string(text)};
    for (Capture* c : Captures()) c->Add(entry);
}

void Log::SetEchoToStderr(bool echo) {
    std::lock_guard lock(LogMutex());
    Echo() = echo;
}

Log::Capture::Capture() {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

Log::Capture::~Capture() {
    // Taking the lock here makes the destructor wait for a Write in progress, which may be using
    // this capture.
    std::lock_guard lock(LogMutex());
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

// Takes no lock, because Write calls it with the mutex already held.
void Log::Capture::Add(const LogEntry& entry) { entries.push_back(entry); }

// Returns a copy, so the caller can go through it while other threads keep logging.
std::vector<LogEntry> Log::Capture::Entries() const {
    std::lock_guard lock(LogMutex());
    return entries;
}

std::vector<std::string> Log::Capture::Lines() const {
    std::lock_guard lock(LogMutex());
    std::vector<std::string> out;
    for (auto& e : entries) out.push_back(e.text);
    return out;
}

// Leaves locking to Count; taking the mutex here as well would deadlock.
bool Log::Capture::Contains(std::string_view text) const { return Count(text) > 0; }

int Log::Capture::Count(std::string_view text) const {
    std::lock_guard lock(LogMutex());
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](auto& e) { return e.text == text; }));
}

bool Log::Capture::ContainsPart(std::string_view part) const {
    std::lock_guard lock(LogMutex());
    return std::any_of(entries.begin(), entries.end(), [&](auto& e) { return e.text.find(part) != std::string::npos; });
}

void Log::Capture::Clear() {
    std::lock_guard lock(LogMutex());
    entries.clear();
}

}  // namespace engine
