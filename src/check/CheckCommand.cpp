// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/CheckCommand.h"

#include "Json.h"
#include "check/Checker.h"
#include "text/WordScanner.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>
#include <utility>

namespace check {
namespace {

std::string filled(std::string text, const std::string& first, const std::string& second = {}) {
    for (const auto& [mark, value] : {std::pair<std::string, const std::string&>{"%1", first},
                                      std::pair<std::string, const std::string&>{"%2", second}})
        if (const std::size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), value);
    return text;
}

std::optional<std::string> readAll(std::istream& in) {
    try {
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad())
            return std::nullopt;
        return bytes;
    } catch (const std::ios_base::failure&) {
        // A folder opens as a file, and fails at its first read.
        return std::nullopt;
    }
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

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, const std::function<std::unique_ptr<Speller>()>& open,
        const CommandTexts& texts) {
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
    Checker checker(*speller);
    int status = 0;
    for (const std::string& file : files) {
        if (!out)
            break;
        const bool standardInput = file == "-";
        const std::string name = standardInput ? "<stdin>" : file;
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
                << filled(texts.cannotRead, name, std::strerror(errno ? errno : EIO)) << '\n';
            status = 2;
            continue;
        }
        const text::Scan scan = text::scanWords(*bytes);
        if (scan.invalid) {
            err << "tarvel-query: "
                << filled(texts.invalidUtf8, name, std::to_string(scan.invalid->line)) << '\n';
            status = 2;
            continue;
        }
        for (const Finding& f : checker.check(*bytes, scan.words, form != Form::List)) {
            out << record(form, name, f);
            if (status == 0)
                status = 1;
        }
    }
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
