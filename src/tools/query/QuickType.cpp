// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuickType.h"

#include "Json.h"
#include "engine/Dictionary.h"
#include "store/ChooseVolume.h"
#include "text/Utf8.h"

#include <algorithm>
#include <map>
#include <new>

namespace quick {
namespace {

// The rows the word list shows, as the window's list has them.
constexpr int kListRows = 7;

struct Step {
    std::string text;                 // as typed, for the output
    std::optional<std::string> spelt; // as looked up; nothing for Enter
};

// The options as the full tool reads them; nothing for what it must answer itself (help, a
// usage error).
struct Options {
    std::optional<std::string> db;
    std::vector<std::string> texts;
};

std::optional<Options> parse(const std::vector<std::string>& args) {
    Options o;
    bool operandsOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (operandsOnly || !a.starts_with("-") || a == "-") {
            o.texts.push_back(a);
        } else if (a == "--") {
            operandsOnly = true;
        } else if (a == "--db" && i + 1 < args.size() && !args[i + 1].empty()) {
            o.db = args[++i];
        } else if (a.starts_with("--db=") && a.size() > 5) {
            o.db = a.substr(5);
        } else {
            // Help, other options of the command line, usage errors: the full tool's; and a
            // text that begins with "-" is rare enough to leave to it as well.
            return std::nullopt;
        }
    }
    return o;
}

// The table and its list as the window's search flow leaves them.
class Box {
public:
    explicit Box(std::map<std::string, engine::VolumeRows, std::less<>>& volumes)
        : volumes_(volumes) {
        open("a");
    }

    // The search box set to `step`'s text; Enter empties it, which looks nothing up.
    void type(const Step& step) {
        if (!step.spelt)
            return;
        const std::string bytes = routed(*step.spelt);
        if (bytes.empty())
            return;
        if (const std::optional<std::string_view> volume = ChooseVolume(bytes);
            volume && *volume != name_)
            open(*volume);
        // The look-up ignores case itself: the text as spelt, not lowercased.
        const int row = rows_->firstBeginning(utf8::toUtf16(*step.spelt).value_or(u""));
        if (row < 0)
            return;
        current_ = row;
        // A found row is put in the list's middle row, the list neither starting before the
        // first row nor running past the last.
        top_ = std::max(0, std::min(row - (kListRows - 1) / 2, rows_->size() - kListRows));
    }

    // One line of output, as the full tool prints the state after a step.
    std::string state(const std::optional<std::string>& text) const {
        const auto string = [](const std::optional<std::string>& s) {
            return s ? json::string(*s) : std::string(json::kNull);
        };
        std::string line =
            "{\"text\":" + string(text) + ",\"volume\":" + json::string(name_) +
            ",\"open\":true,\"current\":" +
            (current_ >= 0 ? string(rows_->headword(current_)) : std::string(json::kNull)) +
            ",\"list\":[";
        const int filled = std::clamp(rows_->size() - top_, 0, kListRows);
        for (int i = 0; i < filled; ++i)
            line += (i ? "," : "") + string(rows_->headword(top_ + i));
        line += "],\"error\":null}\n";
        return line;
    }

private:
    // A volume opens on its first row, shown from the list's top.
    void open(std::string_view volume) {
        name_ = std::string(volume);
        rows_ = &volumes_.find(volume)->second;
        current_ = rows_->size() > 0 ? 0 : -1;
        top_ = 0;
    }

    std::map<std::string, engine::VolumeRows, std::less<>>& volumes_;
    std::string name_;
    const engine::VolumeRows* rows_ = nullptr;
    int current_ = -1;
    int top_ = 0;
};

} // namespace

std::optional<int> type(const std::vector<std::string>& args, const Environment& env, Io& io) {
    const std::optional<Options> o = parse(args);
    if (!o)
        return std::nullopt;
    std::vector<Step> steps;
    std::map<std::string, engine::VolumeRows, std::less<>> volumes;
    try {
        for (const std::string& text : o->texts) {
            Step step{text, std::nullopt};
            if (!text.empty()) {
                step.spelt = spelt(text);
                // Text the full tool reads otherwise (not UTF-8, a NUL) is its own.
                if (!step.spelt)
                    return std::nullopt;
            }
            steps.push_back(std::move(step));
        }
        const std::optional<std::string> path = dictionaryFile(o->db, env);
        if (!path)
            return std::nullopt;
        const std::unique_ptr<engine::Dictionary> dictionary = engine::Dictionary::open(*path);
        // Every volume the run opens, read before its first line: a volume that is missing or
        // cannot be read by key shows the full tool's error box in the step that opens it.
        volumes.emplace("a", dictionary->rows("a"));
        for (const Step& step : steps) {
            if (!step.spelt)
                continue;
            const std::string bytes = routed(*step.spelt);
            if (bytes.empty())
                continue;
            const std::optional<std::string_view> volume = ChooseVolume(bytes);
            if (volume && volumes.find(*volume) == volumes.end())
                volumes.emplace(std::string(*volume), dictionary->rows(*volume));
        }
    } catch (const engine::Unsupported&) {
        return std::nullopt;
    } catch (const engine::Error&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    Box box(volumes);
    // Start-up opens volume "a", as the window does while it is built.
    if (io.out(box.state(std::nullopt)))
        for (const Step& step : steps) {
            box.type(step);
            if (!io.out(box.state(step.text)))
                break;
        }
    return finish(io, 0);
}

} // namespace quick
