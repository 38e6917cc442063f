// SPDX-License-Identifier: GPL-3.0-or-later
// The rule without Qt that decides whether a program speaks Russian gives, for each
// environment, what Qt's translators do: each case runs a fresh process, since Qt reads the
// system locale once and keeps it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The probe's line for an environment of `variables` alone (and the sanitizers' settings).
std::string probe(const std::vector<std::string>& variables) {
    std::vector<std::string> env = variables;
    for (char** e = environ; *e; ++e)
        if (!std::strncmp(*e, "ASAN_", 5) || !std::strncmp(*e, "UBSAN_", 6) ||
            !std::strncmp(*e, "LSAN_", 5))
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        return "pipe failed";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char program[] = TARVEL_LOCALE_PROBE;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string line;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        line.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    if (spawned != 0)
        return "spawn failed";
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "probe failed: " + line;
    return line;
}

struct Case {
    std::vector<std::string> variables;
    bool russian;
};

// Measured with Qt 6.4.2: QTranslator::load(QLocale(), "tarvel", "_", dir) with only
// tarvel_ru.qm in dir.
const Case cases[] = {
    // LANGUAGE, set and not empty, wins over everything, even LC_ALL=C.
    {{"LANGUAGE=ru", "LC_ALL=C"}, true},
    {{"LANGUAGE=en:ru", "LANG=C"}, true},
    {{"LANGUAGE=en", "LANG=ru_RU.UTF-8"}, false},
    {{"LANGUAGE=de:ru"}, true},
    {{"LANGUAGE=ru_RU:en_US"}, true},
    {{"LANGUAGE=ru-RU"}, true},
    {{"LANGUAGE=RU"}, true},
    {{"LANGUAGE=rus"}, true},
    {{"LANGUAGE=C", "LANG=ru_RU.UTF-8"}, false},
    {{"LANGUAGE=POSIX", "LANG=ru_RU.UTF-8"}, false},
    {{"LANGUAGE=C:ru", "LANG=en"}, true},
    {{"LANGUAGE=C.UTF-8:ru"}, true},
    {{"LANGUAGE=xyzzy", "LANG=ru_RU.UTF-8"}, false},
    {{"LANGUAGE=russian", "LANG=ru_RU.UTF-8"}, false},
    {{"LANGUAGE=xyzzy:ru"}, true},
    {{"LANGUAGE=ru1", "LANG=ru"}, false},
    {{"LANGUAGE=ruu:ru"}, true},
    {{"LANGUAGE=.x:en", "LANG=ru"}, false},
    {{"LANGUAGE=@", "LANG=ru"}, false},
    {{"LANGUAGE=", "LANG=ru_RU.UTF-8"}, true},
    // An empty first entry stands for the messages locale, an empty later one for the first.
    {{"LANGUAGE=:en", "LANG=ru"}, true},
    {{"LANGUAGE=:en", "LANG=rus"}, true},
    {{"LANGUAGE=:en", "LANG=ru", "LC_ALL=en"}, false},
    {{"LANGUAGE=:", "LANG=ru", "LC_ALL=C"}, false},
    {{"LANGUAGE=:", "LC_MESSAGES=ru", "LANG=C"}, true},
    {{"LANGUAGE=:en", "LANG=C.UTF-8"}, false},
    {{"LANGUAGE=:en", "LANG=ru x"}, false},
    {{"LANGUAGE=en:", "LANG=ru"}, false},
    {{"LANGUAGE=xyzzy:", "LANG=ru"}, false},
    {{"LANGUAGE=::"}, false},
    {{"LANGUAGE=:ru", "LANG=C"}, true},
    // Else the first non-empty of LC_ALL, LC_MESSAGES, LANG; C and POSIX are English.
    {{"LC_MESSAGES=C", "LANG=ru_RU.UTF-8"}, false},
    {{"LANG=C.UTF-8", "LC_MESSAGES=ru_RU.UTF-8"}, true},
    {{"LC_ALL=C.UTF-8", "LANG=ru_RU.UTF-8"}, false},
    {{"LC_ALL=", "LANG=ru_RU.UTF-8"}, true},
    {{"LC_ALL=ru", "LC_MESSAGES=en_US.UTF-8"}, true},
    {{"LANG=POSIX"}, false},
    {{"LANG=C"}, false},
    {{"LANG=posix"}, false},
    {{"LANG=C.utf8"}, false},
    {{"LANG=C_RU"}, false},
    {{"LANG=C@ru"}, false},
    {{}, false},
    // The language is the part before '_', '-', '.' or '@', in any case: "ru" or "rus".
    {{"LANG=RU_ru"}, true},
    {{"LANG=ru_RU@euro"}, true},
    {{"LANG=ru_UA.UTF-8"}, true},
    {{"LANG=ru"}, true},
    {{"LANG=Ru"}, true},
    {{"LANG=ru-RU"}, true},
    {{"LANG=ru.UTF-8"}, true},
    {{"LANG=ru@latin"}, true},
    {{"LANG=ru_"}, true},
    {{"LANG=ru."}, true},
    {{"LANG=ru_123"}, true},
    {{"LANG=ru_RU.UTF-8:en"}, true},
    {{"LANG=ru_Cyrl_RU"}, true},
    {{"LANG=rus"}, true},
    {{"LANG=RUS_RU.UTF-8"}, true},
    {{"LANG=be_BY.UTF-8"}, false},
    {{"LANG=uk_UA.UTF-8"}, false},
    {{"LANG=en_RU"}, false},
    {{"LANG=tt_RU"}, false},
    {{"LANG=und_RU"}, false},
    {{"LANG=russian"}, false},
    {{"LANG=Russian_Russia.1251"}, false},
    {{"LANG=ruu"}, false},
    {{"LANG=ru1"}, false},
    {{"LANG=r"}, false},
    {{"LANG=_ru"}, false},
    {{"LANG=.ru"}, false},
    {{"LANG=ru:en"}, false},
    {{"LANG=en:ru"}, false},
    {{"LANG=ru "}, false},
    {{"LANG= ru"}, false},
};

TEST(LocaleRule, AnswersAsQtsTranslatorsDo) {
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& v : c.variables)
            name += "[" + v + "] ";
        SCOPED_TRACE(name);
        const std::string expected = c.russian ? "ru" : "en";
        const std::string line = probe(c.variables);
        EXPECT_EQ(line.substr(0, line.find(" (")), "qt=" + expected + " rule=" + expected) << line;
    }
}

} // namespace
