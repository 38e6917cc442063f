// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenCorporaBuilder.h"

#include "AzPackage.h"
#include "FormIndexWriter.h"
#include "FormStress.h"
#include "FrequencyTable.h"
#include "HomonymOrder.h"
#include "InputError.h"
#include "Placement.h"
#include "ReadingFigures.h"
#include "StoreWriter.h"
#include "lookup/Cp1251.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace dict {

namespace {

// Takes a copy, so the caller's headword stays as it is. Both cases are replaced because headwords
// may carry capitals. A result equal to the input means the word has no ё, and the constructor
// tests for that.
QString withoutYo(QString s) {
    s.replace(u'ё', u'е');
    s.replace(u'Ё', u'Е');
    return s;
}

QString list(const std::vector<uint32_t>& ids, const std::function<QString(uint32_t)>& name) {
    QStringList names;
    for (const uint32_t id : ids)
        names << name(id);
    return names.join(QStringLiteral(", "));
}

// A form of a headword with capitals, written with them: the first letter, as the headword's,
// and the capitals of the beginning they share (ГОСТ: ГОСТа, ГОСТом; АвтоВАЗ: АвтоВАЗа).
QString withCapitalsOf(QString form, const QString& headword) {
    // A headword all in lower case has nothing to pass on, and an empty string has no first letter
    // to raise.
    if (headword.isEmpty() || form.isEmpty() || headword == headword.toLower())
        return form;
    // The first letter is raised apart from the loop, so a form that begins with another letter
    // than the headword still gets its capital.
    if (headword[0].isUpper())
        form[0] = form[0].toUpper();
    // For ГОСТ and гостом the loop copies О, С and Т at positions 1 to 3, then stops at the
    // headword's length, so the ending ом stays small. It also stops at the first letter that
    // differs in more than case, since the letters after it no longer correspond.
    for (qsizetype i = 1; i < std::min(form.size(), headword.size()); ++i) {
        if (form[i].toLower() != headword[i].toLower())
            break;
        form[i] = headword[i];
    }
    return form;
}

// "наи" in Windows-1251, as the package writes its forms.
constexpr std::string_view kNai = "\xED\xE0\xE8";

} // namespace

int OpenCorporaSummary::totalRows() const {
    return std::accumulate(rows.begin(), rows.end(), 0);
}

// The rules go from the most specific to the most general: the capitals list, abbreviations of
// names in full capitals, proper names with one capital, then the lemma unchanged.
QString OpenCorporaBuilder::spell(const QString& lemma, const Tag& tag) const {
    if (lemma.isEmpty())
        return lemma;
    // Only nouns that name no person: a name may be spelt like an abbreviation (Алу, АЛУ).
    const bool person = tag.has("Name") || tag.has("Surn") || tag.has("Patr");
    // An empty answer means the list gives no spelling for the lemma, and the rules by tag below
    // decide.
    if (tag.pos() == u"NOUN" && !person)
        if (QString written = capitals_.of(lemma); !written.isEmpty())
            return written;
    // Must come before the next test: an abbreviation of an organisation has Orgn too, and would
    // there get a first capital only.
    if (tag.has("Abbr") && (tag.has("Orgn") || tag.has("Geox") || tag.has("Trad")))
        return lemma.toUpper();
    if (person || tag.has("Geox") || tag.has("Orgn") || tag.has("Trad"))
        return lemma.left(1).toUpper() + lemma.mid(1);
    return lemma;
}

