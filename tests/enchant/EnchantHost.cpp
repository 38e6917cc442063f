// SPDX-License-Identifier: GPL-3.0-or-later
// A program that checks spelling through Enchant, as an editor does: each argument is a word
// to check and have suggestions for, through a dictionary of tag $TAG (ru). It asks through
// two brokers at once, drops the first, and asks again through a third made after, so that a
// module that keeps state of one broker in another's way, or breaks on unload and reload,
// shows. Prints the provider, then "WORD: ok" or "WORD: s1, s2, ..." for each broker.
#include <enchant.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void describe(const char* const, const char* const name, const char* const, const char* const,
              void* out) {
    *static_cast<std::string*>(out) = name;
}

bool ask(EnchantBroker* broker, const char* tag, int argc, char** argv, const char* label) {
    EnchantDict* dict = enchant_broker_request_dict(broker, tag);
    if (!dict) {
        const char* error = enchant_broker_get_error(broker);
        std::printf("%s: no dictionary (%s)\n", label, error ? error : "no error");
        return false;
    }
    std::string provider;
    enchant_dict_describe(dict, describe, &provider);
    std::printf("%s: %s\n", label, provider.c_str());
    for (int i = 1; i < argc; ++i) {
        if (enchant_dict_check(dict, argv[i], -1) == 0) {
            std::printf("%s: ok\n", argv[i]);
            continue;
        }
        size_t n = 0;
        char** s = enchant_dict_suggest(dict, argv[i], -1, &n);
        std::printf("%s:", argv[i]);
        for (size_t k = 0; k < n; ++k)
            std::printf("%s %s", k ? "," : "", s[k]);
        std::printf("\n");
        enchant_dict_free_string_list(dict, s);
    }
    enchant_broker_free_dict(broker, dict);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const char* tag = std::getenv("TAG") ? std::getenv("TAG") : "ru";
    EnchantBroker* first = enchant_broker_init();
    EnchantBroker* second = enchant_broker_init();
    const bool a = ask(first, tag, argc, argv, "first");
    enchant_broker_free(first);
    const bool b = ask(second, tag, argc, argv, "second");
    EnchantBroker* third = enchant_broker_init();
    enchant_broker_free(second);
    const bool c = ask(third, tag, argc, argv, "third");
    enchant_broker_free(third);
    return a && b && c ? 0 : 1;
}
