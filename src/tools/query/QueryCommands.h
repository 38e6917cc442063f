// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <iosfwd>
#include <streambuf>
#include <string>

// The commands of tarvel-query. Each returns the process's exit status: 0 done, 1 a word
// matched nothing (lookup) or has no suggestion (suggest), 2 bad arguments or a failure, told in
// one line on `err`.
namespace query {

int route(const QStringList& args, std::istream& in, std::ostream& out, std::ostream& err);
int type(const QStringList& args, std::ostream& out, std::ostream& err);
// Where a run of `lookup` that the quick look-up began stands, for this one to go on from it:
// the operand to answer next, whether within standard input's words (then `in` gives the rest
// of them), whether a record was printed, the status so far, the volume the flow stands in.
struct LookupStanding {
    qsizetype operand = 0;
    bool inInput = false;
    bool first = true;
    int status = 0;
    QString volume;
};

// Standard input after `pending`, the part of it that another reader read ahead.
class InputAfter : public std::streambuf {
public:
    explicit InputAfter(std::string pending);
    // Whether some of `pending` is still to be read.
    bool pendingLeft() const;

protected:
    int_type underflow() override;

private:
    std::string pending_;
    char piece_[65536];
    bool inStandardInput_ = false;
};

// An operand "-" stands for the words of `in`, one a line (UTF-8; a carriage return before the
// line's end is dropped), looked up in turn as they are read.
int lookup(const QStringList& args, std::istream& in, std::ostream& out, std::ostream& err,
           const LookupStanding* standing = nullptr);
// Exit status 1 when a word has no suggestion.
int suggest(const QStringList& args, std::ostream& out, std::ostream& err);

} // namespace query
