#pragma once

// Messages of a benchmark run: nobody is there to read them, so each one is printed and counted as
// a failure of the run; questions get the answer the benchmark chose.

#include "platform/Messages.h"

#include <cstdio>
#include <optional>

namespace bench {

class CountingMessages : public Messages {
public:
    // answer: what every question gets; without one a question is a failure too, answered No.
    explicit CountingMessages(std::optional<bool> answer = {}) : answer_(answer) {}
    void information(const QString& text, const QString&, const QString&) override { note(text); }
    void warning(const QString& text, const QString&, const QString&) override { note(text); }
    void error(const QString& text, const QString&, const QString&) override { note(text); }
    bool question(const QString& text, const QString&) override {
        if (answer_)
            return *answer_;
        note(text);
        return false;
    }
    int count = 0;

private:
    void note(const QString& text) {
        ++count;
        std::fprintf(stderr, "mensagem: %s\n", qUtf8Printable(text));
    }
    std::optional<bool> answer_;
};

} // namespace bench
