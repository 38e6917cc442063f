// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenCorporaBuilder.h"

#include "AzPackage.h"
#include "FormIndexWriter.h"
#include "FormStress.h"
#include "InputError.h"
#include "Placement.h"
#include "StoreWriter.h"
#include "lookup/Cp1251.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace dict {

namespace {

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

} // namespace

int OpenCorporaSummary::totalRows() const {
    return std::accumulate(rows.begin(), rows.end(), 0);
}

QString OpenCorporaBuilder::spell(const QString& lemma, const Tag& tag) {
    if (lemma.isEmpty())
        return lemma;
    if (tag.has("Abbr") && (tag.has("Orgn") || tag.has("Geox") || tag.has("Trad")))
        return lemma.toUpper();
    if (tag.has("Name") || tag.has("Surn") || tag.has("Patr") || tag.has("Geox") ||
        tag.has("Orgn") || tag.has("Trad"))
        return lemma.left(1).toUpper() + lemma.mid(1);
    return lemma;
}

OpenCorporaBuilder::OpenCorporaBuilder(const AzPackage& package, const stress::StressTable* stress)
    : package_(package), layout_(package.tags()) {
    if (stress) {
        stress_ = std::make_unique<stress::FormStress>(*stress, package.tags());
        layout_.setStress(stress_.get());
    }
    const ParadigmTable& paradigms = package.paradigms();
    const std::vector<std::string>& endings = package.endings();
    const std::vector<std::string>& prefixes = package.prefixes();
    const QString& file = package.wordsFile();

    FormIndexWriter index;
    std::vector<uint16_t> labelOf(size_t(package.tags().size()));
    for (size_t t = 0; t < labelOf.size(); ++t)
        labelOf[t] = index.label(layout_.formLabels(int(t)));
    for (size_t p = 0; p < paradigms.size(); ++p) {
        std::vector<FormIndexWriter::Form> forms;
        for (size_t f = 0; f < paradigms.forms(p); ++f)
            forms.push_back({index.affix(endings[paradigms.ending(p, f)]),
                             labelOf[paradigms.tag(p, f)],
                             index.affix(prefixes[paradigms.prefix(p, f)])});
        index.addParadigm(forms);
    }

    std::string current;
    std::vector<std::pair<quint32, quint16>> readings;
    package.words().forEach(
        [&](std::string_view form, uint16_t p, uint16_t n) {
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
            if (form.size() < prefix.size() + ending.size() || !form.starts_with(prefix) ||
                !form.ends_with(ending))
                throw InputError(file, 0,
                                 QStringLiteral("the form \"%1\" does not fit form %2 of paradigm "
                                                "%3")
                                     .arg(cp1251::decode(form))
                                     .arg(n)
                                     .arg(p));
            if (n == 0)
                lexemes_.push_back(
                    {std::string(
                         form.substr(prefix.size(), form.size() - prefix.size() - ending.size())),
                     p});
            if (form != current && !readings.empty()) {
                index.addForm(current, std::move(readings));
                readings.clear();
            }
            current.assign(form);
            readings.emplace_back(p, n);
            ++forms_;
        },
        package.wordCount());
    if (!readings.empty())
        index.addForm(current, std::move(readings));
    if (size_t(forms_) != package.wordCount())
        throw InputError(
            file, 0,
            QStringLiteral("%1 forms, meta.json says %2").arg(forms_).arg(package.wordCount()));

    // Headwords: one record per spelling, its lexemes in the order of the data.
    QHash<QString, uint32_t> recordOf;
    for (uint32_t i = 0; i < lexemes_.size(); ++i) {
        const Lexeme& x = lexemes_[i];
        const std::string lemma = prefixes[paradigms.prefix(x.paradigm, 0)] + x.stem +
                                  endings[paradigms.ending(x.paradigm, 0)];
        const QString lower = cp1251::decode(lemma);
        const QString headword = spell(lower, layout_.tag(paradigms.tag(x.paradigm, 0)));
        if (headword != lower)
            index.addSpelling(lemma, x.paradigm, headword);
        auto it = recordOf.find(headword);
        if (it == recordOf.end()) {
            it = recordOf.insert(headword, uint32_t(records_.size()));
            records_.push_back({headword, {}, {}, {}});
        }
        records_[it.value()].lexemes.push_back(i);
    }
    // е-spellings of headwords with ё: a twin where the data has that spelling too, else a
    // row of its own that points to the ё-words.
    const size_t dataRecords = records_.size();
    for (uint32_t r = 0; r < dataRecords; ++r) {
        const QString plain = withoutYo(records_[r].headword);
        if (plain == records_[r].headword)
            continue;
        auto it = recordOf.find(plain);
        if (it == recordOf.end()) {
            it = recordOf.insert(plain, uint32_t(records_.size()));
            records_.push_back({plain, {}, {}, {}});
        }
        Record& other = records_[it.value()];
        if (other.lexemes.empty()) {
            other.yoWords.push_back(r);
        } else {
            other.twins.push_back(r);
            records_[r].twins.push_back(it.value());
        }
    }
    indexForms_ = index.formCount();
    index_ = index.finish();
}

OpenCorporaBuilder::~OpenCorporaBuilder() = default;

QString OpenCorporaBuilder::lexemeBlock(uint32_t lexeme) const {
    const Lexeme& x = lexemes_[lexeme];
    const ParadigmTable& paradigms = package_.paradigms();
    const std::vector<std::string>& endings = package_.endings();
    const std::vector<std::string>& prefixes = package_.prefixes();
    std::vector<EntryLayout::Form> forms;
    const size_t n = paradigms.forms(x.paradigm);
    forms.reserve(n);
    const Tag& lemma = layout_.tag(paradigms.tag(x.paradigm, 0));
    // The forms of a proper noun take the capitals of its headword.
    for (size_t f = 0; f < n; ++f)
        forms.push_back({spell(cp1251::decode(prefixes[paradigms.prefix(x.paradigm, f)] + x.stem +
                                              endings[paradigms.ending(x.paradigm, f)]),
                               lemma),
                         paradigms.tag(x.paradigm, f)});
    QStringList lines{layout_.headword(forms) + QStringLiteral(" — ") +
                      layout_.lexemeLabels(forms.front().tag)};
    lines << layout_.lines(forms);
    return lines.join(u'\n');
}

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

    for (const Record& rec : records_) {
        if (rec.lexemes.empty())
            ++summary.plainRows;
        else
            ++summary.records;
    }
    placement::Volumes volumes = placement::place(
        uint32_t(records_.size()), [&](uint32_t r) { return records_[r].headword; },
        summary.unreachable);
    for (size_t v = 0; v < volumes.size(); ++v) {
        writer.beginVolume(placement::volumeName(v));
        for (const uint32_t r : volumes[v]) {
            const QByteArray headword = records_[r].headword.toUtf8();
            const QByteArray entry = recordText(r).toUtf8();
            writer.insertUtf8({headword.constData(), size_t(headword.size())},
                              {entry.constData(), size_t(entry.size())});
        }
        summary.rows[v] = int(volumes[v].size());
        volumes[v] = {};
        if (volumeWritten)
            volumeWritten(v);
    }
    FormIndexWriter::store(writer, index_);
    return summary;
}

} // namespace dict
