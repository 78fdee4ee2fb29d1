#pragma once
// The engine's log: plain, warning and error lines, composite "{0}" formatting, and a capture sink for tests.
//
// Threading: every function may be called from any thread; lines are written whole and in call order.

#include <charconv>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

/// Severity of a log line.
enum class LogLevel { Info, Warning, Error };

/// One line as a sink receives it.
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
};

/// Text form of a float: the shortest text that reads back to the same value ("0.7", "12", "1e-05").
std::string FloatToString(double value);

/// Text form of a number with a format in the composite style: "0.0" (one decimal), "0.00", "F2", "N0", "D3".
/// The decimal separator is always '.'. An unknown format falls back to the plain text form.
std::string FormatNumber(double value, std::string_view format);

/// Converts one composite-format argument to text. Types opt in with a free `ToString(const T&)` found by ADL.
struct FormatArg {
    std::string text;     ///< plain text form
    double number = 0;    ///< numeric value, when isNumber
    bool isNumber = false;

    FormatArg(const char* s) : text(s ? s : "") {}
    FormatArg(std::string_view s) : text(s) {}
    FormatArg(const std::string& s) : text(s) {}
    FormatArg(bool b) : text(b ? "True" : "False") {}
    FormatArg(char c) : text(1, c) {}
    template <std::integral I>
        requires(!std::same_as<I, bool> && !std::same_as<I, char>)
    FormatArg(I v) : text(std::to_string(v)), number(static_cast<double>(v)), isNumber(true) {}
    template <std::floating_point F>
    FormatArg(F v) : text(FloatToString(v)), number(static_cast<double>(v)), isNumber(true) {}
    template <class T>
        requires requires(const T& t) { { ToString(t) } -> std::convertible_to<std::string>; }
    FormatArg(const T& v) : text(ToString(v)) {}
};

/// Composite formatting: "{0}" is replaced by the first argument, "{1:0.00}" by the second with a number format;
/// "{{" and "}}" are literal braces. A placeholder without an argument is kept as written.
std::string Format(std::string_view format, std::initializer_list<FormatArg> args);

/// The log. Lines go to stderr and to every installed capture.
class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class A0, class... A>
    static void Info(std::string_view format, const A0& a0, const A&... args) {
        Write(LogLevel::Info, Format(format, {FormatArg(a0), FormatArg(args)...}));
    }
    template <class A0, class... A>
    static void Warning(std::string_view format, const A0& a0, const A&... args) {
        Write(LogLevel::Warning, Format(format, {FormatArg(a0), FormatArg(args)...}));
    }
    template <class A0, class... A>
    static void Error(std::string_view format, const A0& a0, const A&... args) {
        Write(LogLevel::Error, Format(format, {FormatArg(a0), FormatArg(args)...}));
    }

    /// Silences stderr output (tests turn it off; captures still receive every line).
    static void SetEchoToStderr(bool echo);

    /// Records every line written while it lives. Captures nest; each sees every line.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        /// Lines recorded so far.
        std::vector<LogEntry> Entries() const;
        /// Texts recorded so far, in order.
        std::vector<std::string> Lines() const;
        /// True when some line equals `text` exactly.
        bool Contains(std::string_view text) const;
        /// Number of lines that equal `text` exactly.
        int Count(std::string_view text) const;
        /// True when some line contains `part`.
        bool ContainsPart(std::string_view part) const;
        void Clear();

    private:
        friend class Log;
        void Add(const LogEntry& entry);
        std::vector<LogEntry> entries;
    };
};

}  // namespace engine
