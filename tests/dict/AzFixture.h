// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// A small package in the format of the npm package az (dicts/), written by the test: the
// lexemes it is given, each a stem and a paradigm of (ending, tag, prefix) forms.
class AzFixture {
public:
    struct Form {
        const char* ending;
        const char* tag;
        const char* prefix = "";
    };

    // Adds a paradigm and returns its number.
    int paradigm(const std::vector<Form>& forms);
    void lexeme(const char* stem, int paradigm);

    // Writes meta.json, suffixes.json, gramtab-opencorpora-int.json, paradigms.array and
    // words.dawg into `folder`.
    void write(const QString& folder) const;

    // The bytes of words.dawg for arbitrary keys (form in UTF-8, paradigm and form numbers).
    struct Key {
        std::string form;
        int paradigm;
        int number;
    };
    static QByteArray wordsDawg(const std::vector<Key>& keys);

private:
    QStringList endings_{QString()};
    QStringList tags_;
    std::vector<std::vector<int>> paradigms_; // 3k numbers each
    std::vector<Key> keys_;
    std::vector<std::vector<Form>> forms_;
};
