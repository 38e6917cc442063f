// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <vector>

// A small dictionary with a form index, for the spelling suggestions: every volume exists, the
// headwords are placed by the routing rule, each entry text is "<headword> …", and the form
// index holds a few lexemes, one of them ("летать") without a headword in the volumes.
//
// Headwords: Москва, Мневники, ежевика, ёж, книга, корова, молоко, писать, плата, при, с,
// сабля, собака, точность, точный, я.
// Forms: писать, пишу ("наст. 1 л. ед."), пишущего ("прич. действ. наст., род. ед."); собака,
// собаки; ёж, ежа; точный, точно ("кр. прил. ср. ед."); москва, москвы ("сущ., род. ед.");
// летать, летаю; я, мне ("мест., дат. ед."); плата, п ("сущ., им. ед., сокр.").
class SpellingFixture {
public:
    SpellingFixture();

    QString path() const { return path_; }
    QString dir() const { return dir_.path(); }

    static std::vector<QString> headwords();
    // The stored form index of the fixture.
    static QByteArray formIndexBlob();

private:
    QTemporaryDir dir_;
    QString path_;
};