// The steps depend on one another. wrongForms_ must be filled before forms() is first called,
// which joinAspects() does; joinAspects() must run before orderHomonyms(), which counts the forms
// of both aspects together; the е-spellings come last, when each record has its lexemes. The
// package is kept by reference and forms() reads its tables again for every entry, so it must
// outlive the builder.
OpenCorporaBuilder::OpenCorporaBuilder(const AzPackage& package, const FrequencyTable& frequency,
                                       const QString& corpusFile, CapitalSpellings capitals,
                                       const stress::StressTable* stress,
                                       const stress::SecondTable* second,
                                       const ShortFormList* shortForms)
    : package_(package), layout_(package.tags()), capitals_(std::move(capitals)),
      shortForms_(shortForms) {
    // Without a stress table `second` is not used either.
    if (stress) {
        stress_ = std::make_unique<stress::FormStress>(*stress, package.tags(), second);
        layout_.setStress(stress_.get());
    }
    const ParadigmTable& paradigms = package.paradigms();
    const std::vector<std::string>& endings = package.endings();
    const std::vector<std::string>& prefixes = package.prefixes();
    const QString& file = package.wordsFile();

    FormIndexWriter index;
    std::vector<uint16_t> labelOf(size_t(package.tags().size()));
    // One label per tag, made once and indexed by tag number, since the paradigms refer to tags by
    // number.
    for (size_t t = 0; t < labelOf.size(); ++t)
        labelOf[t] = index.label(layout_.formLabels(int(t)));

    std::string current;
    std::vector<std::pair<quint32, quint16>> readings;
    // -1 marks a paradigm that no lexeme has used so far.
    std::vector<int32_t> firstLexeme(paradigms.size(), -1);
    package.forEachWord([&](std::string_view form, uint16_t p, uint16_t n) {
        // This check comes first because the next one already looks up paradigm p.
        if (p >= paradigms.size())
            throw InputError(file, 0,
                             QStringLiteral("the form \"%1\": paradigm number %2 is out of "
                                            "range (%3 paradigms)")
                                 .arg(cp1251::decode(form))
                                 .arg(p)
                                 .arg(paradigms.size()));
        if (n >= paradigms.forms(p))
            throw InputError(file, 0,
                             QStringLiteral("the form \"%1\": form number %2 is past the end "
                                            "of paradigm %3 (%4 forms)")
                                 .arg(cp1251::decode(form))
                                 .arg(n)
                                 .arg(p)
                                 .arg(paradigms.forms(p)));
        const std::string& ending = endings[paradigms.ending(p, n)];
        const std::string& prefix = prefixes[paradigms.prefix(p, n)];
        // The length is tested first, so that prefix and ending cannot overlap in the form;
        // otherwise the length of the stem, computed below by subtraction, would wrap round below
        // zero.
        if (form.size() < prefix.size() + ending.size() || !form.starts_with(prefix) ||
            !form.ends_with(ending))
            throw InputError(file, 0,
                             QStringLiteral("the form \"%1\" does not fit form %2 of paradigm "
                                            "%3")
                                 .arg(cp1251::decode(form))
                                 .arg(n)
                                 .arg(p));
        // Form 0 of a paradigm is its lemma, so each reading with number 0 makes one lexeme. The
        // other readings go into the form index only, and forms() builds their text again from the
        // stem.
        if (n == 0) {
            // Taken before the push, while the size is still the number the new lexeme will get.
            if (firstLexeme[p] < 0)
                firstLexeme[p] = int32_t(lexemes_.size());
            // The stem is what lies between prefix and ending: новый with an empty prefix and the
            // ending ый gives substr(0, 5 - 0 - 2), which is нов. The lengths are in bytes, one to
            // a letter in Windows-1251.
            lexemes_.push_back({std::string(form.substr(prefix.size(), form.size() - prefix.size() -
                                                                           ending.size())),
                                p});
        }
        // A change of form closes the group of readings gathered for the last one. This relies on
        // equal forms coming one after another. At the first call the readings are empty, so the
        // empty `current` is not added.
        if (form != current && !readings.empty()) {
            index.addForm(current, std::move(readings));
            // A vector that was moved from has no specified content; clearing makes it empty for
            // the next form.
            readings.clear();
        }
        current.assign(form);
        readings.emplace_back(p, n);
        ++forms_;
    });
    // No other form follows the last one to close its group, so it is added here; a package
    // without words adds nothing.
    if (!readings.empty())
        index.addForm(current, std::move(readings));
    if (size_t(forms_) != package.wordCount())
        throw InputError(
            file, 0,
            QStringLiteral("%1 forms, meta.json says %2").arg(forms_).arg(package.wordCount()));

    // Superlatives made with наи- of a word that is no superlative (наихороший beside хороший,
    // where the superlative is лучший, наилучший): the prefix goes only with a superlative, so
    // the form is wrong, though the data does not mark it. The paradigm of a word with such a
    // form is its own (no stem is common to хороший and лучший), so its first lexeme decides.
    for (size_t p = 0; p < paradigms.size(); ++p) {
        // A paradigm without a lexeme has no stem to spell its forms with, and one whose lemma is
        // itself a superlative is left alone.
        if (firstLexeme[p] < 0 || layout_.tag(paradigms.tag(p, 0)).has("Supr"))
            continue;
        const std::string& stem = lexemes_[size_t(firstLexeme[p])].stem;
        // The text stays in Windows-1251, so that it can be compared with kNai byte by byte.
        const auto text = [&](size_t f) {
            return prefixes[paradigms.prefix(p, f)] + stem + endings[paradigms.ending(p, f)];
        };
        // Two sets, because the same spelling may stand in the paradigm both as a superlative and
        // as another form.
        std::set<std::string> superlative, other;
        for (size_t f = 0; f < paradigms.forms(p); ++f)
            (layout_.tag(paradigms.tag(p, f)).has("Supr") ? superlative : other).insert(text(f));
        for (size_t f = 0; f < paradigms.forms(p); ++f) {
            const std::string t = text(f);
            // For наихороший the rest is хороший, found in `other` and not in `superlative`, so
            // the form is wrong. For наилучший the rest is лучший, itself a superlative, so the
            // form stays. The key holds both numbers: form 5 of paradigm 2 becomes 2 * 65536 + 5 =
            // 131077.
            if (layout_.tag(paradigms.tag(p, f)).has("Supr") && t.starts_with(kNai) &&
                other.contains(t.substr(kNai.size())) &&
                !superlative.contains(t.substr(kNai.size())))
                wrongForms_.insert(quint32(p) << 16 | quint32(f));
        }
    }
    // All paradigms are added in the order of their numbers, unused ones too: addParadigm() is
    // given no number, while the readings added above refer to paradigms by theirs.
    for (size_t p = 0; p < paradigms.size(); ++p) {
        std::vector<FormIndexWriter::Form> forms;
        for (size_t f = 0; f < paradigms.forms(p); ++f) {
            const uint16_t tag = paradigms.tag(p, f);
            // The index keeps the form, so that typing it finds хороший, and says it is wrong.
            const uint16_t label =
                wrongForms_.contains(quint32(p) << 16 | quint32(f))
                    ? index.label(layout_.formLabels(tag) + QStringLiteral(", ошибочн."))
                    : labelOf[tag];
            forms.push_back({index.affix(endings[paradigms.ending(p, f)]), label,
                             index.affix(prefixes[paradigms.prefix(p, f)])});
        }
        index.addParadigm(forms);
    }
    addReadingFigures(index, package, labelOf, frequency, corpusFile);

    // Headwords: one record per spelling, its lexemes in the order of the data for now.
    QHash<QString, uint32_t> recordOf;
    // Records are keyed by the spelling with its capitals, so a name and a common noun that differ
    // only in the capital get a record each.
    for (uint32_t i = 0; i < lexemes_.size(); ++i) {
        const Lexeme& x = lexemes_[i];
        const std::string lemma = prefixes[paradigms.prefix(x.paradigm, 0)] + x.stem +
                                  endings[paradigms.ending(x.paradigm, 0)];
        const QString lower = cp1251::decode(lemma);
        const QString headword = spell(lower, layout_.tag(paradigms.tag(x.paradigm, 0)));
        // The paradigm goes with the lemma because one lowercase lemma may be a name in one
        // paradigm and a common word in another.
        if (headword != lower)
            index.addSpelling(lemma, x.paradigm, headword);
        auto it = recordOf.find(headword);
        if (it == recordOf.end()) {
            it = recordOf.insert(headword, uint32_t(records_.size()));
            records_.push_back({headword, {}, {}, {}});
        }
        records_[it.value()].lexemes.push_back(i);
    }
    joinAspects();
    orderHomonyms(frequency);
    // Sized for every lexeme, so that lexemeBlock() can look up any number; what is not a verb
    // stays false.
    declined_.resize(lexemes_.size());
    for (uint32_t i = 0; i < lexemes_.size(); ++i) {
        const Lexeme& x = lexemes_[i];
        if (layout_.tag(paradigms.tag(x.paradigm, 0)).pos() != u"INFN")
            continue;
        const std::string lemma = prefixes[paradigms.prefix(x.paradigm, 0)] + x.stem +
                                  endings[paradigms.ending(x.paradigm, 0)];
        declined_[i] =
            frequency.lemma(listSpelling(cp1251::decode(lemma).toStdString()), "verb") > 0;
    }
    // е-spellings of headwords with ё: a twin where the data has that spelling too, else a
    // row of its own that points to the ё-words.
    const size_t dataRecords = records_.size();
    // The bound is fixed beforehand because the loop appends records. Those are е-spellings
    // already and need no visit.
    for (uint32_t r = 0; r < dataRecords; ++r) {
        const QString plain = withoutYo(records_[r].headword);
        if (plain == records_[r].headword)
            continue;
        auto it = recordOf.find(plain);
        if (it == recordOf.end()) {
            it = recordOf.insert(plain, uint32_t(records_.size()));
            records_.push_back({plain, {}, {}, {}});
        }
        // The reference is taken only after the push above, which may move the records;
        // records_[r] is looked up afresh for the same reason.
        Record& other = records_[it.value()];
        // A record without lexemes was made by this loop. A second ё-word with the same е-spelling
        // finds it still without lexemes and joins the first in yoWords.
        if (other.lexemes.empty()) {
            other.yoWords.push_back(r);
        } else {
            // Both sides get the link, so each entry refers to the other.
            other.twins.push_back(r);
            records_[r].twins.push_back(it.value());
        }
    }
    indexForms_ = index.formCount();
    index_ = index.finish();
}

