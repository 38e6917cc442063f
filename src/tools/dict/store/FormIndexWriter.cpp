// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormIndexWriter.h"

#include "StoreWriter.h"
#include "lexicon/FormIndexFormat.h"
#include "lexicon/StoredBlob.h"

#include <dawgdic/dawg-builder.h>

#include <algorithm>
#include <stdexcept>

namespace {

using lexicon::stored_blob::putSection;
using lexicon::stored_blob::putWord;

// Gathers the forms, paradigms, labels and figures of a form index in memory and writes them out
// as one blob. Endings, labels and sets of readings are numbered on first use and stored once, and
// the rest refers to them by number. Forms go straight into a DAWG builder and so must arrive in
// ascending byte order, while figures wait in a map until finish. finish lays out the sections in
// a fixed order, and store cuts the blob into table rows.
std::string words(const std::vector<quint32>& w, bool withCount) {
    return lexicon::stored_blob::wordBytes(w, withCount);
}

std::string pool(const std::vector<std::string>& strings) {
    return lexicon::stored_blob::poolBytes(strings);
}

} // namespace

FormIndexWriter::FormIndexWriter() : dawg_(std::make_unique<dawgdic::DawgBuilder>()) {}

FormIndexWriter::~FormIndexWriter() = default;

quint16 FormIndexWriter::affix(std::string_view text) {
    if (const auto it = affixIds_.find(text); it != affixIds_.end())
        return it->second;
    // Ids are 16 bits wide, so 65536 endings, 0 to 65535, fit. A known ending is found before this
    // test and keeps working when the table is full.
    if (affixes_.size() > 0xFFFF)
        throw std::runtime_error("too many endings for the form index");
    const auto id = quint16(affixes_.size());
    affixes_.emplace_back(text);
    affixIds_.emplace(std::string(text), id);
    return id;
}

quint16 FormIndexWriter::label(const QString& text) {
    if (const auto it = labelIds_.find(text); it != labelIds_.end())
        return it->second;
    if (labels_.size() > 0xFFFF)
        throw std::runtime_error("too many labels for the form index");
    const auto id = quint16(labels_.size());
    labels_.push_back(text.toStdString());
    labelIds_.emplace(text, id);
    return id;
}

quint32 FormIndexWriter::addParadigm(const std::vector<Form>& forms) {
    const auto id = quint32(paradigmStart_.size() - 1);
    // The id must fit 16 bits because addForm packs it into the upper half of a word. The check
    // comes before anything is appended, so a refused paradigm leaves no partial items.
    if (id > 0xFFFF || forms.empty() || forms.size() > 0xFFFF)
        throw std::runtime_error("a paradigm does not fit the form index");
    // Items are stored by column, not by form: a paradigm of two forms takes six items, two
    // endings, two labels and two prefixes. The number of forms is thus a third of the distance
    // between two starts.
    for (const Form& f : forms)
        paradigmItems_.push_back(f.ending);
    for (const Form& f : forms)
        paradigmItems_.push_back(f.label);
    for (const Form& f : forms)
        paradigmItems_.push_back(f.prefix);
    paradigmStart_.push_back(quint32(paradigmItems_.size()));
    return id;
}

void FormIndexWriter::addForm(std::string_view form,
                              std::vector<std::pair<quint32, quint16>> readings) {
    // The comparison is strict, so a repeated form is refused as well. All readings of a form have
    // to come in a single call.
    if (forms_ > 0 && !(std::string_view(lastForm_) < form))
        throw std::runtime_error("form index: forms out of order");
    std::vector<quint32> set;
    set.reserve(readings.size());
    // The paradigm takes the upper 16 bits and the form number the lower: paradigm 3, form 2 is 3
    // << 16 | 2 = 196610.
    for (const auto& [paradigm, number] : readings)
        set.push_back(paradigm << 16 | number);
    // Forms with the same readings share one set, and the DAWG holds only its number. The order of
    // readings counts: the same pairs in another order make a second set.
    auto [it, added] = setIds_.emplace(set, quint32(setStart_.size() - 1));
    if (added) {
        setPairs_.insert(setPairs_.end(), set.begin(), set.end());
        setStart_.push_back(quint32(setPairs_.size()));
    }
    if (!dawg_->Insert(form.data(), dawgdic::SizeType(form.size()), dawgdic::ValueType(it->second)))
        throw std::runtime_error("form index: a form the DAWG refuses");
    lastForm_.assign(form);
    ++forms_;
}

