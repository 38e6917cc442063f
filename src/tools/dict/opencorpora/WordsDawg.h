// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <dawgdic/dictionary.h>
#include <dawgdic/guide.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace dict {

// A DAWG of the package, as words.dawg and p_t_given_w.intdawg keep it: a dawgdic Dictionary
// followed by its Guide, as their Write() functions store them. Each key of words.dawg is a word
// form in Windows-1251, the separator byte 1, and four bytes naming a paradigm and a form number
// in it: each number n is two bytes of seven bits each, (n >> 7) << 1 | 1 and (n & 127) << 1 | 1,
// so that no byte of a key is zero.
class WordsDawg {
public:
    // Checks that every transition of the DAWG stays inside it and that the guide has one unit
    // per unit of the DAWG. Throws InputError naming `file` otherwise.
    static WordsDawg parse(QByteArray bytes, const QString& file);

    // Calls `visit` with every key in ascending byte order. Throws InputError naming the file
    // for a key that is not a form with its two numbers, a key longer than `maxKey` bytes (a
    // damaged DAWG may loop) or more than `maxKeys` keys.
    void forEach(
        const std::function<void(std::string_view form, uint16_t paradigm, uint16_t number)>& visit,
        size_t maxKeys, size_t maxKey = 128) const;

    // Calls `visit` with every key and its value in ascending byte order, whatever the keys
    // hold: for DAWGs of the package other than words.dawg. The same bounds hold.
    void forEachKey(const std::function<void(std::string_view key, int value)>& visit,
                    size_t maxKeys, size_t maxKey = 128) const;

    size_t units() const { return dawg_->size(); }

private:
    QString file_;
    QByteArray bytes_;
    std::shared_ptr<dawgdic::Dictionary> dawg_;
    std::shared_ptr<dawgdic::Guide> guide_;
};

} // namespace dict
