// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/CheckCommand.h"

#include "Json.h"
#include "check/Checker.h"
#include "text/Messages.h"
#include "text/WordScanner.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <thread>
#include <utility>

namespace check {
namespace {

// A text of `texts` with its place markers filled in all at once, so that a file named with
// "%2" in it stays as it is named.
std::string filled(const std::string& text, const std::string& first,
                   const std::string& second = {}) {
    return messages::arg(text, {first, second});
}

std::optional<std::string> readAll(std::istream& in) {
    std::string bytes;
    // In large pieces: a byte at a time, reading took as long as checking a prose text.
    constexpr std::size_t kPiece = 1 << 16;
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + kPiece);
        // A folder opens as a file, and fails at its first read: the stream is then bad.
        in.read(bytes.data() + had, std::streamsize(kPiece));
        bytes.resize(had + std::size_t(in.gcount()));
        if (!in)
            break;
    }
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// A text is checked a block at a time, so that its words take memory for one block: blocks
// end at an empty line once past this size, or at the end of a line once past four times it.
// A block begins a sentence, which a line inside a paragraph seldom does; it changes only the
// case a capitalised word is offered in.
constexpr std::size_t kBlockBytes = 1 << 16;

std::size_t blockEnd(std::string_view text, std::size_t start) {
    if (text.size() - start <= kBlockBytes)
        return text.size();
    const std::size_t paragraph = text.find("\n\n", start + kBlockBytes);
    if (paragraph != std::string_view::npos && paragraph - start <= 4 * kBlockBytes)
        return paragraph + 2;
    const std::size_t line = text.find('\n', start + 4 * kBlockBytes);
    return line == std::string_view::npos ? text.size() : line + 1;
}

enum class Form { Plain, Json, List };

std::string record(Form form, const std::string& file, const Finding& f) {
    switch (form) {
    case Form::List: return f.word + '\n';
    case Form::Json: {
        std::string line = "{\"file\":" + json::string(file) +
                           ",\"line\":" + std::to_string(f.line) +
                           ",\"column\":" + std::to_string(f.column) +
                           ",\"word\":" + json::string(f.word) + ",\"suggestions\":[";
        for (std::size_t i = 0; i < f.suggestions.size(); ++i)
            line += (i ? "," : "") + json::string(f.suggestions[i]);
        return line + "]}\n";
    }
    case Form::Plain: break;
    }
    std::string line =
        file + ':' + std::to_string(f.line) + ':' + std::to_string(f.column) + ": " + f.word + ':';
    for (std::size_t i = 0; i < f.suggestions.size(); ++i)
        line += (i ? ", " : " ") + f.suggestions[i];
    return line + '\n';
}

} // namespace

unsigned checkThreads() {
    // More than four gain little: the text is read and its findings written on one.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

namespace {
const Checker* leftChecker = nullptr;
const Speller* leftSpeller = nullptr;
} // namespace

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, const std::function<std::unique_ptr<Speller>()>& open,
        const CommandTexts& texts, unsigned threads, bool leftToExit) {
    Form form = Form::Plain;
    std::vector<std::string> files;
    bool operandsOnly = false;
    for (const std::string& a : args) {
        if (operandsOnly || a == "-" || a.empty() || a[0] != '-') {
            files.push_back(a);
        } else if (a == "--") {
            operandsOnly = true;
        } else if (a == "--json" && form != Form::List) {
            form = Form::Json;
        } else if (a == "--list" && form != Form::Json) {
            form = Form::List;
        } else {
            err << "tarvel-query check: "
                << (a == "--json" || a == "--list" ? "--json and --list exclude each other"
                                                   : "unknown option " + a)
                << " (usage: " << kUsage << ")\n";
            return 2;
        }
    }
    if (files.empty())
        files.push_back("-");
    std::unique_ptr<Speller> speller;
    try {
        speller = open();
    } catch (const std::exception& e) {
        err << "tarvel-query: " << filled(texts.noDictionary, e.what()) << '\n';
        return 2;
    }
    // A damaged word index is said once a run, however many files follow.
    if (const std::string damage = speller->damage(); !damage.empty())
        err << "tarvel-query: " << damage << '\n';
    auto checker = std::make_unique<Checker>(*speller);
    // Freeing the answers of a whole text and unmapping the dictionary cost a short run a few
    // per cent of its time, for memory that the program's end gives back anyway.
    struct Left {
        bool left;
        std::unique_ptr<Speller>& speller;
        std::unique_ptr<Checker>& checker;
        ~Left() {
            // Kept where a leak checker sees them still reachable. A failure on the way frees
            // them as ever: its answers' threads are ended before the program goes on.
            if (left && std::uncaught_exceptions() == 0) {
                leftChecker = checker.release();
                leftSpeller = speller.release();
            }
        }
    } left{leftToExit, speller, checker};
    int status = 0;
    for (const std::string& file : files) {
        if (!out)
            break;
        const bool standardInput = file == "-";
        const std::string name = standardInput ? "<stdin>" : file;
        // A message shows a name that is no UTF-8 (a folder named in Latin-1) escaped; the
        // findings name the file as it is named, as a program reading them opens it.
        const std::string shown = standardInput ? name : messages::quotedPath(file);
        std::optional<std::string> bytes;
        errno = 0;
        if (standardInput) {
            bytes = readAll(in);
        } else {
            std::ifstream stream(file, std::ios::binary);
            if (stream)
                bytes = readAll(stream);
        }
        if (!bytes) {
            err << "tarvel-query: "
                << filled(texts.cannotRead, shown, std::strerror(errno ? errno : EIO)) << '\n';
            status = 2;
            continue;
        }
        if (const std::optional<text::InvalidUtf8> bad = text::firstInvalidLine(*bytes)) {
            err << "tarvel-query: " << filled(texts.invalidUtf8, shown, std::to_string(bad->line))
                << '\n';
            status = 2;
            continue;
        }
        const std::string_view all = *bytes;
        const bool suggest = form != Form::List;
        std::size_t lines = 0; // before the block
        // The answers of each block's words are worked out on threads while the block before
        // is checked and written on this one.
        std::string_view block = all.substr(0, blockEnd(all, 0));
        text::Scan scan = text::scanWords(block);
        checker->answerAhead(scan.words, suggest, threads);
        while (!block.empty() && out) {
            checker->takeAhead();
            const std::size_t end = std::size_t(block.data() + block.size() - all.data());
            const std::string_view nextBlock = all.substr(end, blockEnd(all, end) - end);
            text::Scan next = text::scanWords(nextBlock);
            checker->answerAhead(next.words, suggest, threads);
            for (Finding& f : checker->check(block, scan.words, suggest, 1)) {
                f.line += lines;
                out << record(form, name, f);
                if (status == 0)
                    status = 1;
            }
            lines += static_cast<std::size_t>(std::count(block.begin(), block.end(), '\n'));
            block = nextBlock;
            scan = std::move(next);
        }
        checker->takeAhead();
    }
    // Words that may be forms were passed over: the check is not whole, which a clean
    // status would hide.
    if (checker->passedOver())
        status = 2;
    errno = 0;
    if (!out.flush()) {
        err << "tarvel-query: cannot write the output";
        if (errno != 0)
            err << " (" << std::strerror(errno) << ')';
        err << '\n';
        return 2;
    }
    return status;
}

} // namespace check