// Defined here, where FormStress is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
OpenCorporaBuilder::~OpenCorporaBuilder() = default;

namespace {

// Shared by unattested() and forms(), so that the forms tested are the very ones marked wrong.
bool isShortOrComparative(const Tag& t) {
    return t.pos() == u"ADJS" || t.pos() == u"COMP";
}

} // namespace

// Needs shortForms_ to be set and `forms` to hold at least the lemma; forms() sees to both. One
// attested form is enough to keep them all. An adjective the list does not know gives false, since
// the list then says nothing about it.
bool OpenCorporaBuilder::unattested(const std::vector<EntryLayout::Form>& forms) const {
    const QString& lemma = forms.front().text;
    if (!shortForms_->knows(lemma))
        return false;
    for (const EntryLayout::Form& f : forms) {
        const Tag& t = layout_.tag(f.tag);
        if (!isShortOrComparative(t))
            continue;
        // A comparative with по- (поновее) is the comparative's (новее).
        if (shortForms_->attests(lemma, f.text) || (t.has("Cmp2") && f.text.startsWith(u"по") &&
                                                    shortForms_->attests(lemma, f.text.mid(2))))
            return false;
    }
    return true;
}

// Form f of the paradigm stands at position f, so the lemma is at the front;
// ParadigmTable::parse() lets no empty paradigm through. The texts are as the package writes them,
// and lexemeBlock() adds the capitals. The list is built anew at each call.
std::vector<EntryLayout::Form> OpenCorporaBuilder::forms(uint32_t lexeme) const {
    const Lexeme& x = lexemes_[lexeme];
    const ParadigmTable& paradigms = package_.paradigms();
    const std::vector<std::string>& endings = package_.endings();
    const std::vector<std::string>& prefixes = package_.prefixes();
    std::vector<EntryLayout::Form> forms;
    const size_t n = paradigms.forms(x.paradigm);
    forms.reserve(n);
    for (size_t f = 0; f < n; ++f)
        forms.push_back({cp1251::decode(prefixes[paradigms.prefix(x.paradigm, f)] + x.stem +
                                        endings[paradigms.ending(x.paradigm, f)]),
                         paradigms.tag(x.paradigm, f),
                         wrongForms_.contains(quint32(x.paradigm) << 16 | quint32(f))});
    // The data gives short forms and comparatives to every adjective of a paradigm, relative
    // ones too (зарубежен, позарубежнее): those of an adjective the list knows without any of
    // them are the data's alone.
    if (shortForms_ && layout_.tag(forms.front().tag).pos() == u"ADJF" && unattested(forms))
        for (EntryLayout::Form& f : forms)
            if (isShortOrComparative(layout_.tag(f.tag)))
                f.wrong = true;
    return forms;
}