void FormIndexWriter::addSpelling(std::string lemma, quint32 paradigm, const QString& headword) {
    // A second headword for the same lemma and paradigm replaces the first.
    spellings_[{std::move(lemma), paradigm}] = headword.toStdString();
}

void FormIndexWriter::addFigure(std::string key, quint32 value) {
    // A new key starts at 0, so the first value is kept as it is and later ones only if larger.
    // Figures that should add up must be summed by the caller.
    quint32& kept = figures_[std::move(key)];
    kept = std::max(kept, value);
}

void FormIndexWriter::setClasses(std::vector<unsigned char> classes) {
    classes_ = std::move(classes);
}

QByteArray FormIndexWriter::finish() {
    const lexicon::stored_blob::DawgBytes dawg =
        lexicon::stored_blob::finishDawg(*dawg_, "form index: the DAWG cannot be built");

    // The section holds the number of sets, then the starts, one more than the sets so that the
    // last one has an end too, then the packed readings.
    std::vector<quint32> setSection{quint32(setStart_.size() - 1)};
    setSection.insert(setSection.end(), setStart_.begin(), setStart_.end());
    setSection.insert(setSection.end(), setPairs_.begin(), setPairs_.end());

    std::string paradigms = words({quint32(paradigmStart_.size() - 1)}, false);
    paradigms += words(paradigmStart_, false);
    // Items are written low byte first, whatever the machine's byte order: 300 becomes the bytes
    // 44 and 1.
    for (const quint16 item : paradigmItems_) {
        paradigms.push_back(char(item & 0xFF));
        paradigms.push_back(char(item >> 8));
    }

    std::vector<std::string> keys, spellings;
    std::vector<quint32> paras;
    // The three lists run in parallel: entry i of each belongs to the same spelling, so they must
    // be filled together.
    for (const auto& [key, spelling] : spellings_) {
        keys.push_back(key.first);
        paras.push_back(key.second);
        spellings.push_back(spelling);
    }

    std::string out(form_index::kMagic);
    // Sections are told apart by their order alone, so a change here needs the same change in the
    // reader.
    putWord(out, quint32(forms_));
    putSection(out, dawg.dawg);
    putSection(out, dawg.guide);
    putSection(out, words(setSection, false));
    putSection(out, paradigms);
    putSection(out, pool(affixes_));
    putSection(out, pool(labels_));
    putSection(out, pool(keys));
    putSection(out, words(paras, true));
    putSection(out, pool(spellings));
    // With no figures the section is written empty, which keeps the classes after it in their
    // place. Only the DAWG is kept, not its guide: figures can be looked up by key but not listed.
    // Values are capped at 2147483647, as the DAWG holds signed numbers.
    std::string figures;
    if (!figures_.empty()) {
        dawgdic::DawgBuilder builder;
        // std::map keeps its keys in byte order, as the DAWG takes them.
        for (const auto& [key, value] : figures_)
            if (!builder.Insert(key.data(), dawgdic::SizeType(key.size()),
                                dawgdic::ValueType(std::min<quint32>(value, 0x7FFFFFFF))))
                throw std::runtime_error("form index: a figure the DAWG refuses");
        figures = lexicon::stored_blob::finishDawg(builder, "form index: the figures cannot be "
                                                            "built")
                      .dawg;
    }
    putSection(out, figures);
    // Classes may be left out altogether, but a partial list would give paradigms the wrong class.
    // The check waits until here because setClasses may be called before the paradigms are added.
    if (!classes_.empty() && classes_.size() != paradigmStart_.size() - 1)
        throw std::runtime_error("form index: a class for each paradigm is wanted");
    putSection(out,
               std::string_view(reinterpret_cast<const char*>(classes_.data()), classes_.size()));
    return QByteArray(out.data(), qsizetype(out.size()));
}

void FormIndexWriter::store(StoreWriter& writer, const QByteArray& blob) {
    writer.exec("CREATE TABLE form_index(data BLOB NOT NULL)");
    // The last part may be shorter than kPart, and an empty blob makes no rows. The table has no
    // column for the order, so the parts have to be joined in the order of insertion.
    for (qsizetype at = 0; at < blob.size(); at += qsizetype(form_index::kPart))
        writer.execBlob("INSERT INTO form_index(data) VALUES(?1)",
                        blob.mid(at, qsizetype(form_index::kPart)));
}
