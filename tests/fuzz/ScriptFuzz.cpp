// Fuzzing the scenario script parser: any text either parses or is refused with a message
// naming its line, and every word the runner would read as a number is a finite one that
// the strict readers agree on.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "app/ScriptNumbers.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

// The strict reader of whole numbers agrees with C's wherever it accepts a word.
void checkInteger(const std::string& word) {
    auto strict = fg::parseScriptInteger(word, INT64_MIN, INT64_MAX);
    if (!strict) {
        return;
    }
    errno = 0;
    char* end = nullptr;
    const long long c = std::strtoll(word.c_str(), &end, 10);
    if (errno == ERANGE || end != word.c_str() + word.size() || c != *strict) {
        broken("a whole number that C reads otherwise");
    }
}

void checkDecimal(const std::string& word) {
    auto strict = fg::parseScriptDecimal(word, -INFINITY, INFINITY);
    if (strict && !std::isfinite(*strict)) {
        broken("a decimal that is not finite");
    }
    if (strict && fg::isForeignNumber(word)) {
        broken("a decimal that is also foreign");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fg::Script script;
    if (auto err = fg::parseScript(text, script)) {
        if (err->rfind("line ", 0) != 0) {
            broken("a parse error that does not name its line");
        }
        return 0;
    }
    for (const fg::Command& c : script.commands) {
        if (c.words.empty() || c.line < 1) {
            broken("an empty command");
        }
        for (const fg::Word& w : c.words) {
            checkInteger(w.text);
            checkDecimal(w.text);
            const fg::Value v = fg::parseValue(w);
            if (const float* f = std::get_if<float>(&v); f && !std::isfinite(*f)) {
                broken("a word read as a number that is not finite");
            }
            (void)fg::toString(v);
        }
    }
    return 0;
}