// A verb that the data has twice in one spelling, as a perfective and an imperfective lexeme
// with the very same forms, is one verb of two aspects: one block. Forms that are only alike
// in writing do not make one (выносить 'carry out' and 'carry to term' differ in their
// participles), so every form must match.
void OpenCorporaBuilder::joinAspects() {
    // Sorted and without repeats, the lists compare as sets: neither the order of the forms in a
    // paradigm nor a form that serves several tags makes two lexemes differ.
    const auto texts = [&](uint32_t lexeme) {
        QStringList t;
        for (const EntryLayout::Form& f : forms(lexeme))
            t << f.text;
        t.sort();
        t.removeDuplicates();
        return t;
    };
    for (Record& r : records_) {
        if (r.lexemes.size() < 2)
            continue;
        for (size_t i = 0; i < r.lexemes.size(); ++i) {
            const Tag& a =
                layout_.tag(package_.paradigms().tag(lexemes_[r.lexemes[i]].paradigm, 0));
            if (a.pos() != u"INFN" || aspect_.contains(r.lexemes[i]))
                continue;
            for (size_t j = i + 1; j < r.lexemes.size(); ++j) {
                const Tag& b =
                    layout_.tag(package_.paradigms().tag(lexemes_[r.lexemes[j]].paradigm, 0));
                // Exactly one of the two must be perfective, and both transitive or both not. The
                // texts are compared last because that builds every form of both lexemes.
                if (b.pos() != u"INFN" || a.has("perf") == b.has("perf") ||
                    a.has("tran") != b.has("tran") || texts(r.lexemes[i]) != texts(r.lexemes[j]))
                    continue;
                // The lexeme that comes first in the data keeps the block and is the key. The
                // other leaves the record but stays in lexemes_, so no lexeme number shifts and
                // its forms can still be fetched.
                aspect_.insert(r.lexemes[i], r.lexemes[j]);
                // Position j lies after i, so i still names the same lexeme, and the break leaves
                // the inner loop before j is used again.
                r.lexemes.erase(r.lexemes.begin() + qsizetype(j));
                break;
            }
        }
    }
}

