// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuickType.h"

#include "Json.h"
#include "engine/Dictionary.h"
#include "store/ChooseVolume.h"
#include "text/Utf8.h"

#include <algorithm>
#include <cstdlib>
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
    explicit Box(engine::Dictionary& dictionary) : dictionary_(dictionary) { open("a"); }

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
        const std::optional<int64_t> row =
            dictionary_.rowBeginning(name_, utf8::toUtf16(*step.spelt).value_or(u""));
        if (!row)
            return;
        // The found row goes to the list's middle row, the list neither starting before the
        // first row nor running past the last: a volume that ends within the rows shown ends
        // the list.
        int64_t top = std::max<int64_t>(0, *row - (kListRows - 1) / 2);
        list_ = dictionary_.listRows(name_, top, kListRows);
        if (top > 0 && list_.size() < std::size_t(kListRows)) {
            top = std::max<int64_t>(0, top + int64_t(list_.size()) - kListRows);
            list_ = dictionary_.listRows(name_, top, kListRows);
        }
        if (*row - top >= int64_t(list_.size()))
            throw engine::Unsupported("a list shorter than its look-up");
        current_ = list_[std::size_t(*row - top)];
    }

    // One line of output, as the full tool prints the state after a step.
    std::string state(const std::optional<std::string>& text) const {
        const auto string = [](const std::optional<std::string>& s) {
            return s ? json::string(*s) : std::string(json::kNull);
        };
        std::string line = "{\"text\":" + string(text) + ",\"volume\":" + json::string(name_) +
                           ",\"open\":true,\"current\":" + string(current_) + ",\"list\":[";
        for (std::size_t i = 0; i < list_.size(); ++i)
            line += (i ? "," : "") + string(list_[i]);
        line += "],\"error\":null}\n";
        return line;
    }

private:
    // A volume opens on its first row, shown from the list's top.
    void open(std::string_view volume) {
        name_ = std::string(volume);
        list_ = dictionary_.listRows(name_, 0, kListRows);
        current_ = list_.empty() ? std::nullopt : list_.front();
    }

    engine::Dictionary& dictionary_;
    std::string name_;
    std::vector<std::optional<std::string>> list_; // the rows shown
    std::optional<std::string> current_;           // the current row's headword
};

} // namespace

std::optional<int> type(const std::vector<std::string>& args, const Environment& env, Io& io) {
    const std::optional<Options> o = parse(args);
    if (!o)
        return std::nullopt;
    // The size of the window's volume cache, which the full tool's replay keeps and warns of
    // when it is no whole number: that run is the full tool's, warning and all. Here no volume
    // is kept.
    if (std::getenv("TARVEL_VOLUME_CACHE_MB"))
        return std::nullopt;
    std::vector<Step> steps;
    // The whole run is worked out before its first line is written: the full tool gives the
    // error box's text and the state after a failure.
    std::vector<std::string> lines;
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
        // Start-up opens volume "a", as the window does while it is built.
        Box box(*dictionary);
        lines.push_back(box.state(std::nullopt));
        for (const Step& step : steps) {
            box.type(step);
            lines.push_back(box.state(step.text));
        }
    } catch (const engine::Unsupported&) {
        return std::nullopt;
    } catch (const engine::Error&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    for (const std::string& line : lines)
        if (!io.out(line))
            break;
    return finish(io, 0);
}

} // namespace quick
