// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/FormIndex.h"

#include "lookup/Cp1251.h"
#include "lookup/Error.h"
#include "lexicon/FormIndexFormat.h"
#include "lookup/SqliteStore.h"
#include "lexicon/StoredBlob.h"

#include <dawgdic/dawg-builder.h>
#include <dawgdic/dictionary-builder.h>
#include <dawgdic/dictionary.h>
#include <dawgdic/guide-builder.h>
#include <dawgdic/guide.h>

#include <QSet>

#include <algorithm>
#include <cstring>
#include <span>

namespace lexicon {

using namespace stored_blob;

struct FormIndex::Data {
    QByteArray blob;
    qsizetype forms = 0;
    dawgdic::Dictionary dawg;
    dawgdic::Guide guide;
    std::span<const quint32> setStart, setPairs;
    std::span<const quint32> paradigmStart;
    const quint16* paradigmItems = nullptr;
    Pool affixes, labels, spellKeys, spellings;
    std::span<const quint32> spellParas;

    // The items of paradigm p: 3k of them for k forms.
    std::span<const quint16> paradigm(quint32 p) const {
        return {paradigmItems + paradigmStart[p], size_t(paradigmStart[p + 1] - paradigmStart[p])};
    }

    QString headword(std::string_view lemma, quint32 paradigm) const {
        size_t lo = 0, hi = spellKeys.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            const std::string_view k = spellKeys.at(mid);
            if (k < lemma || (k == lemma && spellParas[mid] < paradigm))
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo < spellKeys.size() && spellKeys.at(lo) == lemma && spellParas[lo] == paradigm) {
            const std::string_view s = spellings.at(lo);
            return QString::fromUtf8(s.data(), qsizetype(s.size()));
        }
        return cp1251::decode(lemma);
    }
};

FormIndex::FormIndex() : FormIndex(FormIndex::fromBlob({})) {}