void OpenCorporaBuilder::orderHomonyms(const FrequencyTable& frequencies) {
    const HomonymOrder order(frequencies);
    const ParadigmTable& paradigms = package_.paradigms();
    for (Record& r : records_) {
        if (r.lexemes.size() < 2)
            continue;
        std::vector<HomonymOrder::Lexeme> lexemes;
        for (const uint32_t x : r.lexemes) {
            HomonymOrder::Lexeme l{{}, &layout_.tag(paradigms.tag(lexemes_[x].paradigm, 0)), {}};
            // A lexeme without a partner yields itself here and has its forms listed twice. That
            // does not change the order, as HomonymOrder counts a form of a lexeme once.
            for (const uint32_t part : {x, aspect_.value(x, x)})
                for (const EntryLayout::Form& f : forms(part))
                    l.forms << f.text;
            // The lexeme itself comes before its partner, so the first form is its own lemma.
            l.lemma = l.forms.front();
            lexemes.push_back(std::move(l));
        }
        std::vector<uint32_t> ordered;
        // order() returns positions in `lexemes`, which runs parallel to r.lexemes, so each
        // position translates back to a lexeme number.
        for (const size_t i : order.order(lexemes))
            ordered.push_back(r.lexemes[i]);
        r.lexemes = std::move(ordered);
    }
}

