// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace dict {

// What a word list (a hunspell pair) attests of the short forms and comparatives of adjectives,
// lowercase with е for ё: of each adjective it lists, the words its rules make of it (новый:
// нов, нова, новее; собственный: собственно; зарубежный: no зарубежен, позарубежнее); and
// every word it lists as it stands, which holds the irregular ones (хорош, лучше, старше).
struct ShortFormList {
    QHash<QString, QSet<QString>> madeOf; // adjective -> the words made of it
    QSet<QString> words;

    // Whether the list knows the adjective `lemma` (any case, ё or е).
    bool knows(const QString& lemma) const { return madeOf.contains(plain(lemma)); }
    // Whether it attests `form` as a word of `lemma`'s.
    bool attests(const QString& lemma, const QString& form) const {
        const QString f = plain(form);
        return words.contains(f) || madeOf.value(plain(lemma)).contains(f);
    }

    static QString plain(const QString& word) {
        QString w = word.toLower();
        w.replace(u'ё', u'е');
        return w;
    }
};

} // namespace dict
