// SPDX-License-Identifier: GPL-3.0-or-later
#include "LookupRecord.h"

#include "Json.h"

namespace lookup_record {
namespace {

// An absent value becomes a bare null, while an empty string stays "", so the two remain distinct
// in the output.
std::string orNull(const std::optional<std::string>& s) {
    return s ? json::string(*s) : std::string(json::kNull);
}

// The names carry their own quotes because json() appends them unescaped; that lets null go out
// unquoted.
const char* viaName(Via via) {
    switch (via) {
    case Via::Headword: return "\"headword\"";
    case Via::Form: return "\"form\"";
    case Via::Prefix: return "\"prefix\"";
    case Via::Nothing: break;
    }
    return "null";
}

} // namespace

std::string joinLabels(const std::vector<std::string>& labels) {
    std::string joined;
    for (const std::string& l : labels) {
        if (l.empty())
            continue;
        // Tests what is joined so far, not the position, so skipped labels leave no stray
        // separator: "", "a", "", "b" gives "a; b".
        if (!joined.empty())
            joined += "; ";
        joined += l;
    }
    return joined;
}

std::string json(const Answer& a) {
    const Hit* first = a.hits.empty() ? nullptr : &a.hits.front();
    std::string out = "{\"word\":" + json::string(a.word) + ",\"headword\":" +
                      (first ? json::string(first->headword) : std::string(json::kNull)) +
                      ",\"entry\":" + (first ? orNull(first->entry) : std::string(json::kNull)) +
                      ",\"via\":" + viaName(a.via);
    if (a.via == Via::Form && first)
        out += ",\"labels\":" + json::string(first->labels);
    std::vector<const Hit*> others;
    if (a.via == Via::Headword)
        for (const Hit& h : a.readings)
            others.push_back(&h);
    // Starts at 1 because hits[0] is already the record's own headword.
    if (a.via == Via::Form)
        for (std::size_t i = 1; i < a.hits.size(); ++i)
            others.push_back(&a.hits[i]);
    // With no other headwords the array is still written, empty; for a prefix or nothing the key
    // is left out.
    if (a.via == Via::Headword || a.via == Via::Form) {
        out += ",\"readings\":[";
        for (std::size_t i = 0; i < others.size(); ++i)
            out += std::string(i ? "," : "") +
                   "{\"headword\":" + json::string(others[i]->headword) +
                   ",\"labels\":" + json::string(others[i]->labels) + "}";
        out += "]";
    }
    out += "}\n";
    return out;
}

std::string text(const Answer& a, bool first,
                 const std::function<std::string(const std::string&, const std::string&,
                                                 const std::string&)>& formLine) {
    std::string out;
    for (std::size_t i = 0; i < a.hits.size(); ++i) {
        const Hit& h = a.hits[i];
        // The empty line goes before a hit, not after, so a run does not end in one.
        if (!first || i > 0)
            out += '\n';
        if (a.via == Via::Form && h.form)
            out += formLine(a.word, h.headword, h.labels) + '\n';
        out += block(h.headword, h.entry);
    }
    return out;
}

std::string block(const std::string& headword, const std::optional<std::string>& entry) {
    std::string out = headword;
    out += '\n';
    if (!entry)
        return out;
    // An estimate only: a sixteenth covers two blanks per line of 32 bytes; 3 is the first indent
    // and the last newline.
    out.reserve(out.size() + entry->size() + entry->size() / 16 + 3);
    out += "  ";
    std::size_t from = 0;
    // Each newline is copied with its line, then the next line's indent follows: "a\nb" becomes "
    // a\n  b\n".
    for (std::size_t end; (end = entry->find('\n', from)) != std::string::npos; from = end + 1) {
        out.append(*entry, from, end + 1 - from);
        out += "  ";
    }
    out.append(*entry, from);
    out += '\n';
    return out;
}

} // namespace lookup_record
