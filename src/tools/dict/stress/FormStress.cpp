// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormStress.h"

#include "StressTable.h"

namespace stress {

FormStress::FormStress(const StressTable& table, const QStringList& tags) : table_(table) {
    tags_.reserve(size_t(tags.size()));
    for (const QString& t : tags)
        tags_.push_back(FormTags::fromOpenCorpora(t));
}

QStringList FormStress::spellings(const QString& text, int tag, const QString& lemma) const {
    const FormTags open;
    return table_.spellings(
        text, tag >= 0 && size_t(tag) < tags_.size() ? tags_[size_t(tag)] : open, lemma);
}

} // namespace stress
