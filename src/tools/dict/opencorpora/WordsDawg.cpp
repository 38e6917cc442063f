// SPDX-License-Identifier: GPL-3.0-or-later
#include "WordsDawg.h"

#include "InputError.h"

#include <cstring>
#include <string>

namespace dict {

namespace {

// Reads a stored dawgdic DAWG with its guide and walks its keys in byte order, treating the
// contents as possibly damaged. parse checks the sizes and the transitions before it maps the two
// structures onto the bytes, and the walks rely on those checks. forEachKey does the walk along
// the guide's child and sibling links, with limits on keys, key length and steps. forEach runs on
// top of it and splits each key into a form and two numbers.
quint32 wordAt(const QByteArray& bytes, qsizetype pos) {
    quint32 w;
    std::memcpy(&w, bytes.constData() + pos, 4);
    return w;
}

} // namespace

WordsDawg WordsDawg::parse(QByteArray bytes, const QString& file) {
    WordsDawg d;
    d.file_ = file;
    d.bytes_ = std::move(bytes);
    // The layout is a 4-byte unit count, 4 bytes per unit, the guide's own 4-byte count and 2
    // bytes per guide unit. The smallest accepted file, of 256 units, has 4 + 1024 + 4 + 512 =
    // 1544 bytes.
    const QByteArray& b = d.bytes_;
    if (b.size() < 4)
        throw InputError(file, 0, QStringLiteral("cut short: no DAWG in it"));
    const quint64 units = wordAt(b, 0);
    if (units < 256 || units % 256 != 0)
        throw InputError(file, 0, QStringLiteral("not a DAWG (%1 units)").arg(units));
    // The arithmetic is in 64 bits because a count near the 32-bit limit, times 4, would wrap and
    // pass the size checks.
    const quint64 guideAt = 4 + 4 * units;
    if (quint64(b.size()) < guideAt + 4)
        throw InputError(file, 0,
                         QStringLiteral("cut short: the DAWG needs %1 bytes, the file has %2")
                             .arg(guideAt + 4)
                             .arg(b.size()));
    const quint64 guideUnits = wordAt(b, qsizetype(guideAt));
    if (guideUnits != units)
        throw InputError(
            file, 0,
            QStringLiteral("the guide has %1 units for a DAWG of %2").arg(guideUnits).arg(units));
    const quint64 size = guideAt + 4 + 2 * units;
    if (quint64(b.size()) < size)
        throw InputError(file, 0,
                         QStringLiteral("cut short: %1 bytes, the DAWG and its guide need %2")
                             .arg(b.size())
                             .arg(size));
    if (quint64(b.size()) > size)
        throw InputError(
            file, 0, QStringLiteral("%1 bytes after the DAWG and its guide").arg(b.size() - size));
    // Follow() reads wherever a unit sends it: check that every unit that is not a leaf sends
    // each of the 256 labels inside the array.
    // The walk starts at the root, so the root may not be a leaf whatever it holds.
    if (wordAt(b, 4) & (1u << 31))
        throw InputError(file, 0, QStringLiteral("damaged DAWG: its root is a leaf"));
    for (quint32 i = 0; i < units; ++i) {
        const quint32 base = wordAt(b, 4 + 4 * qsizetype(i));
        if (base & (1u << 31))
            continue;
        // The offset is in the bits from 10 up, and bit 9 says to shift it by 8 more: (512 >> 6) =
        // 8. A unit of 3584, which is 3 << 10 with bit 9 set, has the offset 3 << 8 = 768.
        const quint32 offset = (base >> 10) << ((base & (1u << 9)) >> 6);
        // A step goes to i ^ offset ^ label, and a label alters only the low 8 bits, so setting
        // them gives the furthest target. With 512 units, unit 300 and offset 256 reach at most
        // 255, which fits; offset 512 reaches 1023 and is refused.
        if (((i ^ offset) | 0xFF) >= units)
            throw InputError(file, 0,
                             QStringLiteral("damaged DAWG: unit %1 points outside").arg(i));
    }
    d.dawg_ = std::make_shared<dawgdic::Dictionary>();
    d.guide_ = std::make_shared<dawgdic::Guide>();
    // Map() keeps pointers into the bytes rather than copying them, so bytes_ has to live as long
    // as dawg_ and guide_ and must not be modified.
    d.dawg_->Map(b.constData());
    d.guide_->Map(b.constData() + guideAt);
    return d;
}

void WordsDawg::forEach(const std::function<void(std::string_view, uint16_t, uint16_t)>& visit,
                        size_t maxKeys, size_t maxKey) const {
    const auto number = [&](unsigned char high, unsigned char low) -> uint16_t {
        if (!(high & 1) || !(low & 1))
            throw InputError(file_, 0,
                             QStringLiteral("damaged key: a number is not encoded as words.dawg "
                                            "encodes numbers"));
        // Each byte carries seven bits above a set lowest bit. The bytes 5 and 89 give 2 << 7 | 44
        // = 300.
        return uint16_t((high >> 1) << 7 | (low >> 1));
    };
    forEachKey(
        [&](std::string_view key, int) {
            const size_t n = key.size();
            // The separator is sought by its place from the end, since the number bytes may be 1
            // themselves: the number 0 is stored as 1, 1. Six bytes are the least, for a form of
            // one byte.
            if (n < 6 || key[n - 5] != '\x01')
                throw InputError(
                    file_, 0,
                    QStringLiteral("damaged key: no form with two numbers (%1 bytes)").arg(n));
            const auto* tail = reinterpret_cast<const unsigned char*>(key.data() + n - 4);
            const std::string_view form(key.data(), n - 5);
            if (form.find('\x01') != std::string_view::npos)
                throw InputError(file_, 0, QStringLiteral("damaged key: two separators"));
            visit(form, number(tail[0], tail[1]), number(tail[2], tail[3]));
        },
        maxKeys, maxKey);
}

void WordsDawg::forEachKey(const std::function<void(std::string_view, int)>& visit, size_t maxKeys,
                           size_t maxKey) const {
    const dawgdic::Dictionary& dawg = *dawg_;
    const dawgdic::Guide& guide = *guide_;
    std::string key;
    size_t keys = 0;
    const auto report = [&](dawgdic::BaseType index) {
        // The count is checked before the visit, so the caller sees at most maxKeys keys before
        // the exception.
        if (++keys > maxKeys)
            throw InputError(file_, 0, QStringLiteral("more than %1 keys").arg(maxKeys));
        visit(key, dawg.value(index));
    };
    // Depth first, children in ascending label order, as the guide links them.
    std::vector<dawgdic::BaseType> stack{dawg.root()};
    std::vector<bool> descended{false};
    // A damaged guide may send the walk round in circles: labels must rise along siblings,
    // keys stay short, and the walk as a whole has a bound.
    const size_t maxSteps = maxKeys * maxKey;
    size_t steps = 0;
    while (!stack.empty()) {
        if (++steps > maxSteps)
            throw InputError(file_, 0, QStringLiteral("damaged guide: the walk does not end"));
        const dawgdic::BaseType index = stack.back();
        if (!descended.back()) {
            descended.back() = true;
            // A node is reported before its children, so a key precedes the longer keys that begin
            // with it.
            if (dawg.has_value(index))
                report(index);
            const dawgdic::UCharType child = guide.child(index);
            if (child != 0) {
                dawgdic::BaseType next = index;
                if (!dawg.Follow(char(child), &next))
                    throw InputError(file_, 0, QStringLiteral("damaged guide: a child is missing"));
                if (key.size() >= maxKey)
                    throw InputError(file_, 0,
                                     QStringLiteral("a key longer than %1 bytes").arg(maxKey));
                key.push_back(char(child));
                stack.push_back(next);
                descended.push_back(false);
            }
            // The node stays on the stack; once its subtree is done, it comes up again with
            // descended set and the walk turns to its sibling.
            continue;
        }
        // Done with this node: on to its next sibling.
        stack.pop_back();
        descended.pop_back();
        // The root has no label and no sibling. Stopping here keeps key.back() from being called
        // on an empty key.
        if (stack.empty())
            break;
        const dawgdic::UCharType sibling = guide.sibling(index);
        const auto label = static_cast<unsigned char>(key.back());
        key.pop_back();
        if (sibling != 0) {
            // Labels are compared as unsigned bytes, so those above 127 follow ASCII. As they must
            // rise strictly, a chain of siblings cannot run in a circle.
            if (sibling <= label)
                throw InputError(file_, 0, QStringLiteral("damaged guide: siblings out of order"));
            // With the node popped, the top of the stack is its parent, from which the sibling is
            // reached.
            dawgdic::BaseType next = stack.back();
            if (!dawg.Follow(char(sibling), &next))
                throw InputError(file_, 0, QStringLiteral("damaged guide: a sibling is missing"));
            key.push_back(char(sibling));
            stack.push_back(next);
            descended.push_back(false);
        }
    }
}

} // namespace dict
