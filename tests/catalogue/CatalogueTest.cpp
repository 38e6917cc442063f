// SPDX-License-Identifier: GPL-3.0-or-later
// The table of translations made at build time answers as Qt's translators answer from the
// .qm of the same file, and the programs without Qt speak Russian through it.
#include "catalogue/Catalogue.h"
#include "catalogue/Table.h"
#include "text/Messages.h"

#include <QFile>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace catalogue::detail {
// The table the build makes of messages_ru.ts, a file with every kind of text.
std::span<const Entry> fixtureTable();
} // namespace catalogue::detail

namespace {

using catalogue::detail::Entry;

// One message of a .ts file, as the file has it.
struct Message {
    std::string context;
    std::string source;
    bool finished = false; // a translation without a type, not empty, not plural
};

// The text of the element the reader is on, with <byte value="..."/> as its character.
QString textOf(QXmlStreamReader& xml) {
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters())
            text += xml.text();
        else if (xml.isStartElement() && xml.name() == u"byte") {
            const QString value = xml.attributes().value(QLatin1String("value")).toString();
            text += value.startsWith(u'x') ? QChar(value.mid(1).toUShort(nullptr, 16))
                                           : QChar(value.toUShort());
        } else if (xml.isStartElement()) {
            text += textOf(xml);
        } else if (xml.isEndElement() && xml.name() != u"byte") {
            break;
        }
    }
    return text;
}

std::vector<Message> readTs(const char* path) {
    QFile file(QString::fromUtf8(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    QXmlStreamReader xml(&file);
    std::vector<Message> messages;
    std::string context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            context = textOf(xml).toStdString();
        } else if (xml.name() == u"message") {
            Message m{context, {}, false};
            const bool plural = xml.attributes().value(QLatin1String("numerus")) == u"yes";
            while (xml.readNextStartElement()) {
                if (xml.name() == u"source") {
                    m.source = textOf(xml).toStdString();
                } else if (xml.name() == u"translation") {
                    const bool typed = xml.attributes().hasAttribute(QLatin1String("type"));
                    m.finished = !typed && !plural && !textOf(xml).isEmpty();
                } else {
                    xml.skipCurrentElement();
                }
            }
            messages.push_back(std::move(m));
        }
    }
    EXPECT_FALSE(xml.hasError()) << path << ": " << xml.errorString().toStdString();
    return messages;
}

struct TableCase {
    const char* name;
    std::span<const Entry> (*table)();
    const char* ts;
    const char* qm;
};

const TableCase tableCases[] = {
    {"program", catalogue::detail::russianTable, TARVEL_TS, ":/i18n/tarvel_ru.qm"},
    {"fixture", catalogue::detail::fixtureTable, TARVEL_FIXTURE_TS, TARVEL_FIXTURE_QM},
};

// The binary search finds an entry only in a table sorted as it compares, with each key once.
TEST(CatalogueTable, IsSortedByContextThenSourceWithEachKeyOnce) {
    for (const TableCase& c : tableCases) {
        SCOPED_TRACE(c.name);
        const std::span<const Entry> table = c.table();
        ASSERT_FALSE(table.empty());
        for (std::size_t i = 1; i < table.size(); ++i)
            EXPECT_LT(std::tie(table[i - 1].context, table[i - 1].source),
                      std::tie(table[i].context, table[i].source))
                << "entry " << i << ": " << table[i].context << " / " << table[i].source;
        for (const Entry& e : table)
            EXPECT_EQ(catalogue::detail::find(table, e.context, e.source), e.translation);
    }
}

// Every finished translation of the file is in the table, as Qt answers it from the .qm made
// of the same file (a commented text stands for its source where the plain one is missing,
// length variants joined); nothing unfinished, gone or plural is.
TEST(CatalogueTable, HoldsTheFinishedTranslationsAsQtAnswersThem) {
    for (const TableCase& c : tableCases) {
        SCOPED_TRACE(c.name);
        QTranslator qt;
        ASSERT_TRUE(qt.load(QString::fromUtf8(c.qm))) << c.qm;
        const std::span<const Entry> table = c.table();
        std::set<std::pair<std::string, std::string>> finished;
        for (const Message& m : readTs(c.ts)) {
            SCOPED_TRACE(m.context + " / " + m.source);
            const std::string_view ours = catalogue::detail::find(table, m.context, m.source);
            if (m.finished) {
                finished.emplace(m.context, m.source);
                EXPECT_EQ(ours, qt.translate(m.context.c_str(), m.source.c_str()).toStdString());
                EXPECT_FALSE(ours.empty());
            } else if (!finished.contains({m.context, m.source})) {
                EXPECT_EQ(ours, "");
            }
        }
        EXPECT_EQ(table.size(), finished.size());
    }
}

TEST(CatalogueTable, FixtureKeepsEveryCharacter) {
    const auto table = catalogue::detail::fixtureTable();
    EXPECT_EQ(catalogue::detail::find(table, "tarvel-query",
                                      "\xd1\x91"
                                      "1 then a digit: 7?? and a bell\a."),
              "\xd1\x91"
              "1 и цифра: 7?? и звонок\a.");
    EXPECT_EQ(catalogue::detail::find(table, "lookup", "Open"), "Открыть файл");
    EXPECT_EQ(catalogue::detail::find(table, "lookup", "Close"), "Закрыть");
    EXPECT_EQ(catalogue::detail::find(table, "Ёж", "a context that is not ASCII"),
              "контекст не из ASCII");
    EXPECT_EQ(catalogue::detail::find(table, "tarvel-query", "not yet translated"), "");
    EXPECT_EQ(catalogue::detail::find(table, "tarvel-query", "%n word(s)"), "");
}

class CatalogueInstall : public ::testing::Test {
protected:
    void TearDown() override {
        messages::setTranslator(nullptr);
        unsetenv("LANGUAGE");
        unsetenv("LC_ALL");
    }
};

TEST_F(CatalogueInstall, RussianLocaleTranslatesTheEngineAndTheQueryTool) {
    setenv("LANGUAGE", "", 1);
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    ASSERT_TRUE(catalogue::installForEnvironment());
    const struct {
        const char* context;
        const char* source;
        const char* russian;
    } cases[] = {
        {"lookup", "Volume \"%1\" is not in the dictionary %2", "Тома «%1» нет в словаре %2"},
        {"lookup", "Not enough memory to read volume \"%1\"",
         "Недостаточно памяти, чтобы прочитать том «%1»"},
        {"lookup", "a folder", "папка"},
        {"tarvel-query", "unknown command %1", "неизвестная команда %1"},
        {"tarvel-query", "%1 is a form of %2: %3", "%1 — форма слова %2: %3"},
        // Not in the table: the English source stays.
        {"lookup", "A text nobody translated", "A text nobody translated"},
        {"no-such-context", "unknown command %1", "unknown command %1"},
        {"tarvel-query", "unknown command", "unknown command"},
        {"tarvel-query", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.context) + " / " + c.source);
        EXPECT_EQ(messages::translate(c.context, c.source), c.russian);
    }
    EXPECT_EQ(messages::arg(messages::translate("tarvel-query", "unknown command %1"), {"x"}),
              "неизвестная команда x");
}

TEST_F(CatalogueInstall, EnglishLocaleLeavesTheMessagesEnglish) {
    setenv("LANGUAGE", "en", 1);
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    EXPECT_FALSE(catalogue::installForEnvironment());
    EXPECT_EQ(messages::translate("tarvel-query", "unknown command %1"), "unknown command %1");
}

} // namespace