FormIndex::FormIndex(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

FormIndex FormIndex::load(const QString& file) {
    QByteArray blob = lookup::sqlite_store::readIndexBlob(file, form_index::kTable);
    try {
        return fromBlob(std::move(blob));
    } catch (const lookup::Error& e) {
        throw lookup::Error(
            QStringLiteral("The dictionary \"%1\" is damaged: %2").arg(file, e.message()));
    }
}

FormIndex FormIndex::fromBlob(QByteArray stored) {
    auto d = std::make_shared<Data>();
    if (stored.isEmpty()) {
        // A DAWG without keys, so that a walk needs no special case.
        dawgdic::DawgBuilder builder;
        dawgdic::Dawg dawg;
        builder.Finish(&dawg);
        dawgdic::DictionaryBuilder::Build(dawg, &d->dawg);
        dawgdic::GuideBuilder::Build(dawg, d->dawg, &d->guide);
        return FormIndex(std::move(d));
    }
    d->blob = readableInPlace(std::move(stored));
    try {
        Reader r(d->blob);
        d->forms = r.header(form_index::kMagic, "its form index has an unknown format");

        const std::span<const unsigned char> dawgBytes = r.section();
        mapDawg(dawgBytes, r.section(), d->dawg, d->guide, "its form index has a damaged DAWG",
                "its form index has a damaged guide");

        size_t used = 0;
        const std::span<const quint32> sets = words(r.section());
        d->setStart = offsets(sets, used, "its form index has damaged sets");
        d->setPairs = sets.subspan(used);
        if (d->setPairs.size() < d->setStart.back())
            throw Damaged{"its form index has damaged sets"};

        const std::span<const unsigned char> paradigms = r.section();
        const std::span<const quint32> paradigmWords =
            words(paradigms.first(paradigms.size() / 4 * 4));
        d->paradigmStart = offsets(paradigmWords, used, "its form index has damaged paradigms");
        d->paradigmItems = reinterpret_cast<const quint16*>(paradigms.data() + used * 4);
        if (used * 4 + 2 * quint64(d->paradigmStart.back()) > paradigms.size())
            throw Damaged{"its form index has damaged paradigms"};

        d->affixes = pool(r.section(), "its form index has damaged endings");
        d->labels = pool(r.section(), "its form index has damaged labels");
        d->spellKeys = pool(r.section(), "its form index has damaged headwords");
        const std::span<const quint32> paras = words(r.section());
        if (paras.empty() || paras[0] != paras.size() - 1)
            throw Damaged{"its form index has damaged headwords"};
        d->spellParas = paras.subspan(1);
        d->spellings = pool(r.section(), "its form index has damaged headwords");
        if (d->spellKeys.size() != d->spellParas.size() ||
            d->spellings.size() != d->spellParas.size() || !r.atEnd())
            throw Damaged{"its form index has damaged headwords"};

        // Every id the readings follow points inside its table.
        const size_t paradigmCount = d->paradigmStart.size() - 1;
        for (size_t p = 0; p < paradigmCount; ++p) {
            const std::span<const quint16> items = d->paradigm(quint32(p));
            const size_t k = items.size() / 3;
            if (items.empty() || items.size() % 3 != 0 || p > 0xFFFF)
                throw Damaged{"its form index has damaged paradigms"};
            for (size_t i = 0; i < k; ++i)
                if (items[i] >= d->affixes.size() || items[k + i] >= d->labels.size() ||
                    items[2 * k + i] >= d->affixes.size())
                    throw Damaged{"its form index has damaged paradigms"};
        }
        for (size_t i = 0; i < d->setStart.back(); ++i) {
            const quint32 pair = d->setPairs[i];
            if ((pair >> 16) >= paradigmCount ||
                (pair & 0xFFFF) >= d->paradigm(pair >> 16).size() / 3)
                throw Damaged{"its form index has damaged sets"};
        }
    } catch (const Damaged& e) {
        throw lookup::Error(QString::fromUtf8(e.what));
    }
    return FormIndex(std::move(d));
}

bool FormIndex::empty() const {
    return data_->forms == 0;
}

qsizetype FormIndex::formCount() const {
    return data_->forms;
}

qsizetype FormIndex::byteSize() const {
    return data_->blob.size();
}

const dawgdic::Dictionary& FormIndex::dawg() const {
    return data_->dawg;
}

const dawgdic::Guide& FormIndex::guide() const {
    return data_->guide;
}

std::vector<FormReading> FormIndex::find(QStringView form, SearchBudget* budget) const {
    if (empty() || form.isEmpty())
        return {};
    std::string key;
    key.reserve(size_t(form.size()));
    for (const QChar ch : form) {
        const unsigned char b = cp1251::fromUnicode(ch.unicode());
        if (b == '?' && ch != u'?')
            return {};
        key.push_back(char(cp1251::lowerByte(b)));
    }
    dawgdic::ValueType value;
    if (!data_->dawg.Find(key.data(), dawgdic::SizeType(key.size()), &value))
        return {};
    return readings(key, value, budget);
}

std::vector<FormReading> FormIndex::readings(std::string_view key, int value,
                                             SearchBudget* budget) const {
    const Data& d = *data_;
    std::vector<FormReading> out;
    if (value < 0 || size_t(value) + 1 >= d.setStart.size())
        return out;
    SearchBudget own;
    SearchBudget& steps = budget ? *budget : own;
    // Readings kept, for keeping each once in time linear in the set: a few are compared
    // directly, as nearly every form has; past that a hash set takes over.
    constexpr std::size_t kCompared = 16;
    QSet<std::pair<QString, QString>> seen;
    const auto isNew = [&](const FormReading& r) {
        if (out.size() < kCompared)
            return std::find(out.begin(), out.end(), r) == out.end();
        if (seen.isEmpty())
            for (const FormReading& kept : out)
                seen.insert({kept.headword, kept.labels});
        return !seen.contains({r.headword, r.labels});
    };
    std::string lemma;
    for (quint32 i = d.setStart[size_t(value)];
         i < d.setStart[size_t(value) + 1] && out.size() < kMaxReadings && steps.spend(); ++i) {
        const quint32 p = d.setPairs[i] >> 16;
        const quint32 f = d.setPairs[i] & 0xFFFF;
        const std::span<const quint16> items = d.paradigm(p);
        const size_t k = items.size() / 3;
        const std::string_view ending = d.affixes.at(items[f]);
        const std::string_view prefix = d.affixes.at(items[2 * k + f]);
        if (key.size() < prefix.size() + ending.size() || !key.starts_with(prefix) ||
            !key.ends_with(ending))
            continue; // not a key of this value: nothing to rebuild
        const std::string_view stem =
            key.substr(prefix.size(), key.size() - prefix.size() - ending.size());
        lemma.assign(d.affixes.at(items[2 * k]));
        lemma.append(stem);
        lemma.append(d.affixes.at(items[0]));
        const std::string_view label = d.labels.at(items[k + f]);
        FormReading r{d.headword(lemma, p),
                      QString::fromUtf8(label.data(), qsizetype(label.size()))};
        if (isNew(r)) {
            if (!seen.isEmpty())
                seen.insert({r.headword, r.labels});
            out.push_back(std::move(r));
        }
    }
    return out;
}

} // namespace lexicon