QString OpenCorporaBuilder::lexemeBlock(uint32_t lexeme) const {
    std::vector<EntryLayout::Form> all = forms(lexeme);
    // The partner's forms go to the end, which keeps the lexeme's own lemma at the front for the
    // headword and its tag.
    if (const auto twin = aspect_.find(lexeme); twin != aspect_.end()) {
        const std::vector<EntryLayout::Form> more = forms(twin.value());
        all.insert(all.end(), more.begin(), more.end());
    }
    // The forms of a proper noun or an abbreviation take the capitals of its headword.
    const QString headword = spell(all.front().text, layout_.tag(all.front().tag));
    for (EntryLayout::Form& f : all)
        f.text = withCapitalsOf(f.text, headword);
    QStringList lines{layout_.headword(all) + QStringLiteral(" — ") + layout_.lexemeLabels(all)};
    const auto other = aspect_.find(lexeme);
    // Common use of either aspect is enough, since the partner has no block of its own to show its
    // participles in.
    lines << layout_.lines(all, declined_[lexeme] ||
                                    (other != aspect_.end() && declined_[other.value()]));
    return lines.join(u'\n');
}

// A record has either yoWords or lexemes, not both, so an е-spelling without words of its own
// shows the full blocks of its ё-words below the pointer, and the reader need not look them up.
QString OpenCorporaBuilder::recordText(uint32_t record) const {
    const Record& r = records_[record];
    QStringList blocks;
    if (!r.yoWords.empty()) {
        blocks << QStringLiteral("см. ") +
                      list(r.yoWords, [&](uint32_t id) { return records_[id].headword; });
        for (const uint32_t y : r.yoWords)
            for (const uint32_t x : records_[y].lexemes)
                blocks << lexemeBlock(x);
    }
    for (const uint32_t x : r.lexemes)
        blocks << lexemeBlock(x);
    if (!r.twins.empty())
        blocks << QStringLiteral("ср. ") +
                      list(r.twins, [&](uint32_t id) { return records_[id].headword; });
    return blocks.join(QStringLiteral("\n\n"));
}

// Goes through the records one by one and compares exactly, so the headword must be given with its
// capitals and its ё.
QString OpenCorporaBuilder::entryText(const QString& headword) const {
    for (uint32_t r = 0; r < records_.size(); ++r)
        if (records_[r].headword == headword)
            return recordText(r);
    return {};
}

OpenCorporaSummary OpenCorporaBuilder::write(StoreWriter& writer,
                                             const std::function<void(size_t)>& volumeWritten) {
    OpenCorporaSummary summary;
    summary.lexemes = int(lexemes_.size());
    summary.forms = forms_;
    summary.indexForms = indexForms_;
    summary.indexBytes = index_.size();

    // Only the е-spellings added for ё-words have no lexemes, so the two counts together make up
    // all the records.
    for (const Record& rec : records_) {
        if (rec.lexemes.empty())
            ++summary.plainRows;
        else
            ++summary.records;
    }
    // From here on rows are record numbers: each volume holds a list of them, and `unrouted` takes
    // those that get no volume.
    std::vector<uint32_t> unrouted;
    placement::Volumes volumes = placement::place(
        uint32_t(records_.size()), [&](uint32_t r) { return records_[r].headword; }, unrouted);
    // The two byte arrays are named so that they live through the call, which gets only pointers
    // into them.
    const auto insert = [&](uint32_t r) {
        const QByteArray headword = records_[r].headword.toUtf8();
        const QByteArray entry = recordText(r).toUtf8();
        writer.insertUtf8({headword.constData(), size_t(headword.size())},
                          {entry.constData(), size_t(entry.size())});
    };
    for (size_t v = 0; v < volumes.size(); ++v) {
        writer.beginVolume(placement::volumeName(v));
        for (const uint32_t r : volumes[v])
            insert(r);
        // The rows are counted before the next line empties the list.
        summary.rows[v] = int(volumes[v].size());
        volumes[v] = {};
        // The callback is optional, and calling an empty std::function would throw.
        if (volumeWritten)
            volumeWritten(v);
    }
    // Written as a volume is, so that the one reader of keyed rows fetches them, and their
    // headwords go into the headword index with all the others.
    writer.beginVolume(
        QString::fromLatin1(kUnroutedTable.data(), qsizetype(kUnroutedTable.size())));
    for (const uint32_t r : unrouted) {
        insert(r);
        summary.unrouted.push_back(records_[r].headword);
    }
    FormIndexWriter::store(writer, index_);
    return summary;
}

} // namespace dict
