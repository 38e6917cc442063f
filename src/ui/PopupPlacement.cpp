// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PopupPlacement.h"

#include <algorithm>

namespace ui::popup_placement {
namespace {

// The first coordinate from which `length` fits between `low` and `high` (inclusive), as near
// to `wanted` as it can be.
int into(int wanted, int length, int low, int high) {
    // The outer max lets `low` win when `length` is larger than the range. With low 0, high 99 and
    // length 30, a wanted 90 becomes 70, so the last unit lands on 99.
    return std::max(low, std::min(wanted, high - length + 1));
}

} // namespace

Placement place(const Request& r) {
    const QRect& s = r.screen;
    const int height = std::min(r.wanted.height(), s.height());
    const int besideTop = into(r.firstLineTop, height, s.top(), s.bottom());
    // QRect's right() is the last column inside, so this counts free columns: screen right 1919,
    // window right 1499 and gap 4 leave 416, from 1504 to 1919.
    const int roomRight = s.right() - r.window.right() - r.gap;
    const int roomLeft = r.window.left() - r.gap - s.left();
    auto right = [&](int width) {
        return Placement{Side::Right,
                         QRect(r.window.right() + 1 + r.gap, besideTop, width, height)};
    };
    auto left = [&](int width) {
        return Placement{Side::Left,
                         QRect(r.window.left() - r.gap - width, besideTop, width, height)};
    };
    if (roomRight >= r.wanted.width())
        return right(r.wanted.width());
    if (roomLeft >= r.wanted.width())
        return left(r.wanted.width());
    // The popup takes the whole room, so it ends at the screen's edge; equal rooms go right.
    if (std::max(roomRight, roomLeft) >= r.minimumWidth)
        return roomRight >= roomLeft ? right(roomRight) : left(roomLeft);

    const int width = std::min(r.wanted.width(), s.width());
    const int x = into(r.window.left(), width, s.left(), s.right());
    if (s.bottom() - r.window.bottom() - r.gap >= height)
        return {Side::Below, QRect(x, r.window.bottom() + 1 + r.gap, width, height)};
    if (r.window.top() - r.gap - s.top() >= height)
        return {Side::Above, QRect(x, r.window.top() - r.gap - height, width, height)};
    // The list's own size is the limit here, so the popup covers nothing beyond the list.
    return {Side::OverList,
            QRect(r.list.topLeft(), QSize(r.list.width(), std::min(height, r.list.height())))};
}

} // namespace ui::popup_placement
