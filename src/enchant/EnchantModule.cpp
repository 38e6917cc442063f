// SPDX-License-Identifier: GPL-3.0-or-later
// The Enchant-2 provider "tarvel": Russian (ru, ru_RU) checked as `tarvel-query check` checks
// it, for every program that checks spelling through Enchant. It lives in someone else's
// process: each broker's provider keeps its own dictionary, nothing is global, no thread is
// started, and no exception leaves it. The personal word lists are Enchant's, checked before
// a word reaches here.
#include "check/Checker.h"
#include "check/Speller.h"

#include <enchant-provider.h>
#include <glib.h>

#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kTags[] = {"ru", "ru_RU"};

bool isOurTag(const char* tag) {
    if (!tag)
        return false;
    for (const char* t : kTags)
        if (std::strcmp(tag, t) == 0)
            return true;
    return false;
}

// What a provider holds: the dictionary, opened at the first request, and shared by the
// provider's dictionaries, which only read it.
struct ProviderState {
    std::mutex opening;
    std::shared_ptr<const check::Speller> speller;
};

// One dictionary: its checker keeps the answers given, so it is used by one caller at a time.
struct DictState {
    std::shared_ptr<const check::Speller> speller;
    std::mutex busy;
    check::Checker checker;
    explicit DictState(std::shared_ptr<const check::Speller> s)
        : speller(std::move(s)), checker(*speller) {}
};

ProviderState* stateOf(EnchantProvider* me) {
    return static_cast<ProviderState*>(me->user_data);
}

DictState* stateOf(EnchantDict* me) {
    return static_cast<DictState*>(me->user_data);
}

// A list of strings as Enchant frees it, with g_strfreev(); null for none.
char** stringList(const std::vector<std::string>& strings, size_t* count) {
    *count = strings.size();
    if (strings.empty())
        return nullptr;
    char** out = g_new0(char*, strings.size() + 1);
    for (std::size_t i = 0; i < strings.size(); ++i)
        out[i] = g_strdup(strings[i].c_str());
    return out;
}

int check(EnchantDict* me, const char* const word, size_t len) {
    try {
        DictState* d = stateOf(me);
        const std::lock_guard lock(d->busy);
        // Enchant gives no sentence: a capital may be a sentence's first letter.
        return d->checker.correct(std::string_view(word, len), true) ? 0 : 1;
    } catch (const std::exception& e) {
        enchant_dict_set_error(me, e.what());
    } catch (...) {
        enchant_dict_set_error(me, "the word could not be checked");
    }
    return -1;
}

char** suggest(EnchantDict* me, const char* const word, size_t len, size_t* out_n_suggs) {
    *out_n_suggs = 0;
    try {
        DictState* d = stateOf(me);
        std::vector<std::string> found;
        {
            const std::lock_guard lock(d->busy);
            found = d->checker.suggestions(std::string_view(word, len), true);
        }
        return stringList(found, out_n_suggs);
    } catch (const std::exception& e) {
        enchant_dict_set_error(me, e.what());
    } catch (...) {
        enchant_dict_set_error(me, "no suggestions could be made");
    }
    return nullptr;
}

// Hyphens join the parts of a word (кто-то); a stress mark or a soft hyphen may stand inside
// or at the end of one.
const char* extraWordCharacters(EnchantDict*) {
    return "-\u2010\u2011\u0301\u00ad";
}

int isWordCharacter(EnchantDict*, uint32_t uc, size_t n) {
    const gunichar c = uc;
    if (g_unichar_isalnum(c))
        return 1;
    const bool hyphen = c == '-' || c == 0x2010 || c == 0x2011;
    const bool mark = c == 0x0301 || c == 0x00AD;
    // n: 0 the word's first character, 1 inside it, 2 its last.
    return (hyphen && n == 1) || (mark && n != 0);
}

EnchantDict* requestDict(EnchantProvider* me, const char* const tag) {
    if (!isOurTag(tag))
        return nullptr;
    try {
        ProviderState* p = stateOf(me);
        std::shared_ptr<const check::Speller> speller;
        {
            const std::lock_guard lock(p->opening);
            if (!p->speller) {
                std::unique_ptr<check::Speller> opened = check::openDefaultSpeller();
                // Without its forms the dictionary knows no inflected word: an editor would
                // underline most of a text, or, were they let through, none of its slips.
                // The next provider of the ordering does better; a headword index built anew
                // answers as the sound one did.
                if (opened->formsLost())
                    throw std::runtime_error(opened->damage());
                p->speller = std::move(opened);
            }
            speller = p->speller;
        }
        auto state = std::make_unique<DictState>(std::move(speller));
        EnchantDict* dict = g_new0(EnchantDict, 1);
        dict->user_data = state.release();
        dict->check = check;
        dict->suggest = suggest;
        dict->get_extra_word_characters = extraWordCharacters;
        dict->is_word_character = isWordCharacter;
        return dict;
    } catch (const std::exception& e) {
        // The program goes on to the next provider of the ordering.
        enchant_provider_set_error(me, e.what());
    } catch (...) {
        enchant_provider_set_error(me, "the dictionary could not be opened");
    }
    return nullptr;
}

void disposeDict(EnchantProvider*, EnchantDict* dict) {
    delete stateOf(dict);
    g_free(dict);
}

int dictionaryExists(EnchantProvider*, const char* const tag) {
    try {
        return isOurTag(tag) && check::defaultSpellerInstalled();
    } catch (...) {
        return 0;
    }
}

char** listDicts(EnchantProvider*, size_t* out_n_dicts) {
    *out_n_dicts = 0;
    try {
        if (!check::defaultSpellerInstalled())
            return nullptr;
        return stringList({std::begin(kTags), std::end(kTags)}, out_n_dicts);
    } catch (...) {
        return nullptr;
    }
}

const char* identify(EnchantProvider*) {
    return "tarvel";
}

const char* describe(EnchantProvider*) {
    return "Тарвель Provider";
}

void dispose(EnchantProvider* me) {
    delete stateOf(me);
    g_free(me);
}

} // namespace

extern "C" __attribute__((visibility("default"))) EnchantProvider* init_enchant_provider(void) {
    try {
        auto state = std::make_unique<ProviderState>();
        EnchantProvider* provider = g_new0(EnchantProvider, 1);
        provider->user_data = state.release();
        provider->dispose = dispose;
        provider->request_dict = requestDict;
        provider->dispose_dict = disposeDict;
        provider->dictionary_exists = dictionaryExists;
        provider->identify = identify;
        provider->describe = describe;
        provider->list_dicts = listDicts;
        return provider;
    } catch (...) {
        return nullptr;
    }
}
