// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class StoreWriter;

namespace dawgdic {
class DawgBuilder;
}

// Builds the stored form of the form index that lexicon::FormIndex reads (see
// lexicon/FormIndexFormat.h). Text given as std::string is Windows-1251 bytes, lowercased.
class FormIndexWriter {
public:
    struct Form {
        quint16 ending;
        quint16 label;
        quint16 prefix;
    };

    FormIndexWriter();
    ~FormIndexWriter();
    FormIndexWriter(const FormIndexWriter&) = delete;
    FormIndexWriter& operator=(const FormIndexWriter&) = delete;

    // The id of an ending or prefix, and of a label text; the same text gives the same id.
    quint16 affix(std::string_view text);
    quint16 label(const QString& text);
    // A paradigm: its forms in order, the first being the lemma. Returns its number.
    quint32 addParadigm(const std::vector<Form>& forms);
    // A form with all of its (paradigm, form number) pairs. Forms must come in ascending byte
    // order, each once; throws std::runtime_error otherwise.
    void addForm(std::string_view form, std::vector<std::pair<quint32, quint16>> readings);
    // The headword of the lexemes with this lemma and paradigm when it is not the lemma as it
    // is (capitals). Any order.
    void addSpelling(std::string lemma, quint32 paradigm, const QString& headword);

    // A figure of how likely words and readings are (lexicon/FormIndexFormat.h: "figures"), in
    // any order; the same key twice keeps the larger value.
    void addFigure(std::string key, quint32 value);
    // The class of each paradigm's lemma, by paradigm number (form_index::WordClass).
    void setClasses(std::vector<unsigned char> classes);

    // The blob; the writer is spent afterwards.
    QByteArray finish();
    // Stores a finished blob in the table the reader looks for, in rows of form_index::kPart
    // bytes.
    static void store(StoreWriter& writer, const QByteArray& blob);

    qsizetype formCount() const { return forms_; }

private:
    std::unique_ptr<dawgdic::DawgBuilder> dawg_;
    std::string lastForm_;
    qsizetype forms_ = 0;
    std::map<std::vector<quint32>, quint32> setIds_;
    std::vector<quint32> setStart_{0};
    std::vector<quint32> setPairs_;
    std::vector<quint32> paradigmStart_{0};
    std::vector<quint16> paradigmItems_;
    std::map<std::string, quint16, std::less<>> affixIds_;
    std::vector<std::string> affixes_;
    std::map<QString, quint16> labelIds_;
    std::vector<std::string> labels_;
    std::map<std::pair<std::string, quint32>, std::string> spellings_;
    std::map<std::string, quint32> figures_;
    std::vector<unsigned char> classes_;
};
